/*
 * Compiles a dataset filter, given either as text or as a TFilterTerm tree, into a tree of
 * TFilterNode objects, then evaluates that tree against the rows of a TRowStore. Text goes through
 * Tokenize and the recursive-descent TParser (OR over AND over NOT over single predicates), and
 * terms go through TTermBuilder; both bind each side of a comparison against the other side's
 * field, so a literal is converted once, at build time, to the field's type. Leaves are TOperand
 * objects that either read a stored column in place or, for calculated and lookup fields, read the
 * TField and raise the Computed flag. Nodes follow three-valued logic, and TFilterExpr::Matches
 * accepts only True. Select fills a row view through a column scan when the root offers one and
 * row by row otherwise, and it declines entirely when a computed field is involved, because such
 * fields read the dataset's current record rather than the row under test.
 */
#include "platform/db/FilterExpr.h"

#include "platform/db/DB.h"
#include "platform/db/FieldText.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/LikePattern.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- Values --------------------------------------------------------------------------------------------------

struct TValue {
    // A comparable value: Null, a 64-bit integer in I, a double in D, or text viewed through S.
    enum TKind { Null, Int, Num, Text };
    TKind Kind = Null;
    qint64 I = 0;
    double D = 0;
    // S either views the row store's own bytes or views Own; a copied or moved TValue still views
    // the source's Own, so the holder must point S back at its own Own, as TComputedField and
    // TLiteral do.
    std::string_view S;
    std::string Own;  // holds S for values that are not in the store

    // Only meaningful for Int and Num; callers rule out Text and Null before asking.
    double AsNum() const { return Kind == Int ? static_cast<double>(I) : D; }
    void SetText(const QString& Value)
    {
        Own = Value.toStdString();
        S = Own;
        Kind = Text;
    }
};

// Invalid or null becomes Null, integers and bools become Int (bools as 1 or 0), doubles become
// Num, byte arrays keep their raw bytes as Text, and any other type becomes text through
// QVariant::toString.
TValue FromVariant(const QVariant& V)
{
    TValue r;
    if (!V.isValid() || V.isNull())
        return r;
    switch (V.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        r.Kind = TValue::Int;
        r.I = V.toLongLong();
        break;
    case QMetaType::Bool:
        r.Kind = TValue::Int;
        r.I = V.toBool() ? 1 : 0;
        break;
    case QMetaType::Double: case QMetaType::Float:
        r.Kind = TValue::Num;
        r.D = V.toDouble();
        break;
    case QMetaType::QByteArray:
        r.Own = V.toByteArray().toStdString();
        r.S = r.Own;
        r.Kind = TValue::Text;
        break;
    default:
        r.SetText(V.toString());
        break;
    }
    return r;
}

// ---- Operands ------------------------------------------------------------------------------------------------

enum class TOperandType { Text, Number, Date, Boolean, Other };

// Sorts field types into the classes that decide how a literal is converted; blob, byte and other
// unlisted types fall to Other and keep their literals as written.
TOperandType TypeOfField(const TField* F)
{
    switch (F->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftShortint: case ftByte:
    case ftLongWord: case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftExtended: case ftSingle:
        return TOperandType::Number;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        return TOperandType::Date;
    case ftBoolean:
        return TOperandType::Boolean;
    case ftString: case ftWideString: case ftMemo: case ftWideMemo: case ftFmtMemo: case ftFixedChar:
    case ftFixedWideChar: case ftGuid:
        return TOperandType::Text;
    default:
        return TOperandType::Other;
    }
}

class TOperand {
public:
    virtual ~TOperand() = default;
    // Out.S may view Store's data, so a text result is valid only while the store is unchanged.
    virtual void Eval(const TRowStore& Store, TRowStore::Row R, TValue& Out) const = 0;
};

class TStoredField : public TOperand {
public:
    // Col is 0-based, taken from FieldNo - 1 in FieldOperand.
    explicit TStoredField(int Col) : FCol(Col) {}
    int Column() const { return FCol; }
    void Eval(const TRowStore& Store, TRowStore::Row R, TValue& Out) const override
    {
        // The null test comes first, so a null cell never reaches the typed readers; any storage
        // kind other than Int or Float is read as text.
        if (Store.IsNull(R, FCol)) {
            Out.Kind = TValue::Null;
            return;
        }
        switch (Store.Kind(FCol)) {
        case TStorage::Int: Out.Kind = TValue::Int; Out.I = Store.Int(R, FCol); break;
        case TStorage::Float: Out.Kind = TValue::Num; Out.D = Store.Float(R, FCol); break;
        default: Out.Kind = TValue::Text; Out.S = Store.Text(R, FCol); break;
        }
    }

private:
    int FCol;
};

// A calculated or lookup field: read through the field while the dataset looks at the row.
class TComputedField : public TOperand {
public:
    explicit TComputedField(const TField* F) : FField(F) {}
    // Store and R are ignored: the field's Value reflects the dataset's current record, so the
    // result belongs to R only while the dataset is positioned on it, which is why Select refuses
    // computed expressions.
    void Eval(const TRowStore&, TRowStore::Row, TValue& Out) const override
    {
        Out = FromVariant(FField->Value());
        Out.S = Out.Own;  // the moved string may have moved its characters
    }

private:
    const TField* FField;
};

class TLiteral : public TOperand {
public:
    // The moved-in value's S still views the source's buffer, so it is pointed at this object's
    // own copy.
    explicit TLiteral(TValue V) : FValue(std::move(V)) { FValue.S = FValue.Own; }
    // Own is not copied; Out.S views the literal's buffer, which lives as long as the node does.
    void Eval(const TRowStore&, TRowStore::Row, TValue& Out) const override
    {
        Out.Kind = FValue.Kind;
        Out.I = FValue.I;
        Out.D = FValue.D;
        Out.S = FValue.S;
    }

private:
    TValue FValue;
};

