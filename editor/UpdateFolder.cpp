#include "editor/UpdateFolder.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QThread>

const QString TUpdateFolder::StageName = QStringLiteral(".update-new");
const QString TUpdateFolder::AsideName = QStringLiteral(".update-aside-");

namespace {

const QString sList = QStringLiteral("list");
// Where the earlier files wait until the new ones are all in place; no listed name starts with a dot.
const QString sKept = QStringLiteral(".kept/");
const QString sPut = QStringLiteral("put ");
const QString sRemove = QStringLiteral("remove ");
// A list is a few lines of file names; anything longer was not written by an export.
constexpr qint64 MaxListBytes = 4096;
// A rename or removal that fails is tried so often, a moment apart, before it counts as failed: a share or a disk
// may refuse one for an instant. A sync that failed is never tried again, since a second one may pass without
// having written anything.
constexpr int Tries = 3;
// So many names of set-aside leftovers are tried before giving up.
constexpr int AsideNames = 100;
// A message names so many of a leftover's files.
constexpr qsizetype NamedEntries = 8;

QByteArray PathBytes(const QString& Path)
{
    return QFile::encodeName(Path);
}

bool Exists(const QString& Path)
{
    return LinkStatus(PathBytes(Path)).has_value();
}

// Raises Text followed by the system's reason for the step that failed last.
[[noreturn]] void Raise(const QString& Text)
{
    throw Exception(Text + u' ' + SystemErrorText(LastSystemError()));
}

bool Retried(const std::function<bool()>& Step)
{
    for (int Try = 1;; ++Try) {
        if (Step())
            return true;
        if (Try == Tries)
            return false;
        QThread::msleep(50 * Try);
    }
}

bool Move(const QString& From, const QString& To)
{
    return Retried([&] { return RenameName(PathBytes(From), PathBytes(To)); });
}

void SyncFile(const QString& Path, const QString& Shown)
{
    TFileHandle File = TFileHandle::OpenRegular(PathBytes(Path));
    if (!File.IsOpen() || !File.Sync())
        Raise(QStringLiteral("Cannot write \"%1\" to the disk.").arg(Shown));
}

void SyncFolderOf(const QString& Folder)
{
    if (!SyncFolder(PathBytes(Folder)))
        Raise(QStringLiteral("Cannot write the folder \"%1\" to the disk.").arg(Folder));
}

// A name the list may hold: a plain file name of the folder, never the staging folder or a path.
bool IsListedName(const QString& Name)
{
    if (Name.isEmpty() || Name.startsWith(u'.') || Name.size() > 255)
        return false;
    for (const QChar C : Name)
        if (C == u'/' || C == u'\\' || C.unicode() < 0x20)
            return false;
    return true;
}

// The steps of the list at Path; empty when there is none or it is no list an export wrote.
QStringList ReadList(const QString& Path)
{
    // Only a regular file is read, so nothing placed under the name can block or flood the read.
    const std::optional<TFileHead> Head = ReadFileHead(PathBytes(Path), MaxListBytes + 1);
    if (!Head || Head->Bytes.size() > MaxListBytes)
        return {};
    const QStringList Steps = QString::fromUtf8(Head->Bytes).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& Step : Steps) {
        const QString Prefix = Step.startsWith(sPut) ? sPut : Step.startsWith(sRemove) ? sRemove : QString();
        if (Prefix.isEmpty() || !IsListedName(Step.mid(Prefix.size())))
            return {};
    }
    return Steps;
}

bool IsPut(const QString& Step)
{
    return Step.startsWith(sPut);
}

QString NameOf(const QString& Step)
{
    return Step.mid((IsPut(Step) ? sPut : sRemove).size());
}

// A folder where an update file goes stops the export: it is never moved or replaced.
void RefuseFolderAt(const QString& Target)
{
    if (const std::optional<TFileStatus> Status = LinkStatus(PathBytes(Target));
        Status && Status->Kind == TFileStatus::fkFolder)
        throw Exception(QStringLiteral("The folder \"%1\" stands where an update file goes.").arg(Target));
}

QString Listed(const QStringList& Names)
{
    QString Text = Names.mid(0, NamedEntries).join(QStringLiteral(", "));
    if (Names.size() > NamedEntries)
        Text += QStringLiteral(" and %1 more").arg(Names.size() - NamedEntries);
    return Text;
}

} // namespace

