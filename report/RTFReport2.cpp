// The report component and its run: template in, directives, expansion, output written, opened or printed.
#include "report/RTFReport2.h"
#include "report/RTFReport2_Compiled.h"
#include "report/RTFReport2_Output.h"
#include "report/RTFReport2_Text.h"

#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/FormLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <utility>

namespace {

// A file that inserts itself would insert without end.
constexpr int MaxInsertions = 1000;

// Resource strings carry a %s placeholder; every occurrence of it is replaced by Arg.
QString Fill(TResText Ident, const QString& Arg)
{
    return LoadResString(Ident).replace(QStringLiteral("%s"), Arg);
}

// Template files are read as UTF-8 when they are valid UTF-8, else as the Windows ANSI code page.
QString DecodeTemplate(const QByteArray& Bytes)
{
    // The decoder is stateless, so the whole file is checked in one call. Any invalid sequence
    // sets hasError, and then all the bytes are decoded as ANSI instead.
    QStringDecoder Utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString Text = Utf8.decode(Bytes);
    if (Utf8.hasError())
        Text = AnsiToString(Bytes);
    // Line ends from this platform's editors: a lone LF counts as CR LF.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is first made LF so that this replace does not double it: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    Text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Text;
}

bool IsWordDelimiter(QChar C)
{
    // Backslash and space are delimiters along with the punctuation, so an RTF control word just
    // before a match still counts as a word break.
    static const QString Delimiters = QStringLiteral("\\ .,;()[]_?!\"'<>+-*/=");
    return Delimiters.contains(C);
}

// Whether a word may end beside the character at At in S: the first one there, going by Step past value marks, is
// a delimiter, or there is none.
bool DelimitsWord(const QString& S, int At, int Step)
{
    // Value marks are skipped in the direction of Step. Running off either end of S counts as a
    // delimiter.
    for (; At >= 0 && At < S.size(); At += Step) {
        if (S.at(At) != TRTFReport2::ValueStart && S.at(At) != TRTFReport2::ValueEnd)
            return IsWordDelimiter(S.at(At));
    }
    return true;
}

} // namespace

// Makes the class and its six events known to the form loader by name, so a stored form can create
// the component and bind its handlers.
void RegisterRTFReport2()
{
    RegisterComponentClass<TRTFReport2>(QStringLiteral("TRTFReport2"));
    RegisterEvent(QStringLiteral("OnReadInfo"), &TRTFReport2::OnReadInfo);
    RegisterEvent(QStringLiteral("OnUserCalc"), &TRTFReport2::OnUserCalc);
    RegisterEvent(QStringLiteral("OnUserCalcParams"), &TRTFReport2::OnUserCalcParams);
    RegisterEvent(QStringLiteral("OnReportProcess"), &TRTFReport2::OnReportProcess);
    RegisterEvent(QStringLiteral("OnModifyBeforeSave"), &TRTFReport2::OnModifyBeforeSave);
    RegisterEvent(QStringLiteral("OnGetTemplateStr"), &TRTFReport2::OnGetTemplateStr);
}

TRTFReport2::TRTFReport2(TComponent* AOwner)
    : TComponent(AOwner), FVariables(std::make_unique<TStringList>()),
      FMemoReplaces(std::make_unique<TStringList>()), FExtendedInfo(std::make_unique<TStringList>()),
      FCalcCache(std::make_unique<TCalcCache>())
{
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, 1101);
}

TRTFReport2::~TRTFReport2()
{
    // Releases any calc fields still held when the component goes away.
    ClearCalcFields();
}

void TRTFReport2::Loaded()
{
    TComponent::Loaded();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, 1102);
}