// ---- Comparing -----------------------------------------------------------------------------------------------

QString NumberText(const TValue& V)
{
    // Integers print exactly; doubles print with 15 significant digits, so 2.5 gives "2.5" and
    // 1e20 gives "1e+20".
    return V.Kind == TValue::Int ? QString::number(V.I) : QString::number(V.D, 'g', 15);
}

// A number as a filter writes it in quotes: with the locale's decimal separator or with '.'. INF and NAN are none.
bool ReadNumber(const QString& Text, double& Value)
{
    // The first try uses the global FormatSettings, the second a copy whose decimal separator is
    // '.', so a filter may write the decimal point either way.
    TFormatSettings dot = FormatSettings;
    dot.DecimalSeparator = u'.';
    return TryStrToFloat(Text, Value) || TryStrToFloat(Text, Value, dot);
}

// <0, 0, >0; Partial: A only has to begin with B.
int CompareValues(const TValue& A, const TValue& B, bool CaseInsensitive, bool Partial)
{
    // Partial applies only when both sides are texts; number comparisons ignore it.
    if (A.Kind == TValue::Text && B.Kind == TValue::Text) {
        return Partial ? CompareUtf8Start(A.S, B.S, CaseInsensitive) : CompareUtf8(A.S, B.S, CaseInsensitive);
    }
    // Two integers are compared without going through double, so values beyond 2^53 stay exact.
    if (A.Kind == TValue::Int && B.Kind == TValue::Int)
        return A.I < B.I ? -1 : A.I > B.I ? 1 : 0;
    // A mix of Int and Num compares as doubles: Int 3 against Num 2.5 gives 1.
    if (A.Kind != TValue::Text && B.Kind != TValue::Text) {
        double a = A.AsNum();
        double b = B.AsNum();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // A number against a text (a column whose stored values disagree with its field): compare as texts.
    std::string a = A.Kind == TValue::Text ? std::string(A.S) : NumberText(A).toStdString();
    // Compared as texts, Int 10 against the text "9" gives a negative result, because '1' sorts
    // before '9'.
    std::string b = B.Kind == TValue::Text ? std::string(B.S) : NumberText(B).toStdString();
    return CompareUtf8(a, b, CaseInsensitive);
}

}  // namespace

// ---- Nodes -----------------------------------------------------------------------------------------------------

// Conditions have three outcomes, as in SQL: a comparison with a null value is neither true nor false,
// and NOT keeps it so; a row passes only when its condition is true.
enum class TTruth { False, True, Unknown };

// Test gives a row's outcome; Scan is an optional whole-column shortcut that Select tries on the
// root only.
class TFilterNode {
public:
    virtual ~TFilterNode() = default;
    virtual TTruth Test(const TRowStore& Store, TRowStore::Row R) const = 0;
    // Appends the rows of Store that are not deleted and pass, read straight from one stored column; false, Out
    // untouched, for a node that is no such test.
    virtual bool Scan(const TRowStore&, std::vector<TRowStore::Row>&) const { return false; }
};

namespace {

using TNodePtr = std::unique_ptr<TFilterNode>;
using TOperandPtr = std::unique_ptr<TOperand>;

// A field's operand: a stored column read where it lies, any other field through the dataset (Computed is set).
TOperandPtr FieldOperand(const TField* F, bool& Computed)
{
    if (F->FieldKind() == fkData && F->FieldNo() > 0)
        return std::make_unique<TStoredField>(F->FieldNo() - 1);
    Computed = true;
    return std::make_unique<TComputedField>(F);
}

// AND and OR over any number of terms (a long chain stays one flat node): Decisive is the outcome that settles
// the result without the terms after it (False for AND).
class TLogicNode : public TFilterNode {
public:
    TLogicNode(TTruth Decisive, std::vector<TNodePtr> Terms) : FDecisive(Decisive), FTerms(std::move(Terms)) {}
    // It stops at the first decisive outcome; otherwise any Unknown makes the whole Unknown, and
    // only then the opposite of Decisive. AND of True and Unknown gives Unknown; AND of Unknown
    // and False gives False.
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        bool unknown = false;
        for (const TNodePtr& term : FTerms) {
            TTruth t = term->Test(S, R);
            if (t == FDecisive)
                return t;
            unknown = unknown || t == TTruth::Unknown;
        }
        if (unknown)
            return TTruth::Unknown;
        return FDecisive == TTruth::True ? TTruth::False : TTruth::True;
    }

private:
    TTruth FDecisive;
    std::vector<TNodePtr> FTerms;
};

class TNotNode : public TFilterNode {
public:
    explicit TNotNode(TNodePtr N) : FN(std::move(N)) {}
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        TTruth t = FN->Test(S, R);
        // Unknown passes through unchanged, so NOT never turns a null comparison into a match.
        return t == TTruth::Unknown ? t : (t == TTruth::True ? TTruth::False : TTruth::True);
    }

private:
    TNodePtr FN;
};

enum class TCompareOp { Eq, Ne, Lt, Gt, Le, Ge };

