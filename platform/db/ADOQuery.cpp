/*
 * Manages named parameters parsed from SQL text, and runs that text either as a dataset query
 * (TADOQuery) or as a plain command (TADOQuery::ExecSQL, TADOCommand::Execute). ParseSQL rebuilds
 * the parameter list from each :name outside quoted text and carries over the value and type of
 * any old parameter with the same name. Editing TADOQuery's SQL list fires SQLChanged, which
 * closes the dataset and reparses when FParamCheck is set. Both execute paths open the connection,
 * check that it is writable, bind the parameters, step the statement to completion, and return the
 * engine's change count.
 */
#include "platform/db/ADODB.h"

#include "platform/db/SQLiteUtil.h"
#include "platform/rtl/Classes.h"

// ---- Parameters ------------------------------------------------------------------------------------------------

TParameter* TParameters::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[static_cast<std::size_t>(Index)].get();
}

TParameter* TParameters::FindParam(const QString& Name) const
{
    // Names compare without regard to case, and the first match wins.
    for (const auto& p : FItems)
        if (AnsiSameText(p->Name(), Name))
            return p.get();
    return nullptr;
}

TParameter* TParameters::ParamByName(const QString& Name) const
{
    TParameter* p = FindParam(Name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter \"%1\" not found").arg(Name));
    return p;
}

TParameter* TParameters::AddParameter(const QString& Name)
{
    FItems.push_back(std::make_unique<TParameter>(Name));
    return FItems.back().get();
}

void TParameters::ParseSQL(const QString& SQL)
{
    // The old list is swapped out so that values survive a rewrite of the SQL. For example, "WHERE
    // a = :id AND b = ':x'" yields the single parameter id, and it keeps id's old value.
    std::vector<std::unique_ptr<TParameter>> old;
    old.swap(FItems);
    const int n = static_cast<int>(SQL.size());
    int i = 0;
    while (i < n) {
        QChar c = SQL[i];
        // Skip quoted text and identifiers: a colon inside them is no parameter.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            QChar close = c == u'[' ? QChar(u']') : c;
            int end = SQL.indexOf(close, i + 1);
            // An unclosed quote or bracket skips to the end, so nothing after it is read as a
            // parameter.
            i = end < 0 ? n : end + 1;
            continue;
        }
        // A parameter needs a letter or underscore right after the colon, so ":1" and "::" are not
        // parameters.
        if (c == u':' && i + 1 < n && (SQL[i + 1].isLetter() || SQL[i + 1] == u'_')) {
            int start = ++i;
            while (i < n && (SQL[i].isLetterOrNumber() || SQL[i] == u'_'))
                ++i;
            QString name = SQL.mid(start, i - start);
            // A name repeated in the SQL yields one parameter.
            if (!FindParam(name)) {
                TParameter* p = AddParameter(name);
                for (const auto& o : old)
                    if (AnsiSameText(o->Name(), name)) {
                        p->SetValue(o->Value());
                        p->SetDataType(o->DataType());
                    }
            }
            continue;
        }
        ++i;
    }
}

// ---- TADOQuery -------------------------------------------------------------------------------------------------

TADOQuery::TADOQuery(TComponent* AOwner) : TCustomADODataSet(AOwner), FSQL(std::make_unique<TStringList>())
{
    // Every change to the SQL list closes the query and reparses its parameters.
    static_cast<TStringList*>(FSQL.get())->OnChange = [this](TObject*) { SQLChanged(); };
}

TADOQuery::~TADOQuery()
{
    // The handler is cleared so that destroying the list cannot call back into a dataset being
    // destroyed.
    static_cast<TStringList*>(FSQL.get())->OnChange = nullptr;
}

QStringList TADOQuery::SQLLines() const
{
    QStringList Lines;
    for (int I = 0; I < FSQL->Count(); ++I)
        Lines << FSQL->Strings(I);
    return Lines;
}

void TADOQuery::SetSQLLines(const QStringList& Value)
{
    FSQL->SetText(Value.join(QStringLiteral("\r\n")));
}

void TADOQuery::SQLChanged()
{
    Close();
    if (FParamCheck)
        FParameters.ParseSQL(FSQL->Text());
}

QString TADOQuery::SelectText() const
{
    return FSQL->Text();
}

QString TADOQuery::AccessSelectText() const
{
    return FSQL->Text().trimmed();
}

int TADOQuery::ExecSQL()
{
    if (!Connection())
        DatabaseError(QStringLiteral("Missing Connection or ConnectionString"), this);
    Connection()->Open();
    Connection()->CheckWritable();
    TSQLiteStatement stmt(Connection()->SQLite(), FSQL->Text());
    BindParameters(stmt, FParameters);
    // Any rows returned are stepped through and discarded, so the statement runs to completion.
    while (stmt.Step()) {
    }
    // Changes reports the rows changed by the statement just run.
    FRowsAffected = Connection()->SQLite().Changes();
    return FRowsAffected;
}

// ---- TADOCommand -----------------------------------------------------------------------------------------------

TADOCommand::TADOCommand(TComponent* AOwner) : TComponent(AOwner) {}

void TADOCommand::SetConnection(TADOConnection* Value)
{
    // Unlike a dataset, a command only takes a free notification and does not register with the
    // connection.
    if (FConnection)
        RemoveFreeNotification(FConnection);
    FConnection = Value;
    if (FConnection)
        FreeNotification(FConnection);
}

void TADOCommand::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FConnection)
        FConnection = nullptr;
}

void TADOCommand::SetCommandText(const QString& Value)
{
    FCommandText = Value;
    if (FParamCheck)
        FParameters.ParseSQL(Value);
}

int TADOCommand::Execute()
{
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("Missing Connection or ConnectionString"));
    FConnection->Open();
    FConnection->CheckWritable();
    TSQLiteStatement stmt(FConnection->SQLite(), FCommandText);
    BindParameters(stmt, FParameters);
    while (stmt.Step()) {
    }
    return FConnection->SQLite().Changes();
}