void TRTFReport2::Execute(const std::vector<TDataSet*>& DataSets)
{
    // Reset before the run, so a failed or cancelled run never reports an earlier output as saved.
    FOutputSaved = false;
    // All 26 slots are cleared first, so datasets from an earlier call do not linger in slots this
    // call leaves empty. The 26 slots match the letters A to Z of field tags.
    for (int i = 0; i < 26; ++i) {
        DS[i] = nullptr;
        DS_eof[i] = false;
    }
    if (DataSets.size() > 26)
        throw TReportException(QStringLiteral("Too many datasets."));
    for (size_t i = 0; i < DataSets.size(); ++i)
        DS[i] = DataSets[i];
    // -1 marks an unknown count, and ShowProgress then passes -1 as the percent.
    RecCountDS0 = DataSetActive(0) ? DS[0]->RecordCount() : -1;
    PicCount = 0;
    // In auto-detect mode only a .TXT extension, in any case, makes a text template; every other
    // extension is treated as RTF.
    FTxtTemplate = FTemplateFormat == tfText
        || (FTemplateFormat == tfAutoDetect && ExtractFileExt(FReportFile).compare(QLatin1String(".TXT"), Qt::CaseInsensitive) == 0);
    // The status window or the hourglass while the report runs, whatever happens.
    TCursor OldCursor = crDefault;
    if (FShowProgressBar)
        ShowStatus(LoadResString(TResText::CreatingReport));
    else
        OldCursor = SetHourGlass();
    // Restore runs on both paths, so a Run that throws still clears the status window or puts the
    // cursor back before the exception leaves.
    const auto Restore = [this, OldCursor] {
        if (FShowProgressBar)
            ShowStatus(QString());
        else
            SetScreenCursor(OldCursor);
    };
    try {
        Run();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

void TRTFReport2::ShowProgress()
{
    // Progress is shown only on every tenth record. The percent comes from dataset 0's position:
    // record 45 of 180 gives 25.
    if (!FShowProgressBar || RecNbr % 10 != 0)
        return;
    const int Percent = RecCountDS0 > 0 ? static_cast<int>(Round(RecNbrDS0 * 100.0 / RecCountDS0)) : -1;
    ShowStatusProgress(LoadResString(TResText::CreatingReport) + QLatin1Char('\r') + LoadResString(TResText::Record)
                           + QLatin1Char(' ') + QString::number(RecNbr),
                       nullptr, Percent, [this](TObject*) { AbortReport(); });
}

void TRTFReport2::ProcessMessages()
{
    // The handler is called on every call, before the throttling below.
    if (OnReportProcess)
        OnReportProcess(this, RecNbr, Aborted);
    // Often enough to keep the window painted and the abort link alive, seldom enough not to slow the run; the
    // clock itself is read only every so many calls (the first one among them).
    if (FMessageCalls++ % 64 != 0)
        return;
    // Events are pumped at most every 20 ms, and the clock is only looked at on every 64th call.
    if (!FMessageTimer.isValid() || FMessageTimer.hasExpired(20)) {
        QCoreApplication::processEvents();
        FMessageTimer.start();
    }
}

void TRTFReport2::CheckAborted()
{
    if (Aborted)
        throw Exception(LoadResString(TResText::ActionAborted));
}

void TRTFReport2::AbortReport()
{
    Aborted = true;
}

void TRTFReport2::Run()
{
    // Per-run state is reset before anything is read, so info lines, the printer name, FExpanding
    // and the cache of a previous run do not carry over.
    Aborted = false;
    RecNbr = 1;
    RecNbrDS0 = -1;
    FExtendedInfo->Clear();
    PrinterName.clear();
    FExpanding.clear();
    *FCalcCache = TCalcCache();
    ProcessMessages();
    // The last output's memory takes the next one.
    QString Room = std::exchange(RepStr, QString());
    RepStr = ReadTemplate();
    if (FTxtCodePage != 0)
        CheckCodePage();
    if (MarksValues())
        RepStr = WithoutValueMarks(std::move(RepStr));
    // Scan bodies are read once and kept: a few times the template, whatever its blocks choose.
    FCacheRoom = 16 * RepStr.size() + (1 << 20);
    // Only RTF templates go through DeleteCRLF, and only the text outside pictures is passed to
    // it.
    if (!FTxtTemplate)
        ProcessOutsidePictures(RepStr, DeleteCRLF);
    try {
        // Every "fcharset0", in any case, takes the default charset instead.
        RepStr.replace(QStringLiteral("fcharset0"), QStringLiteral("fcharset") + QString::number(FDefaultCharset),
                       Qt::CaseInsensitive);
        // Directives are handled in this order: info lines first, so their default formats are set
        // before any body is expanded, then inserted files, then conditions, and the body last.
        ProcessInfo();
        // insertfile contents are expanded as a body before they are inserted; insertrtffile
        // contents are inserted as they are.
        ProcessInsertFiles(QStringLiteral("insertfile"), true);
        ProcessInsertFiles(QStringLiteral("insertrtffile"), false);
        RepStr = ResolveConditions(RepStr, false);
        // A handler may still change the text, and a text report's marked values are written from it: those take
        // it as a string. Else it is made as the file's bytes, in the memory of the last ones.
        const bool AsString = OnModifyBeforeSave || MarksValues();
        TReportOutput Out = AsString ? TReportOutput(std::move(Room))
                                     : TReportOutput(FTxtTemplate ? TReportOutput::Utf8 : TReportOutput::RtfAscii,
                                                     std::move(FOutputBytes));
        ProcessBody(RepStr, Out);
        // Records which form the output took, so that EncodeOutput either writes the bytes
        // directly or encodes the string.
        FOutputIsBytes = !AsString;
        RepStr = AsString ? Out.Take() : QString();
        FOutputBytes = AsString ? QByteArray() : Out.TakeBytes();
    } catch (...) {
        // Calc fields and bookmarks are freed on both paths, and the exception is rethrown
        // unchanged.
        ClearCalcFields();
        FreeBookmarks();
        throw;
    }
    ClearCalcFields();
    FreeBookmarks();
    *FCalcCache = TCalcCache();
    // One more event pump lets a pending abort request set Aborted before the output is saved.
    QCoreApplication::processEvents();
    CheckAborted();
    if (OnModifyBeforeSave) {
        OnModifyBeforeSave(this, RepStr);
        // A handler that empties the text cancels saving and the action that would follow it.
        if (RepStr.isEmpty())
            return;
    }
    // false means the user declined to retry; no action follows and FOutputSaved stays false.
    if (!SaveOutput())
        return;
    FOutputSaved = true;
    if (FActionAfter == aaShow)
        ExecuteFile(FOutputFile, QString(), QString(), FShowMaximized ? 3 : 1, true);
    else if (FActionAfter == aaPrint)
        PrintOutput();
}

QString TRTFReport2::ReadTemplate()
{
    // When this handler is set it supplies the template, and the file is not read.
    if (OnGetTemplateStr) {
        QString Text;
        OnGetTemplateStr(this, Text);
        return Text;
    }
    QFile File(FReportFile);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(Fill(TResText::CannotOpenFile, FReportFile) + QLatin1Char('\r')
                        + LoadResString(TResText::FileNotExist));
    return DecodeTemplate(File.readAll());
}

void TRTFReport2::ProcessInfo()
{
    int Pos = 0;
    for (;;) {
        const QString Line = FindTag(QStringLiteral("\\\\info("), QStringLiteral(")\\\\"), RepStr, Pos, true);
        // A negative Pos means no further info tag was found.
        if (Pos < 0)
            break;
        FExtendedInfo->Add(Line);
    }
    if (OnReadInfo)
        OnReadInfo(this);
    // The lines are applied after OnReadInfo, so the handler can add, change or remove them first.
    for (int i = 0; i < FExtendedInfo->Count(); ++i) {
        const QString Line = FExtendedInfo->Strings(i);
        const int Eq = static_cast<int>(Line.indexOf(QLatin1Char('=')));
        const QString Key = (Eq < 0 ? Line : Line.left(Eq)).trimmed();
        // The value ends at a second '=', so "DefaultDateFormat=dd.mm=x" gives "dd.mm". Keys are
        // trimmed and compared without case, values are not trimmed, and unknown keys are ignored.
        const QString Value = Eq < 0 ? QString() : Line.mid(Eq + 1).section(QLatin1Char('='), 0, 0);
        const auto Is = [&Key](const char* Name) { return Key.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
        if (Is("SetPrinterName"))
            PrinterName = Value;
        else if (Is("DefaultCalcFormat"))
            FDefaultCalcFormat = Value;
        else if (Is("DefaultNumericFormat"))
            FDefaultNumericFormat = Value;
        else if (Is("DefaultBooleanFormat"))
            FDefaultBooleanFormat = Value;
        else if (Is("DefaultDateFormat"))
            FDefaultDateFormat = Value;
        else if (Is("DefaultTimeFormat"))
            FDefaultTimeFormat = Value;
        else if (Is("ConvertScientificFormat"))
            FConvertScientificFormat = Value == QLatin1String("1");
        else if (Is("FieldNotFoundValue"))
            FFieldNotFoundValue = Value;
    }
}

void TRTFReport2::ProcessInsertFiles(const QString& Kind, bool Expand)
{
    const QString Folder = ExtractFilePath(FReportFile);
    int Pos = 0;
    int Count = 0;
    for (;;) {
        const QString Name = FindTag(QStringLiteral("\\\\") + Kind + QLatin1Char('('), QStringLiteral(")\\\\"), RepStr, Pos, true);
        // A tag with an empty name ends the scan just as a missing tag does, so no later directive
        // of this kind is processed.
        if (Pos < 0 || Name.isEmpty())
            return;
        // Each search starts again at Pos, where the inserted text now begins, so a file that
        // inserts itself would repeat forever; the count stops it.
        if (++Count > MaxInsertions)
            RaiseReportError(5, Kind + QLatin1Char('(') + Name + QLatin1Char(')'));
        // Both separators count; a relative name is taken from the template's folder.
        QString Path = QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QFileInfo(Path).isRelative())
            Path = Folder + Path;
        QString Text;
        if (FileExists(Path)) {
            TStringList Lines;
            Lines.LoadFromFile(Path);
            Text = Lines.Text();
        } else {
            // A missing file inserts a message in place of its text instead of failing the run.
            Text = Fill(TResText::FileNotFound, Name);
        }
        if (MarksValues())
            Text = WithoutValueMarks(std::move(Text));
        if (Expand)
            Text = ProcessBody(FTxtTemplate ? Text : EncodeRTFUnicode(Text));
        // The text goes where the directive was, and the next search starts at that same place, so
        // directives inside the inserted text are found too.
        RepStr.insert(Pos, Text);
    }
}

QByteArray TRTFReport2::EncodeOutput() const
{
    // Bytes built during the run are written as they are. Otherwise RTF is escaped and converted
    // to Latin-1, a text report with a code page has its marked values encoded, and any other text
    // becomes UTF-8.
    if (FOutputIsBytes)
        return FOutputBytes;
    if (!FTxtTemplate)
        return EncodeRTFUnicode(RepStr).toLatin1();
    if (FTxtCodePage != 0)
        return EncodeMarkedValues();
    return RepStr.toUtf8();
}

QByteArray TRTFReport2::EncodeMarkedValues() const
{
    QByteArray Bytes;
    int Depth = 0;
    qsizetype From = 0;
    const auto Encode = [&](qsizetype To) {
        const QStringView Piece = QStringView(RepStr).mid(From, To - From);
        if (!Piece.isEmpty())
            Bytes += Depth > 0 ? TxtEncoder().Encode(Piece) : Piece.toUtf8();
    };
    for (qsizetype i = 0; i < RepStr.size(); ++i) {
        const QChar C = RepStr.at(i);
        if (C != ValueStart && C != ValueEnd)
            continue;
        Encode(i);
        From = i + 1;
        // A handler may have left a mark without its partner: an end alone ends nothing.
        Depth = C == ValueStart ? Depth + 1 : std::max(0, Depth - 1);
    }
    Encode(RepStr.size());
    return Bytes;
}

void TRTFReport2::CheckCodePage() const
{
    // Raises when the system has no such code page, before anything is made.
    TxtEncoder();
}

TAnsiEncoder& TRTFReport2::TxtEncoder() const
{
    const auto CodePage = static_cast<quint16>(FTxtCodePage);
    // The encoder is built once and kept while the code page stays the same; a different
    // FTxtCodePage builds a new one.
    if (!FTxtEncoder || FTxtEncoder->CodePage() != CodePage)
        FTxtEncoder = std::make_unique<TAnsiEncoder>(CodePage);
    return *FTxtEncoder;
}

bool TRTFReport2::SaveOutput()
{
    // Encoding is done once, so each retry writes the same bytes.
    const QByteArray Bytes = EncodeOutput();
    for (;;) {
        // Either way of writing leaves a file that was there as it was when it fails.
        const bool Earlier = FileExists(FOutputFile);
        try {
            WriteOutput(Bytes);
            return true;
        } catch (const Exception& E) {
            QString Message = Fill(TResText::ErrorSavingFile, FOutputFile) + QLatin1Char('\r')
                              + LoadResString(TResText::NoAccessRights) + QLatin1Char('\r') + E.Message();
            // Earlier is read before each attempt, so the message tells whether a file existed at
            // that attempt.
            if (Earlier)
                Message += QStringLiteral("\rThe previous file was kept as it was.");
            // Without the dialog the failure is raised with the full message. With it, No ends the
            // save and returns false, and Yes tries again.
            if (!FShowSaveErrorDialog)
                throw Exception(Message);
            const QString Question = Message + QStringLiteral("\r\r") + LoadResString(TResText::TryAgain);
            if (MessageAbout(QStringLiteral("Save report"), diQuestion, btnYesNo, {Question}) != mrYes)
                return false;
        }
    }
}

void TRTFReport2::WriteOutput(const QByteArray& Bytes)
{
    // Either way the earlier output stays whole until the new one is on the disk.
    if (FTxtTemplate && FAppendToFile && FileExists(FOutputFile))
        AppendBytesToFile(FOutputFile, Bytes);
    else
        SaveBytesToFile(FOutputFile, Bytes);
}

void TRTFReport2::PrintOutput()
{
    QString OldPrinter;
    // An empty PrinterName leaves the default printer alone.
    const bool ChangePrinter = !PrinterName.isEmpty();
    if (ChangePrinter) {
        try {
            OldPrinter = GetDefaultPrinterName();
            if (!SetDefaultPrinterName(PrinterName, true))
                RaiseReportError(6, PrinterName);
        } catch (const TReportException&) {
            // The report's own error passes through unchanged. Any other failure while reading or
            // setting the default printer becomes the same printer error.
            throw;
        } catch (const Exception&) {
            RaiseReportError(6, PrinterName);
        }
    }
    // The former default printer is put back on every path, including an abort between copies.
    const auto Restore = [&] {
        if (ChangePrinter)
            SetDefaultPrinterName(OldPrinter, true);
    };
    try {
        for (int i = 0; i < PrintCopies; ++i) {
            ProcessMessages();
            CheckAborted();
            ShellPrintFile(FOutputFile);
            QThread::msleep(1000);
        }
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

void TRTFReport2::FormatText(const QString& TextToFormat, TRTFTextFormats FormatTypes, bool WholeWordOnly,
                             const QString& SeekFrom, const QString& SeekTo)
{
    // Action 1 wraps each match in format codes; ReplaceText uses action 2.
    SeekInfo = {1, TextToFormat, QString(), SeekFrom, SeekTo, QString(), QString(), WholeWordOnly};
    // Format codes accumulate, so bold with italic puts "\b \i " before the match and "\b0 \i0 "
    // after it.
    if (FormatTypes & frmBold) {
        SeekInfo.SetFrmStart += QStringLiteral("\\b ");
        SeekInfo.SetFrmStop += QStringLiteral("\\b0 ");
    }
    if (FormatTypes & frmItalic) {
        SeekInfo.SetFrmStart += QStringLiteral("\\i ");
        SeekInfo.SetFrmStop += QStringLiteral("\\i0 ");
    }
    if (FormatTypes & frmUnderline) {
        SeekInfo.SetFrmStart += QStringLiteral("\\ul ");
        SeekInfo.SetFrmStop += QStringLiteral("\\ul0 ");
    }
    ProcessOutsidePictures(RepStr, [this](QString& S) { SeekAndReplace(S); });
}

void TRTFReport2::ReplaceText(const QString& OldText, const QString& NewText, bool WholeWordOnly,
                              const QString& SeekFrom, const QString& SeekTo)
{
    SeekInfo = {2, OldText, QString(), SeekFrom, SeekTo, QString(), QString(), WholeWordOnly};
    QString New = NewText;
    // Replaces the first marker in New with its start word, and the first "\=" with "\nosupersub
    // ". When there is no "\=", the reset goes at the end, so "m\^2" becomes "m\super 2\nosupersub
    // ".
    const auto Mark = [&New](const QString& Marker, const QString& Start) {
        const int P = static_cast<int>(New.indexOf(Marker));
        if (P < 0)
            return;
        New.replace(P, Marker.size(), Start);
        const int E = static_cast<int>(New.indexOf(QStringLiteral("\\=")));
        if (E >= 0)
            New.replace(E, 2, QStringLiteral("\\nosupersub "));
        else
            New += QStringLiteral("\\nosupersub ");
    };
    Mark(QStringLiteral("\\^"), QStringLiteral("\\super "));
    Mark(QStringLiteral("\\_"), QStringLiteral("\\sub "));
    SeekInfo.NewText = New;
    ProcessOutsidePictures(RepStr, [this](QString& S) { SeekAndReplace(S); });
}

void TRTFReport2::SeekAndReplace(QString& S) const
{
    const QString& Old = SeekInfo.OldText;
    if (Old.isEmpty())
        return;
    // A SeekFrom that is not found starts the range at 0. SeekTo is searched from the range start,
    // and when it is missing the range runs to the end of S.
    int RangeStart = SeekInfo.SeekFrom.isEmpty() ? 0 : PosText(SeekInfo.SeekFrom, S);
    if (RangeStart < 0)
        RangeStart = 0;
    int RangeEnd = SeekInfo.SeekTo.isEmpty() ? -1 : PosText(SeekInfo.SeekTo, S, RangeStart);
    if (RangeEnd < 0)
        RangeEnd = static_cast<int>(S.size());
    int P = PosText(Old, S, RangeStart);
    while (P >= 0 && P + Old.size() <= RangeEnd) {
        const int End = P + static_cast<int>(Old.size());
        // With WholeWord, the characters on both sides, skipping value marks, must be delimiters
        // or the ends of S.
        const bool Counts = !SeekInfo.WholeWord || (DelimitsWord(S, P - 1, -1) && DelimitsWord(S, End, 1));
        if (!Counts) {
            P = PosText(Old, S, P + 1);
            continue;
        }
        // Formatting keeps the matched text taken from S and wraps it in the codes; replacing puts
        // NewText in its place.
        const QString New = SeekInfo.Action == 1 ? SeekInfo.SetFrmStart + S.mid(P, Old.size()) + SeekInfo.SetFrmStop
                                                 : SeekInfo.NewText;
        S.replace(P, Old.size(), New);
        // The range end moves by the change in length, so SeekTo keeps its place. The next search
        // starts after the replacement, so a NewText that contains OldText is not replaced again.
        RangeEnd += static_cast<int>(New.size() - Old.size());
        P = PosText(Old, S, P + static_cast<int>(New.size()));
    }
}

QString TRTFReport2::GetFieldTagValue(const QString& FieldTag)
{
    // A tag is a letter A to Z, a dot and a name of at least one character. "B.Price" passes index
    // 1 and "Price" to FieldTagValue, and anything else gives an empty string.
    if (FieldTag.size() < 3 || FieldTag.at(0) < QLatin1Char('A') || FieldTag.at(0) > QLatin1Char('Z')
        || FieldTag.at(1) != QLatin1Char('.'))
        return QString();
    return FieldTagValue(FieldTag.at(0).unicode() - 'A', FieldTag.mid(2), QString()).Text;
}