TUpdateFolder::TUpdateFolder(QString Out) : FOut(std::move(Out)), FStage(FOut + StageName + u'/')
{
}

TUpdateFolder::~TUpdateFolder()
{
    if (FStaging && !FCommitted)
        RemoveStage();
}

void TUpdateFolder::Take()
{
    if (!MakeFolderPath(PathBytes(FOut)))
        Raise(QStringLiteral("Cannot create the folder \"%1\".").arg(FOut));
    Lock();
    if (Exists(FStage.chopped(1))) {
        try {
            FinishLeftover();
        } catch (const Exception& E) {
            SetAside(E.Message());
        }
    }
    if (!MakeFolder(PathBytes(FStage)) || !MakeFolder(PathBytes(FStage + sKept)))
        Raise(QStringLiteral("Cannot write into the folder \"%1\".").arg(FOut));
    FStaging = true;
}

// The lock dies with the process that holds it, so a killed export never keeps the folder from the next one. It is
// taken on the folder itself: no file of its own can be left behind or be planted.
void TUpdateFolder::Lock()
{
    FLock = TFileHandle::OpenFolder(PathBytes(FOut));
    if (!FLock.IsOpen())
        Raise(QStringLiteral("Cannot open the folder \"%1\".").arg(FOut));
    if (FLock.TryLock())
        return;
    if (FileErrorKind(LastSystemError()) == TFileError::Busy)
        throw Exception(QStringLiteral("Another export is writing into the folder \"%1\". Nothing was written; try "
                                       "again when it has finished.").arg(FOut));
    // A file system without locks (some network shares) cannot keep two exports apart: the export goes on alone.
}

// Ends what an earlier export left: its list carried out, or its staging folder removed. Raises when that cannot
// be done, after putting back what it had changed.
void TUpdateFolder::FinishLeftover()
{
    const QString Stage = FStage.chopped(1);
    if (const std::optional<TFileStatus> Status = LinkStatus(PathBytes(Stage));
        Status && Status->Kind != TFileStatus::fkFolder) {
        if (!RemoveName(PathBytes(Stage)))
            Raise(QStringLiteral("It cannot be removed."));
        return;
    }
    const QStringList Steps = ReadList(FStage + sList);
    if (!Steps.isEmpty()) {
        try {
            Apply(Steps);
        } catch (const Exception&) {
            Undo(Steps);
            throw;
        }
    }
    if (!RemoveStage())
        Raise(QStringLiteral("It cannot be removed."));
}

// Tells the user of a leftover that cannot be finished and moves it out of the way under a name of its own.
void TUpdateFolder::SetAside(const QString& Reason)
{
    QString Aside;
    for (int N = 1; N <= AsideNames && Aside.isEmpty(); ++N)
        if (!Exists(FOut + AsideName + QString::number(N)))
            Aside = FOut + AsideName + QString::number(N);
    const QString Holding = Holdings();
    if (OnLeftover)
        OnLeftover(QStringLiteral("An earlier export into the folder \"%1\" left its hidden folder \"%2\" behind, "
                                  "holding %3, and it cannot be finished: %4\r\nIt is set aside as \"%5\" so that this "
                                  "export can go on; delete it when you no longer need it.")
                       .arg(FOut, StageName, Holding, Reason, Aside));
    if (Aside.isEmpty() || !RenameNoReplace(PathBytes(FStage.chopped(1)), PathBytes(Aside)))
        Raise(QStringLiteral("The hidden folder \"%1\" that an earlier export left in the folder \"%2\", holding %3, "
                             "can neither be finished nor set aside; delete it, then export again.")
                  .arg(StageName, FOut, Holding));
}

// What a leftover holds, in the user's words.
QString TUpdateFolder::Holdings() const
{
    const std::optional<TFileStatus> Stage = LinkStatus(PathBytes(FStage.chopped(1)));
    if (!Stage || Stage->Kind != TFileStatus::fkFolder)
        return QStringLiteral("no folder but a file of that name");
    if (const QStringList Steps = ReadList(FStage + sList); !Steps.isEmpty()) {
        QStringList Names;
        for (const QString& Step : Steps)
            if (IsPut(Step))
                Names << NameOf(Step);
        return Names.isEmpty()
            ? QStringLiteral("the list of an export whose files were not all put in place")
            : QStringLiteral("the update files of an export that were not all put in place (%1)").arg(Listed(Names));
    }
    const QStringList Entries =
        QDir(FStage).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return Entries.isEmpty() ? QStringLiteral("nothing")
                             : QStringLiteral("files of an export that was cut short (%1)").arg(Listed(Entries));
}