class TCompareNode : public TFilterNode {
public:
    TCompareNode(TCompareOp Op, TOperandPtr L, TOperandPtr R, bool CaseInsensitive, bool Partial)
        : FOp(Op), FL(std::move(L)), FR(std::move(R)), FCase(CaseInsensitive), FPartial(Partial)
    {
    }
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        // Both sides are evaluated before the null test, and a null on either side gives Unknown,
        // so "[A] <> 5" also excludes rows where A is null.
        TValue a, b;
        FL->Eval(S, R, a);
        FR->Eval(S, R, b);
        if (a.Kind == TValue::Null || b.Kind == TValue::Null)
            return TTruth::Unknown;
        int c = CompareValues(a, b, FCase, FPartial);
        bool r = false;
        switch (FOp) {
        case TCompareOp::Eq: r = c == 0; break;
        case TCompareOp::Ne: r = c != 0; break;
        case TCompareOp::Lt: r = c < 0; break;
        case TCompareOp::Gt: r = c > 0; break;
        case TCompareOp::Le: r = c <= 0; break;
        case TCompareOp::Ge: r = c >= 0; break;
        }
        return r ? TTruth::True : TTruth::False;
    }

    // A number column against a number: the column's values are compared where they are stored.
    bool Scan(const TRowStore& S, std::vector<TRowStore::Row>& Out) const override
    {
        // Only a field on the left and a literal on the right qualify; TTermBuilder always builds
        // that shape, while the parser keeps source order, so "5 < [A]" falls back to the
        // row-by-row test.
        const auto* field = dynamic_cast<const TStoredField*>(FL.get());
        const auto* literal = dynamic_cast<const TLiteral*>(FR.get());
        if (!field || !literal)
            return false;
        TValue v;
        // A literal ignores the store and the row, so row 0 serves as a placeholder.
        literal->Eval(S, 0, v);
        const int col = field->Column();
        const TStorage kind = S.Kind(col);
        // Text and null literals and non-numeric columns are left to Test; Partial never matters
        // here, since it applies only to texts.
        if (v.Kind == TValue::Text || v.Kind == TValue::Null || (kind != TStorage::Int && kind != TStorage::Float))
            return false;
        // Two integers compare as qint64; if either side is a double both are compared as doubles,
        // so an Int column against 2.5 uses double.
        if (v.Kind == TValue::Int && kind == TStorage::Int)
            Select<qint64>(S, col, v.I, Out);
        else
            Select<double>(S, col, v.AsNum(), Out);
        return true;
    }

private:
    template <typename T>
    void Select(const TRowStore& S, int Col, T Value, std::vector<TRowStore::Row>& Out) const
    {
        switch (FOp) {
        case TCompareOp::Eq: S.SelectNumbers<T>(Col, [Value](T a) { return a == Value; }, Out); break;
        case TCompareOp::Ne: S.SelectNumbers<T>(Col, [Value](T a) { return a != Value; }, Out); break;
        case TCompareOp::Lt: S.SelectNumbers<T>(Col, [Value](T a) { return a < Value; }, Out); break;
        case TCompareOp::Gt: S.SelectNumbers<T>(Col, [Value](T a) { return a > Value; }, Out); break;
        case TCompareOp::Le: S.SelectNumbers<T>(Col, [Value](T a) { return a <= Value; }, Out); break;
        case TCompareOp::Ge: S.SelectNumbers<T>(Col, [Value](T a) { return a >= Value; }, Out); break;
        }
    }

    TCompareOp FOp;
    TOperandPtr FL, FR;
    bool FCase;
    bool FPartial;
};

class TIsNullNode : public TFilterNode {
public:
    explicit TIsNullNode(TOperandPtr O) : FO(std::move(O)) {}
    // The only node that turns a null into True instead of Unknown.
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        TValue v;
        FO->Eval(S, R, v);
        return v.Kind == TValue::Null ? TTruth::True : TTruth::False;
    }

private:
    TOperandPtr FO;
};

class TLikeNode : public TFilterNode {
public:
    TLikeNode(TOperandPtr O, TLikePattern Pattern) : FO(std::move(O)), FPattern(std::move(Pattern)) {}
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        TValue v;
        FO->Eval(S, R, v);
        if (v.Kind == TValue::Null)
            return TTruth::Unknown;
        if (v.Kind == TValue::Text)
            return FPattern.Matches(v.S) ? TTruth::True : TTruth::False;
        // A number is matched in its NumberText form, so an integer 120 is matched as the text
        // "120".
        const std::string number = NumberText(v).toStdString();
        return FPattern.Matches(number) ? TTruth::True : TTruth::False;
    }

    // A text column: its texts are matched where they are stored.
    bool Scan(const TRowStore& S, std::vector<TRowStore::Row>& Out) const override
    {
        const auto* field = dynamic_cast<const TStoredField*>(FO.get());
        // Only a column stored as text qualifies; numeric columns fall back to Test, which
        // converts each value.
        if (!field || S.Kind(field->Column()) != TStorage::Text)
            return false;
        S.SelectTexts(field->Column(), [this](std::string_view Text) { return FPattern.Matches(Text); }, Out);
        return true;
    }

private:
    TOperandPtr FO;
    TLikePattern FPattern;
};

class TInNode : public TFilterNode {
public:
    TInNode(TOperandPtr O, std::vector<TOperandPtr> Items, bool CaseInsensitive)
        : FO(std::move(O)), FItems(std::move(Items)), FCase(CaseInsensitive)
    {
    }
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        TValue v;
        FO->Eval(S, R, v);
        // A null left side gives Unknown; null items are skipped, and when nothing matches the
        // result is False rather than Unknown.
        if (v.Kind == TValue::Null)
            return TTruth::Unknown;
        for (const TOperandPtr& item : FItems) {
            TValue w;
            // Items may be field operands, so each one is evaluated again for every row.
            item->Eval(S, R, w);
            if (w.Kind != TValue::Null && CompareValues(v, w, FCase, false) == 0)
                return TTruth::True;
        }
        return TTruth::False;
    }

private:
    TOperandPtr FO;
    std::vector<TOperandPtr> FItems;
    bool FCase;
};

class TTruthNode : public TFilterNode {
public:
    explicit TTruthNode(TOperandPtr O) : FO(std::move(O)) {}
    TTruth Test(const TRowStore& S, TRowStore::Row R) const override
    {
        TValue v;
        FO->Eval(S, R, v);
        if (v.Kind == TValue::Null)
            return TTruth::Unknown;
        // Text is never true; among numbers only zero is false, so 0 and 0.0 fail and 2 passes.
        return v.Kind != TValue::Text && v.AsNum() != 0 ? TTruth::True : TTruth::False;
    }

private:
    TOperandPtr FO;
};

// An AND of nothing passes every record, an OR of nothing none.
class TConstNode : public TFilterNode {
public:
    explicit TConstNode(TTruth Value) : FValue(Value) {}
    TTruth Test(const TRowStore&, TRowStore::Row) const override { return FValue; }

private:
    TTruth FValue;
};

// ---- Lexer -----------------------------------------------------------------------------------------------------

enum class TTok { End, Ident, Name, String, Number, Op, LParen, RParen, Comma };

struct TToken {
    TTok Kind = TTok::End;
    QString Text;
    // 0-based offset of the token's first character; the End token's Pos is the text's length.
    int Pos = 0;
};

// The filter text as a message quotes it: a long one is cut.
QString Quoted(const QString& Text)
{
    // A 250-character filter is shown as its first 200 characters followed by "...".
    constexpr qsizetype kShown = 200;
    return u'"' + (Text.size() > kShown ? Text.left(kShown) + QStringLiteral("...") : Text) + u'"';
}

[[noreturn]] void SyntaxError(const QString& Text, int Pos, const QString& What)
{
    // Positions are reported 1-based, so an error at offset 0 reads "position 1".
    throw EDatabaseError(QStringLiteral("Filter expression incorrectly formatted at position %1: %2 (in %3)")
                             .arg(Pos + 1)
                             .arg(What, Quoted(Text)));
}