QString TUpdateFolder::Staged(const QString& Name) const
{
    return FStage + Name;
}

QString TUpdateFolder::UserWords(QString Text) const
{
    return Text.replace(FStage, FOut);
}

void TUpdateFolder::Commit(const QStringList& Names)
{
    // What would stop the files being put in place is looked for while the earlier ones can still stay.
    for (const QString& Name : Names)
        RefuseFolderAt(FOut + Name);
    QStringList Steps;
    for (const QString& Name : Names) {
        const bool Made = Exists(Staged(Name));
        if (Made)
            SyncFile(Staged(Name), FOut + Name);
        Steps << (Made ? sPut : sRemove) + Name;
    }
    SyncFolderOf(FStage);
    SaveBytesToFile(FStage + sList, Steps.join(u'\n').toUtf8());
    FCommitted = true;
    try {
        Apply(Steps);
    } catch (const Exception&) {
        FOutcome = Undo(Steps) ? ocEarlier : ocMixed;
        // Undone and synced, the list goes, and with it the staging folder; should that fail, the next export puts
        // the new package in place, whole.
        if (FOutcome == ocEarlier && SyncFolder(PathBytes(FOut)) && RemoveName(PathBytes(FStage + sList))
            && SyncFolder(PathBytes(FStage)))
            FCommitted = false;
        for (const QString& Step : Steps)
            if (IsPut(Step) && !Exists(Staged(NameOf(Step))))
                FNewInPlace << NameOf(Step);
        throw;
    }
    FOutcome = ocNew;
    Finish();
}

// Idempotent, so that a kill at any of its steps leaves a list the next run carries out to its end: a step that is
// done shows by its staged file being gone, or its earlier file kept.
void TUpdateFolder::Apply(const QStringList& Steps)
{
    if (!MakeFolder(PathBytes(FStage + sKept)) && !Exists(FStage + sKept))
        Raise(QStringLiteral("Cannot write into the folder \"%1\".").arg(FOut));
    for (const QString& Step : Steps) {
        const QString Name = NameOf(Step);
        const QString Target = FOut + Name;
        const QString Kept = FStage + sKept + Name;
        RefuseFolderAt(Target);
        if (IsPut(Step) && !Exists(Staged(Name)))
            continue;
        if (Exists(Target) && !Exists(Kept) && !Move(Target, Kept))
            Raise(QStringLiteral("Cannot replace \"%1\".").arg(Target));
        if (IsPut(Step) && !Move(Staged(Name), Target))
            Raise(QStringLiteral("Cannot put \"%1\" in place.").arg(Target));
    }
    SyncFolderOf(FOut);
}

// Puts the earlier files back, each step undone from the last; true when all are back.
bool TUpdateFolder::Undo(const QStringList& Steps)
{
    bool Whole = true;
    for (auto Step = Steps.crbegin(); Step != Steps.crend(); ++Step) {
        const QString Name = NameOf(*Step);
        const QString Target = FOut + Name;
        const QString Kept = FStage + sKept + Name;
        bool Back = !IsPut(*Step) || Exists(Staged(Name)) || !Exists(Target) || Move(Target, Staged(Name));
        if (Back && Exists(Kept))
            Back = Move(Kept, Target);
        Whole = Whole && Back;
    }
    return Whole;
}

// Once every new file is in place: the list goes first, then the earlier files with the staging folder. Should a
// removal fail, the package stays whole and the next export removes the rest.
void TUpdateFolder::Finish()
{
    if (RemoveName(PathBytes(FStage + sList)) && SyncFolder(PathBytes(FStage)))
        RemoveStage();
}

bool TUpdateFolder::RemoveStage() const
{
    const QString Stage = FStage.chopped(1);
    const std::optional<TFileStatus> Status = LinkStatus(PathBytes(Stage));
    if (!Status)
        return true;
    if (Status->Kind == TFileStatus::fkFolder)
        return QDir(Stage).removeRecursively();
    return RemoveName(PathBytes(Stage));
}