// The result always ends with one End token, so the parser can always Peek without running past
// the vector.
std::vector<TToken> Tokenize(const QString& T)
{
    std::vector<TToken> out;
    int i = 0;
    const int n = static_cast<int>(T.size());
    while (i < n) {
        QChar c = T[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        TToken tok;
        tok.Pos = i;
        if (c == u'\'') {
            QString s;
            ++i;
            for (;;) {
                if (i >= n)
                    SyntaxError(T, tok.Pos, QStringLiteral("unterminated string"));
                if (T[i] == u'\'') {
                    // A doubled quote inside a string stands for one quote: 'it''s' reads as it's.
                    if (i + 1 < n && T[i + 1] == u'\'') {
                        s += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += T[i++];
            }
            tok.Kind = TTok::String;
            tok.Text = s;
        } else if (c == u'[') {
            // Brackets allow spaces and keywords as names, so [Order Date] names the field "Order
            // Date"; there is no way to write ']' inside a name.
            int close = T.indexOf(u']', i + 1);
            if (close < 0)
                SyntaxError(T, i, QStringLiteral("missing ]"));
            tok.Kind = TTok::Name;
            tok.Text = T.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && T[i + 1].isDigit())
                   || (c == u'-' && i + 1 < n && (T[i + 1].isDigit() || T[i + 1] == u'.')
                       && (out.empty() || out.back().Kind == TTok::Op || out.back().Kind == TTok::LParen
                           || out.back().Kind == TTok::Comma || out.back().Kind == TTok::Ident))) {
            int start = i++;
            // Digits and dots are collected without counting the dots, so "1.2.3" becomes one
            // token and fails later as a type mismatch.
            while (i < n && (T[i].isDigit() || T[i] == u'.'))
                ++i;
            // An exponent is taken only when digits follow it: "1e5" is one number, while "1ex"
            // rolls back to give the number "1" and then the word "ex".
            if (i < n && (T[i] == u'e' || T[i] == u'E')) {
                int save = i++;
                if (i < n && (T[i] == u'+' || T[i] == u'-'))
                    ++i;
                if (i < n && T[i].isDigit()) {
                    while (i < n && T[i].isDigit())
                        ++i;
                } else {
                    i = save;
                }
            }
            tok.Kind = TTok::Number;
            tok.Text = T.mid(start, i - start);
        } else if (c.isLetter() || c == u'_') {
            int start = i;
            while (i < n && (T[i].isLetterOrNumber() || T[i] == u'_'))
                ++i;
            tok.Kind = TTok::Ident;
            tok.Text = T.mid(start, i - start);
        } else if (c == u'(' || c == u')' || c == u',') {
            tok.Kind = c == u'(' ? TTok::LParen : c == u')' ? TTok::RParen : TTok::Comma;
            tok.Text = c;
            ++i;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            QString two = T.mid(i, 2);
            // Two-character operators are tried first; "=<" is not one of them, so it lexes as '='
            // followed by '<'.
            if (two == QStringLiteral("<>") || two == QStringLiteral("<=") || two == QStringLiteral(">=")
                || two == QStringLiteral("!=")) {
                tok.Text = two;
                i += 2;
            } else if (c == u'!') {
                // A '!' is accepted only as part of "!=".
                SyntaxError(T, i, QStringLiteral("unexpected '!'"));
            } else {
                tok.Text = c;
                ++i;
            }
            tok.Kind = TTok::Op;
        } else {
            SyntaxError(T, i, QStringLiteral("unexpected character \"%1\"").arg(c));
        }
        out.push_back(tok);
    }
    TToken end;
    end.Pos = n;
    out.push_back(end);
    return out;
}

// ---- Parser ----------------------------------------------------------------------------------------------------

// An operand before it is bound to the other side of a comparison: literals take their meaning from the field
// they are compared with (a date text against a date field, TRUE against a boolean).
struct TRawOperand {
    const TField* Field = nullptr;
    // Kind and Text are the raw token; Field is set for field names, and IsNull or IsBool for the
    // keywords NULL, TRUE and FALSE.
    TTok Kind = TTok::End;
    QString Text;
    bool IsNull = false;
    bool IsBool = false;
    bool BoolValue = false;
    int Pos = 0;
};

class TParser {
public:
    // The whole text is tokenized here, so a lexical error is raised before any parsing starts;
    // partial matching is on unless foNoPartialCompare is given.
    TParser(const QString& Text, const TDataSet& DataSet, TFilterOptions Options)
        : FText(Text), FDataSet(DataSet), FTokens(Tokenize(Text)), FCase(Options & foCaseInsensitive),
          FPartial(!(Options & foNoPartialCompare))
    {
    }

    // A field was read through the dataset (calculated, lookup).
    bool Computed() const { return FComputed; }

    TNodePtr ParseAll()
    {
        TNodePtr root = ParseOr();
        // Leftover tokens are an error, so "[A]=1 [B]=2" fails at "[B]".
        if (Peek().Kind != TTok::End)
            SyntaxError(FText, Peek().Pos, QStringLiteral("unexpected \"%1\"").arg(Peek().Text));
        return root;
    }

private:
    const TToken& Peek() const { return FTokens[FPos]; }
    // Never moves past End without throwing, because ParseOperand raises an error on End and the
    // comparison path takes only after seeing an operator.
    TToken Take() { return FTokens[FPos++]; }
    bool IsWord(const char* Word) const
    {
        // Keywords match case-insensitively and only as bare words, so [AND] stays a field name.
        return Peek().Kind == TTok::Ident && Peek().Text.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
    }
    bool TakeWord(const char* Word)
    {
        if (!IsWord(Word))
            return false;
        ++FPos;
        return true;
    }
    void Expect(TTok Kind, const QString& What)
    {
        if (Peek().Kind != Kind)
            SyntaxError(FText, Peek().Pos, QStringLiteral("%1 expected").arg(What));
        ++FPos;
    }

    // Precedence runs OR, then AND, then NOT, then a single predicate, so "a OR b AND c" means a
    // OR (b AND c); chains stay flat and do not deepen the recursion.
    TNodePtr ParseOr()
    {
        std::vector<TNodePtr> terms;
        terms.push_back(ParseAnd());
        while (TakeWord("OR"))
            terms.push_back(ParseAnd());
        return terms.size() == 1 ? std::move(terms[0]) : std::make_unique<TLogicNode>(TTruth::True, std::move(terms));
    }

    TNodePtr ParseAnd()
    {
        std::vector<TNodePtr> terms;
        terms.push_back(ParseNot());
        while (TakeWord("AND"))
            terms.push_back(ParseNot());
        return terms.size() == 1 ? std::move(terms[0]) : std::make_unique<TLogicNode>(TTruth::False, std::move(terms));
    }

    TNodePtr ParseNot()
    {
        if (IsWord("NOT")) {
            // The level is counted before the NOT is taken, so a depth error points at the NOT
            // itself; NOT NOT x is allowed and counts two levels.
            TNesting nested(*this);
            ++FPos;
            return std::make_unique<TNotNode>(ParseNot());
        }
        return ParsePredicate();
    }

    // Each bracket and each NOT is one level of the parser's recursion and of the tree it builds.
    class TNesting {
    public:
        explicit TNesting(TParser& P) : FParser(P)
        {
            // Raises an error once the depth passes kMaxFilterNesting; the destructor undoes the
            // count when the level returns.
            if (++FParser.FDepth > kMaxFilterNesting)
                SyntaxError(FParser.FText, FParser.Peek().Pos,
                            QStringLiteral("nested more than %1 levels deep").arg(kMaxFilterNesting));
        }
        ~TNesting() { --FParser.FDepth; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

    private:
        TParser& FParser;
    };

    bool StartsPredicateGroup() const
    {
        // "(" opens a nested condition, never an operand list (IN lists are read after IN).
        return Peek().Kind == TTok::LParen;
    }

    // Tries, in order: a bracketed group, a comparison operator, IS [NOT] NULL, [NOT] LIKE, [NOT]
    // IN, and finally a bare boolean operand.
    TNodePtr ParsePredicate()
    {
        if (StartsPredicateGroup()) {
            TNesting nested(*this);
            ++FPos;
            TNodePtr inner = ParseOr();
            Expect(TTok::RParen, QStringLiteral("')'"));
            return inner;
        }
        TRawOperand left = ParseOperand();
        if (Peek().Kind == TTok::Op) {
            QString op = Take().Text;
            // MakeCompare binds each side against the other side's field, so the literal side
            // takes the field's type.
            TRawOperand right = ParseOperand();
            return MakeCompare(op, left, right);
        }
        if (TakeWord("IS")) {
            bool negate = TakeWord("NOT");
            if (!TakeWord("NULL"))
                SyntaxError(FText, Peek().Pos, QStringLiteral("NULL expected"));
            TNodePtr node = std::make_unique<TIsNullNode>(Bind(left, nullptr));
            return negate ? std::make_unique<TNotNode>(std::move(node)) : std::move(node);
        }
        bool negate = TakeWord("NOT");
        if (TakeWord("LIKE")) {
            TRawOperand pattern = ParseOperand();
            // The pattern must be a quoted string; a field or a number after LIKE is rejected.
            if (pattern.Kind != TTok::String)
                SyntaxError(FText, pattern.Pos, QStringLiteral("a quoted pattern expected after LIKE"));
            TNodePtr node = std::make_unique<TLikeNode>(Bind(left, nullptr), TLikePattern::Parse(pattern.Text));
            return negate ? std::make_unique<TNotNode>(std::move(node)) : std::move(node);
        }
        if (TakeWord("IN")) {
            Expect(TTok::LParen, QStringLiteral("'('"));
            std::vector<TOperandPtr> items;
            do {
                TRawOperand item = ParseOperand();
                // Items are converted against the left field's type, so [Qty] IN ('3','4') reads
                // the texts as numbers when Qty is a number field.
                items.push_back(Bind(item, left.Field));
            } while (Peek().Kind == TTok::Comma && (++FPos, true));
            Expect(TTok::RParen, QStringLiteral("')'"));
            TNodePtr node = std::make_unique<TInNode>(Bind(left, nullptr), std::move(items), FCase);
            return negate ? std::make_unique<TNotNode>(std::move(node)) : std::move(node);
        }
        if (negate)
            SyntaxError(FText, Peek().Pos, QStringLiteral("LIKE or IN expected after NOT"));
        // A bare TRUE or FALSE, or a bare boolean field such as "[Active]" or "NOT [Active]",
        // becomes a truth test.
        if (left.IsBool)
            return std::make_unique<TTruthNode>(Bind(left, nullptr));
        if (left.Field && TypeOfField(left.Field) == TOperandType::Boolean)
            return std::make_unique<TTruthNode>(Bind(left, nullptr));
        SyntaxError(FText, Peek().Pos, QStringLiteral("a comparison expected"));
    }

    TRawOperand ParseOperand()
    {
        TToken t = Take();
        TRawOperand r;
        r.Pos = t.Pos;
        r.Kind = t.Kind;
        r.Text = t.Text;
        switch (t.Kind) {
        case TTok::String:
        case TTok::Number:
            return r;
        case TTok::Name:
            r.Field = ResolveField(t);
            return r;
        case TTok::Ident:
            // Any other bare word that is not a keyword is looked up as a field, so brackets are
            // needed only for names with spaces or names that are keywords.
            if (t.Text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                r.IsNull = true;
                return r;
            }
            if (t.Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
                || t.Text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                r.IsBool = true;
                r.BoolValue = t.Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                return r;
            }
            // A keyword in operand position, as in "[A] = AND", is an error.
            for (const char* word : {"AND", "OR", "NOT", "LIKE", "IS", "IN"})
                if (t.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                    SyntaxError(FText, t.Pos, QStringLiteral("unexpected %1").arg(t.Text));
            r.Field = ResolveField(t);
            return r;
        case TTok::End:
            SyntaxError(FText, t.Pos, QStringLiteral("unexpected end of expression"));
        default:
            SyntaxError(FText, t.Pos, QStringLiteral("unexpected \"%1\"").arg(t.Text));
        }
    }

    const TField* ResolveField(const TToken& T)
    {
        const TField* f = FDataSet.FindField(T.Text);
        // An unknown name raises a different message from a syntax error and carries no position.
        if (!f)
            throw EDatabaseError(QStringLiteral("Field \"%1\" not found (in filter %2)").arg(T.Text, Quoted(FText)));
        return f;
    }

    [[noreturn]] void Mismatch(const TRawOperand& R)
    {
        // The position is 1-based and the raw token text is quoted as written.
        throw EDatabaseError(QStringLiteral("Type mismatch in filter expression at position %1: \"%2\" (in %3)")
                                 .arg(R.Pos + 1)
                                 .arg(R.Text, Quoted(FText)));
    }

    // The operand as the evaluator reads it; a literal is converted for the field Other it is compared with.
    TOperandPtr Bind(const TRawOperand& R, const TField* Other)
    {
        // A field side may set FComputed through FieldOperand.
        if (R.Field)
            return FieldOperand(R.Field, FComputed);
        TValue v;
        TOperandType type = Other ? TypeOfField(Other) : TOperandType::Other;
        if (R.IsBool) {
            // TRUE and FALSE become the texts "True" and "False" against a text field, and 1 or 0
            // otherwise.
            if (type == TOperandType::Text) {
                v.SetText(R.BoolValue ? QStringLiteral("True") : QStringLiteral("False"));
            } else {
                v.Kind = TValue::Int;
                v.I = R.BoolValue ? 1 : 0;
            }
        } else if (R.Kind == TTok::Number) {
            if (type == TOperandType::Text) {
                // Against a text field a number keeps its characters, so [Code] = 007 compares
                // with "007", not 7.
                v.SetText(R.Text);
            } else {
                bool ok = false;
                v.D = R.Text.toDouble(&ok);
                if (!ok)
                    Mismatch(R);
                v.Kind = TValue::Num;
                // A whole number below 9e15 becomes Int, which is under 2^53 and so exact in both
                // types; [Id] = 5.0 therefore compares as the integer 5.
                if (v.D == std::trunc(v.D) && std::fabs(v.D) < 9e15) {
                    v.Kind = TValue::Int;
                    v.I = static_cast<qint64>(v.D);
                }
            }
        } else if (R.Kind == TTok::String) {
            // The string is unescaped through TLikePattern::Unescape before any conversion.
            const QString text = TLikePattern::Unescape(R.Text);
            switch (type) {
            case TOperandType::Number: {
                double d = 0;
                // A quoted number goes through ReadNumber, so either decimal separator is
                // accepted.
                if (!ReadNumber(text, d))
                    Mismatch(R);
                v.Kind = TValue::Num;
                v.D = d;
                break;
            }
            case TOperandType::Date: {
                // A date text becomes its TDateTime number and is compared as Num.
                TDateTime d = 0;
                if (!TryTextToDateTime(text, d))
                    Mismatch(R);
                v.Kind = TValue::Num;
                v.D = d;
                break;
            }
            case TOperandType::Boolean: {
                QString s = text.trimmed();
                // Only "true" or "1" and "false" or "0" are accepted, trimmed and in any case; any
                // other text is a mismatch.
                bool t = s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("1");
                bool f = s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("0");
                if (!t && !f)
                    Mismatch(R);
                v.Kind = TValue::Int;
                v.I = t ? 1 : 0;
                break;
            }
            // Text fields, Other fields, and the case where no field is on the other side all keep
            // the text as written.
            default:
                v.SetText(text);
                break;
            }
        }
        // A NULL keyword falls through every branch and becomes a Null literal, which IN then
        // skips.
        return std::make_unique<TLiteral>(std::move(v));
    }

    TNodePtr MakeCompare(const QString& Op, TRawOperand Left, TRawOperand Right)
    {
        // NULL against NULL has no meaning here and is rejected.
        if (Left.IsNull && Right.IsNull)
            SyntaxError(FText, Left.Pos, QStringLiteral("NULL compared with NULL"));
        if (Left.IsNull || Right.IsNull) {
            // "= NULL" and "<> NULL" mean IS NULL and IS NOT NULL.
            TRawOperand& value = Left.IsNull ? Right : Left;
            TNodePtr node = std::make_unique<TIsNullNode>(Bind(value, nullptr));
            if (Op == QStringLiteral("="))
                return node;
            if (Op == QStringLiteral("<>") || Op == QStringLiteral("!="))
                return std::make_unique<TNotNode>(std::move(node));
            // Any other operator against NULL, such as "<", is rejected.
            SyntaxError(FText, Left.Pos, QStringLiteral("NULL can only be compared with = or <>"));
        }
        // The tokenizer produces only these seven operators, so the final Ne covers both "<>" and
        // "!=".
        TCompareOp op = Op == QStringLiteral("=")    ? TCompareOp::Eq
                        : Op == QStringLiteral("<")  ? TCompareOp::Lt
                        : Op == QStringLiteral(">")  ? TCompareOp::Gt
                        : Op == QStringLiteral("<=") ? TCompareOp::Le
                        : Op == QStringLiteral(">=") ? TCompareOp::Ge
                                                     : TCompareOp::Ne;
        // A trailing '*' in a text compared for equality asks for the texts that begin with it.
        bool partial = false;
        // Partial matching applies only when the option is on, the operator is = or <>, the left
        // side is a text field and the right side a quoted string ending in '*': [Name] = 'Sm*'
        // looks for names beginning with "Sm". The reversed form 'Sm*' = [Name] is not recognized.
        if (FPartial && (op == TCompareOp::Eq || op == TCompareOp::Ne) && Left.Field && Right.Kind == TTok::String
            && TypeOfField(Left.Field) == TOperandType::Text && Right.Text.endsWith(u'*')) {
            Right.Text.chop(1);
            partial = true;
        }
        // Each side is bound against the other side's field, so in "'5' = [Qty]" the left literal
        // is converted for Qty as well.
        return std::make_unique<TCompareNode>(op, Bind(Left, Right.Field), Bind(Right, Left.Field), FCase, partial);
    }

    QString FText;
    const TDataSet& FDataSet;
    std::vector<TToken> FTokens;
    // FPos is the index of the next token; FDepth is the current nesting of brackets and NOTs.
    std::size_t FPos = 0;
    int FDepth = 0;
    bool FCase;
    bool FPartial;
    bool FComputed = false;
};

// ---- Terms -----------------------------------------------------------------------------------------------------

// Builds the tree of a term: its values are bound to the fields as they stand, converted only where the field's
// type asks for it (a text for a number field is read as a number).
class TTermBuilder {
public:
    TTermBuilder(const TDataSet& DataSet, TFilterOptions Options)
        : FDataSet(DataSet), FOptions(Options), FCase(Options & foCaseInsensitive)
    {
    }

    // A field was read through the dataset (calculated, lookup).
    bool Computed() const { return FComputed; }

    TNodePtr Build(const TFilterTerm& T, int Depth = 0)
    {
        // Depth rises by one for each level of recursion, under the same limit the parser
        // enforces.
        if (Depth > kMaxFilterNesting)
            throw EDatabaseError(QStringLiteral("Filter nested more than %1 levels deep").arg(kMaxFilterNesting));
        switch (T.Kind()) {
        case TFilterTerm::tkAll:
        case TFilterTerm::tkAny: {
            const bool All = T.Kind() == TFilterTerm::tkAll;
            std::vector<TNodePtr> terms;
            for (const TFilterTerm& Each : T.Terms())
                terms.push_back(Build(Each, Depth + 1));
            if (terms.empty())
                return std::make_unique<TConstNode>(All ? TTruth::True : TTruth::False);
            // A single term is returned as is, without a logic node around it.
            if (terms.size() == 1)
                return std::move(terms[0]);
            return std::make_unique<TLogicNode>(All ? TTruth::False : TTruth::True, std::move(terms));
        }
        case TFilterTerm::tkNot:
            // A NOT term must hold exactly one condition.
            if (T.Terms().size() != 1)
                throw EDatabaseError(QStringLiteral("NOT in a filter takes one condition"));
            return std::make_unique<TNotNode>(Build(T.Terms().front(), Depth + 1));
        case TFilterTerm::tkCompare: {
            const TField* F = FieldOf(T);
            // A null or invalid value turns = into IS NULL and <> into IS NOT NULL; any other
            // operator is rejected.
            if (T.Value().isNull() || !T.Value().isValid()) {
                TNodePtr node = std::make_unique<TIsNullNode>(FieldOperand(F, FComputed));
                if (T.Op() == TFilterTerm::fcEq)
                    return node;
                if (T.Op() == TFilterTerm::fcNe)
                    return std::make_unique<TNotNode>(std::move(node));
                throw EDatabaseError(QStringLiteral("NULL can only be compared with = or <> (field \"%1\")")
                                         .arg(F->FieldName()));
            }
            // The field is always on the left and the literal on the right, with partial matching
            // off, so a numeric comparison here can use the column scan in Select.
            return std::make_unique<TCompareNode>(CompareOp(T.Op()), FieldOperand(F, FComputed),
                                                  std::make_unique<TLiteral>(ValueFor(F, T.Value())), FCase, false);
        }
        case TFilterTerm::tkLike:
            // The pattern comes from the term's text as given, with no conversion for the field's
            // type.
            return std::make_unique<TLikeNode>(FieldOperand(FieldOf(T), FComputed), TLikePattern::Parse(T.Text()));
        case TFilterTerm::tkIsNull:
            return std::make_unique<TIsNullNode>(FieldOperand(FieldOf(T), FComputed));
        case TFilterTerm::tkText:
        {
            // A text term is parsed with the same options, and its computed flag is merged into
            // this builder's.
            TParser Parser(T.Text(), FDataSet, FOptions);
            TNodePtr node = Parser.ParseAll();
            FComputed = FComputed || Parser.Computed();
            return node;
        }
        }
        // Reached only for a kind outside the handled ones.
        throw EDatabaseError(QStringLiteral("Unknown filter term"));
    }

private:
    const TField* FieldOf(const TFilterTerm& T) const
    {
        const TField* F = FDataSet.FindField(T.FieldName());
        if (!F)
            throw EDatabaseError(QStringLiteral("Field \"%1\" not found (in filter)").arg(T.FieldName()));
        return F;
    }

    static TCompareOp CompareOp(TFilterTerm::TCompare Op)
    {
        switch (Op) {
        case TFilterTerm::fcEq: return TCompareOp::Eq;
        case TFilterTerm::fcNe: return TCompareOp::Ne;
        case TFilterTerm::fcLt: return TCompareOp::Lt;
        case TFilterTerm::fcGt: return TCompareOp::Gt;
        case TFilterTerm::fcLe: return TCompareOp::Le;
        case TFilterTerm::fcGe: return TCompareOp::Ge;
        }
        // Reached only for a value outside the enumeration, which then compares as equality.
        return TCompareOp::Eq;
    }

    [[noreturn]] static void Mismatch(const TField* F, const QVariant& V)
    {
        throw EDatabaseError(QStringLiteral("Type mismatch in filter for field \"%1\": \"%2\"")
                                 .arg(F->FieldName(), V.toString()));
    }

    // Only QString counts as text here, so byte arrays and date values take the non-text branches.
    static bool IsText(const QVariant& V) { return V.typeId() == QMetaType::QString; }

    static TValue Number(const QVariant& V, bool& Ok)
    {
        TValue r;
        switch (V.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            r.Kind = TValue::Int;
            r.I = V.toLongLong();
            Ok = true;
            return r;
        case QMetaType::Bool:
            r.Kind = TValue::Int;
            r.I = V.toBool() ? 1 : 0;
            Ok = true;
            return r;
        default:
            r.Kind = TValue::Num;
            r.D = V.toDouble(&Ok);
            return r;
        }
    }

    // The value as the field's column compares it.
    static TValue ValueFor(const TField* F, const QVariant& V)
    {
        TValue r;
        bool ok = true;
        const QString text = IsText(V) ? V.toString() : QString();
        switch (TypeOfField(F)) {
        case TOperandType::Number:
            // Text for a number field is read with ReadNumber and always yields Num, never Int.
            if (IsText(V)) {
                r.Kind = TValue::Num;
                ok = ReadNumber(text, r.D);
            } else {
                r = Number(V, ok);
            }
            break;
        case TOperandType::Date:
            r.Kind = TValue::Num;
            // Text for a date field is parsed with TryTextToDateTime; any other value is taken as
            // its double.
            if (IsText(V))
                ok = TryTextToDateTime(text, r.D);
            else
                r.D = V.toDouble(&ok);
            break;
        case TOperandType::Boolean:
            if (IsText(V)) {
                const QString b = text.trimmed();
                const bool t = b.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || b == u"1";
                ok = t || b.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || b == u"0";
                r.Kind = TValue::Int;
                r.I = t ? 1 : 0;
            } else {
                r = Number(V, ok);
            }
            break;
        case TOperandType::Text:
            // A bool compared with a text field becomes "True" or "False", the same words the
            // parser uses.
            if (V.typeId() == QMetaType::Bool)
                r.SetText(V.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
            else
                r.SetText(V.toString());
            break;
        case TOperandType::Other:
            if (IsText(V))
                r.SetText(text);
            else
                r = Number(V, ok);
            break;
        }
        // NaN compares with nothing.
        if (!ok || (r.Kind == TValue::Num && std::isnan(r.D)))
            Mismatch(F, V);
        return r;
    }

    const TDataSet& FDataSet;
    TFilterOptions FOptions;
    bool FCase;
    bool FComputed = false;
};
}  // namespace

// Defined where TFilterNode is complete, which destroying the owned tree requires.
TFilterExpr::~TFilterExpr() = default;

// Syntax, field and type errors propagate as EDatabaseError; the computed flag is kept for Select.
std::unique_ptr<TFilterExpr> TFilterExpr::Parse(const QString& Text, const TDataSet& DataSet, TFilterOptions Options)
{
    std::unique_ptr<TFilterExpr> expr(new TFilterExpr());
    TParser Parser(Text, DataSet, Options);
    expr->FRoot = Parser.ParseAll();
    expr->FComputed = Parser.Computed();
    return expr;
}

// Errors propagate as EDatabaseError exactly as in Parse; the computed flag is kept for Select.
std::unique_ptr<TFilterExpr> TFilterExpr::Build(const TFilterTerm& Term, const TDataSet& DataSet,
                                               TFilterOptions Options)
{
    std::unique_ptr<TFilterExpr> expr(new TFilterExpr());
    TTermBuilder Builder(DataSet, Options);
    expr->FRoot = Builder.Build(Term);
    expr->FComputed = Builder.Computed();
    return expr;
}

bool TFilterExpr::Matches(const TRowStore& Store, TRowStore::Row R) const
{
    // Only True passes, so a row whose condition is Unknown is filtered out.
    return FRoot->Test(Store, R) == TTruth::True;
}

// Appends to View without clearing it. It returns false with View untouched when the expression
// reads a computed field. Otherwise "[Qty] > 5" on an integer column takes the root's Scan, while
// "[Qty] > 5 AND [Name] = 'x'" has no Scan and falls back to testing each row that is not deleted.
bool TFilterExpr::Select(const TRowStore& Store, std::vector<TRowStore::Row>& View) const
{
    if (FComputed)
        return false;
    if (FRoot->Scan(Store, View))
        return true;
    const TRowStore::Row n = Store.RowCount();
    for (TRowStore::Row r = 0; r < n; ++r)
        if (!Store.Deleted(r) && FRoot->Test(Store, r) == TTruth::True)
            View.push_back(r);
    return true;
}
