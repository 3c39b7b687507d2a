#pragma once
// TRTFReport2: fills an RTF or text template with data from up to 26 datasets (slots A to Z) and writes the result.
// The template language: scans over datasets, conditional blocks, value tags, calculations and tag functions.

#include "base/VelmoCompGlobalCfg.h"
#include "platform/core/ComponentRef.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/core/Component.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace RTFReport2Types {
Q_NAMESPACE
enum TMemoFormat { mfText, mfRTF, mfAutoDetect, mfRTFLine, mfPlain };
Q_ENUM_NS(TMemoFormat)
enum TTemplateFormat { tfAutoDetect, tfRTF, tfText };
Q_ENUM_NS(TTemplateFormat)
} // namespace RTFReport2Types
using RTFReport2Types::TMemoFormat;
using enum RTFReport2Types::TMemoFormat;
using RTFReport2Types::TTemplateFormat;
using enum RTFReport2Types::TTemplateFormat;
enum TRTFTextFormat { frmBold = 1, frmItalic = 2, frmUnderline = 4 };
using TRTFTextFormats = int;

using TReportProcessEvent = std::function<void(TObject* Sender, int RecNbr, bool& Abort)>;
using TUserCalc = std::function<void(TObject* Sender, QString& CalcStr, bool& Replace)>;
using TUserCalcParams = std::function<void(TObject* Sender, const QString& FuncName, const QVariantList& Params,
                                           QVariant& FuncResult, bool& Replace)>;
using TModifyContent = std::function<void(TObject* Sender, QString& FileContent)>;
using TOnGetTemplateStr = std::function<void(TObject* Sender, QString& TemplateStr)>;

// Makes TRTFReport2 and its events known to the form-description loader.
void RegisterRTFReport2();

struct TConditionBlock;
class TConditionBlocks;
class TPieces;
struct TCompiledBody;
struct TCompiledPlain;
struct TScanPlan;
struct TTagNode;
struct TFieldRef;
struct TCalcCache;
struct TCalcTree;
class TAnsiEncoder;
struct TComparison;
class TReportOutput;

// A piece of a text: [From, To).
struct TTextRange {
    int From = 0, To = 0;
};

// The options of one scan block.
struct TScanInfo {
    QString DS = QStringLiteral("_");
    int DSindex = -1;
    QString WhileCond, SkipCond, Sep;
    bool NewLine = false, NewPar = false, NewCol = false, NewPage = false, NoIfEmpty = false, NoFirst = false;
    int MinRows = 0, MaxRows = 0;
};

// A calculated field as a scan's options define it.
struct TCalcDefinition {
    QString Name, Expression;
};

// One calculated field: aggregates of an expression over the records of a slot, per scan and for the whole run.
struct TCalcField {
    bool Init = false;
    int DSindex = -1;
    QString Name, Expression;
    double Max = 0, GrandMax = 0, Min = 0, GrandMin = 0, Sum = 0, GrandSum = 0;
    int Count = 0, GrandCount = 0;
    bool GrandInit = false;
};

// The pending FormatText or ReplaceText work.
struct TSeekInfo {
    int Action = 0; // 1 format, 2 replace
    QString OldText, NewText, SeekFrom, SeekTo, SetFrmStart, SetFrmStop;
    bool WholeWord = false;
};

// What a tag yields: plain text (escaped when written into RTF) or a ready RTF fragment.
struct TTagValue {
    QString Text;
    bool Rtf = false;
    // A field's or a variable's value, or a text made of them: written in TxtCodePage when that is set.
    bool Data = false;
};

class TRTFReport2 : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString ReportFile READ ReportFile WRITE SetReportFile)
    Q_PROPERTY(QString OutputFile READ OutputFile WRITE SetOutputFile)
    Q_PROPERTY(int DefaultCharset READ DefaultCharset WRITE SetDefaultCharset)
    Q_PROPERTY(TMemoFormat DefaultMemoFormat READ DefaultMemoFormat WRITE SetDefaultMemoFormat)
    Q_PROPERTY(QString DefaultCalcFormat READ DefaultCalcFormat WRITE SetDefaultCalcFormat)
    Q_PROPERTY(QString DefaultNumericFormat READ DefaultNumericFormat WRITE SetDefaultNumericFormat)
    Q_PROPERTY(QString DefaultBooleanFormat READ DefaultBooleanFormat WRITE SetDefaultBooleanFormat)
    Q_PROPERTY(QString DefaultDateFormat READ DefaultDateFormat WRITE SetDefaultDateFormat)
    Q_PROPERTY(QString DefaultTimeFormat READ DefaultTimeFormat WRITE SetDefaultTimeFormat)
    Q_PROPERTY(bool ConvertScientificFormat READ ConvertScientificFormat WRITE SetConvertScientificFormat)
    Q_PROPERTY(QString FieldNotFoundValue READ FieldNotFoundValue WRITE SetFieldNotFoundValue)
    Q_PROPERTY(TActionAfter ActionAfter READ ActionAfter WRITE SetActionAfter)
    Q_PROPERTY(bool ShowMaximized READ ShowMaximized WRITE SetShowMaximized)
    Q_PROPERTY(TTemplateFormat TemplateFormat READ TemplateFormat WRITE SetTemplateFormat)
    Q_PROPERTY(int TxtCodePage READ TxtCodePage WRITE SetTxtCodePage)
    Q_PROPERTY(bool AppendToFile READ AppendToFile WRITE SetAppendToFile)
    Q_PROPERTY(bool ShowSaveErrorDialog READ ShowSaveErrorDialog WRITE SetShowSaveErrorDialog)
    Q_PROPERTY(bool ShowProgressBar READ ShowProgressBar WRITE SetShowProgressBar)

public:
    explicit TRTFReport2(TComponent* AOwner = nullptr);
    ~TRTFReport2() override;
    void Loaded() override;

    // Fills the template from DataSets (the first is slot A) and writes, opens or prints the output.
    void Execute(const std::vector<TDataSet*>& DataSets);
    // The last Execute wrote its output file (it may have ended without: a save the user gave up, an emptied text).
    bool OutputSaved() const { return FOutputSaved; }
    // Meant for an OnModifyBeforeSave handler: both work on the report text outside picture groups.
    void FormatText(const QString& TextToFormat, TRTFTextFormats FormatTypes, bool WholeWordOnly,
                    const QString& SeekFrom, const QString& SeekTo);
    void ReplaceText(const QString& OldText, const QString& NewText, bool WholeWordOnly, const QString& SeekFrom,
                     const QString& SeekTo);
    // "L.Field" of the datasets of the last run, as a value tag without format gives it; empty for other texts.
    QString GetFieldTagValue(const QString& FieldTag);
    // The status window's abort link.
    void AbortReport();

    QString ReportFile() const { return FReportFile; }
    void SetReportFile(const QString& Value) { FReportFile = Value; }
    QString OutputFile() const { return FOutputFile; }
    void SetOutputFile(const QString& Value) { FOutputFile = Value; }
    int DefaultCharset() const { return FDefaultCharset; }
    void SetDefaultCharset(int Value) { FDefaultCharset = Value; }
    TMemoFormat DefaultMemoFormat() const { return FDefaultMemoFormat; }
    void SetDefaultMemoFormat(TMemoFormat Value) { FDefaultMemoFormat = Value; }
    QString DefaultCalcFormat() const { return FDefaultCalcFormat; }
    void SetDefaultCalcFormat(const QString& Value) { FDefaultCalcFormat = Value; }
    QString DefaultNumericFormat() const { return FDefaultNumericFormat; }
    void SetDefaultNumericFormat(const QString& Value) { FDefaultNumericFormat = Value; }
    QString DefaultBooleanFormat() const { return FDefaultBooleanFormat; }
    void SetDefaultBooleanFormat(const QString& Value) { FDefaultBooleanFormat = Value; }
    QString DefaultDateFormat() const { return FDefaultDateFormat; }
    void SetDefaultDateFormat(const QString& Value) { FDefaultDateFormat = Value; }
    QString DefaultTimeFormat() const { return FDefaultTimeFormat; }
    void SetDefaultTimeFormat(const QString& Value) { FDefaultTimeFormat = Value; }
    bool ConvertScientificFormat() const { return FConvertScientificFormat; }
    void SetConvertScientificFormat(bool Value) { FConvertScientificFormat = Value; }
    TStrings* Variables() const { return FVariables.get(); }
    void SetVariables(const TStrings* Value) { FVariables->Assign(Value); }
    QString FieldNotFoundValue() const { return FFieldNotFoundValue; }
    void SetFieldNotFoundValue(const QString& Value) { FFieldNotFoundValue = Value; }
    TStrings* MemoReplaces() const { return FMemoReplaces.get(); }
    void SetMemoReplaces(const TStrings* Value) { FMemoReplaces->Assign(Value); }
    TActionAfter ActionAfter() const { return FActionAfter; }
    void SetActionAfter(TActionAfter Value) { FActionAfter = Value; }
    bool ShowMaximized() const { return FShowMaximized; }
    void SetShowMaximized(bool Value) { FShowMaximized = Value; }
    TTemplateFormat TemplateFormat() const { return FTemplateFormat; }
    void SetTemplateFormat(TTemplateFormat Value) { FTemplateFormat = Value; }
    int TxtCodePage() const { return FTxtCodePage; }
    void SetTxtCodePage(int Value) { FTxtCodePage = Value; }
    bool AppendToFile() const { return FAppendToFile; }
    void SetAppendToFile(bool Value) { FAppendToFile = Value; }
    bool ShowSaveErrorDialog() const { return FShowSaveErrorDialog; }
    void SetShowSaveErrorDialog(bool Value) { FShowSaveErrorDialog = Value; }
    bool ShowProgressBar() const { return FShowProgressBar; }
    void SetShowProgressBar(bool Value) { FShowProgressBar = Value; }
    bool ExtractEOLAfterIf() const { return FExtractEOLAfterIf; }
    void SetExtractEOLAfterIf(bool Value) { FExtractEOLAfterIf = Value; }
    const TStrings* ExtendedInfo() const { return FExtendedInfo.get(); }

    // A text report with TxtCodePage set hands OnModifyBeforeSave each field and variable value between these two
    // marks (Unicode noncharacters, which no text holds): what a handler leaves between them is written in that code
    // page, the rest as the template is; the marks are not written. An RTF report needs none: it holds the values'
    // bytes in that code page as \'hh escapes.
    static constexpr QChar ValueStart {u'\uFDD0'};
    static constexpr QChar ValueEnd {u'\uFDD1'};

    TNotifyEvent OnReadInfo;
    TUserCalc OnUserCalc;
    TUserCalcParams OnUserCalcParams;
    TReportProcessEvent OnReportProcess;
    TModifyContent OnModifyBeforeSave;
    TOnGetTemplateStr OnGetTemplateStr;

private:
    // The run (RTFReport2.cpp).
    void Run();
    QString ReadTemplate();
    void ProcessInfo();
    void ProcessInsertFiles(const QString& Prefix, bool Rtf);
    bool SaveOutput();
    QByteArray EncodeOutput() const;
    // The text of a text report with its values in TxtCodePage, the rest as UTF-8, the marks left out.
    QByteArray EncodeMarkedValues() const;
    void CheckCodePage() const;
    void WriteOutput(const QByteArray& Bytes);
    void PrintOutput();
    void ProcessMessages();
    void CheckAborted();
    // The status window's progress, every tenth record while ShowProgressBar is set.
    void ShowProgress();
    // All three, before each pass over a body. Without a handler, a status window or the event loop's turn, a pass
    // only counts.
    void Pass()
    {
        if (!OnReportProcess && FMessageCalls % 64 != 0 && !Aborted && !FShowProgressBar) {
            ++FMessageCalls;
            return;
        }
        ProcessMessages();
        CheckAborted();
        ShowProgress();
    }
    void SeekAndReplace(QString& S) const;

    // Scanning and blocks (RTFReport2_Scan.cpp). Expansion appends to Out.
    QString ProcessBody(const QString& Text);
    void ProcessBody(const QString& Text, TReportOutput& Out);
    void ProcessBody(TCompiledBody& Body, TReportOutput& Out);
    // A pass over a body whose passes are not kept (yet): its blocks chosen, its pieces and scans found.
    void WalkBody(TCompiledBody& Body, TReportOutput& Out);
    // The plain piece [From, To) of Body; the piece as kept, nullptr when it is not.
    TCompiledPlain* ProcessPlainPiece(TCompiledBody& Body, int From, int To, TReportOutput& Out);
    QString ProcessPlainText(QString Text, bool DataText = false);
    void ProcessPlainText(TCompiledPlain& Plain, TReportOutput& Out);
    void ExpandTags(TCompiledPlain& Plain, TReportOutput& Out);
    // A walk over the tags of a text whose walk is not kept, evaluating each.
    void WalkTags(TCompiledPlain& Plain, TReportOutput& Out);
    // The text of Plain in [From, To).
    void AppendLiteral(const TCompiledPlain& Plain, int From, int To, TReportOutput& Out) const;
    // The tag whose opening delimiter is the first from From, read when first reached; TTagNode::None when none.
    int TagNodeAt(TCompiledPlain& Plain, int From);
    // The scan block at the front of Rest taken off and expanded; its plan as kept, nullptr when it is not.
    TScanPlan* ProcessScanAt(TCompiledBody& Body, TPieces& Rest, TReportOutput& Out);
    // Its calculated fields are defined (again) first.
    void ProcessScan(TScanPlan& Plan, TReportOutput& Out);
    // What a scan writes between two rows.
    QString RowSeparator(const TScanInfo& SI) const;
    // Text: the scan's text between its opening tag and its end marker.
    void SplitScanText(TScanPlan& Plan, QString Text) const;
    // CalcDefinitions: the calculated fields it defines, in order.
    TScanInfo ParseScanHeader(QString& Text, QString& Tag, std::vector<TCalcDefinition>& CalcDefinitions);
    // Text with every conditional block (inline or not) replaced by its chosen part.
    QString ResolveConditions(const QString& Text, bool Inline);
    // The part of Block that its condition chooses, as a range of Text. Conditions, when given, keeps the
    // conditions of Text's blocks read so far.
    TTextRange ChooseBranch(const QString& Text, const TConditionBlocks& Blocks, const TConditionBlock& Block,
                            std::unordered_map<int, QString>* Conditions = nullptr);
    QString LineBreak() const;
    QString PageBreak() const;
    void AppendForOutput(TReportOutput& Out, const TTagValue& Value) const;
    // The converter into TxtCodePage, opened at the first need and again only when TxtCodePage changed; raises when
    // the system has no such code page.
    TAnsiEncoder& TxtEncoder() const;
    // What text from data is escaped in: TxtCodePage, none (Unicode escapes) for code page 0.
    TAnsiEncoder* DataEncoder() const { return static_cast<quint16>(FTxtCodePage) != 0 ? &TxtEncoder() : nullptr; }
    // What a value is written in: TxtCodePage for field and variable values, else none (as the template).
    TAnsiEncoder* ValueEncoder(const TTagValue& Value) const { return Value.Data ? DataEncoder() : nullptr; }
    // A field or variable value in TxtCodePage: in RTF escaped as its bytes, in a text report marked (see ValueStart).
    void AppendInCodePage(TReportOutput& Out, const TTagValue& Value) const;
    // A text report in another code page marks its values in the text it makes.
    bool MarksValues() const { return FTxtTemplate && FTxtCodePage != 0; }
    static QString WithoutValueMarks(QString S);
    // Plain text, escaped in RTF output.
    void AppendTextForOutput(TReportOutput& Out, QStringView Text) const;
    // The same for the text of UTF-8 bytes.
    void AppendUtf8ForOutput(TReportOutput& Out, std::string_view Utf8) const;
    // Whether what is read once may be kept for the run; false when the run's room for it is used up.
    bool TakeCacheRoom(qsizetype Size);

    // Tags, slots and values (RTFReport2_Tags.cpp).
    bool EvaluateTag(const QString& TagText, TTagValue& Value);
    bool EvaluateTag(TTagNode& Node, TTagValue& Value);
    // A field tag's value appended for output.
    void AppendFieldTag(TTagNode& Node, TReportOutput& Out);
    // Takes a field tag apart once, for EvaluateTag.
    void ReadTag(TTagNode& Node) const;
    bool EvaluateTagText(QString T, TTagValue& Value);
    bool EvaluateTagFunction(const QString& T, const QString& Format, TTagValue& Value);
    // Ref, when given, keeps the field found by name for the next call.
    TTagValue FieldTagValue(int Slot, const QString& FieldPart, const QString& Format, TFieldRef* Ref = nullptr);
    TTagValue FieldValue(TField* Field, const QString& Format);
    // The mask a number field's value is shown with: the tag's, the field's display format or the default one.
    const QString& NumberFormat(const TNumericField* Numeric, const QString& Format) const
    {
        if (!Format.isEmpty())
            return Format;
        return Numeric && !Numeric->DisplayFormat().isEmpty() ? Numeric->DisplayFormat() : FDefaultNumericFormat;
    }
    // A number shown with Format, or in its general form when Format is empty.
    TTagValue FormattedNumber(const QString& Format, double Value) const;
    bool GetVariable(const QString& Name, QString& Value);
    QVariant UserCalcArgument(const QString& Arg);
    TTagValue PictureFieldValue(int Slot, TField* Field, const QString& Options);
    QString FormatMemo(const QString& Text, const QString& Format, bool& Rtf);
    bool IsPictureField(TField* Field) const;
    QString ListAllFields() const;
    int ParseDataSetToken(const QString& Token) const;
    int NavigationSlot(const QString& Token) const;
    bool DataSetActive(int Slot) const { return Slot >= 0 && Slot < 26 && DS[Slot] && DS[Slot]->Active(); }
    bool DataSetNotEof(int Slot) const
    {
        if (Slot < 0)
            return true;
        const TDataSet* D = Slot < 26 ? DS[Slot].data() : nullptr;
        return D && D->Active() && !D->Eof();
    }
    enum TMove { mvFirst, mvLast, mvNext, mvPrior };
    // Moves a slot's dataset; whether the slot then stands on a record (DS_eof tells the opposite). Inline: a scan
    // moves for every record, and the move folds to the one asked for.
    bool DataSetMove(int Slot, TMove Move)
    {
        DS_eof[Slot] = true;
        TDataSet* D = Slot >= 0 && Slot < 26 ? DS[Slot].data() : nullptr;
        if (!D || !D->Active())
            return false;
        switch (Move) {
        case mvFirst: D->First(); break;
        case mvLast: D->Last(); break;
        case mvNext: D->Next(); break;
        case mvPrior: D->Prior(); break;
        }
        // After Last the end flag is up on the last record: only an empty dataset has run off.
        DS_eof[Slot] = Move == mvLast ? D->IsEmpty() : (Move == mvPrior ? D->Bof() : D->Eof());
        if (!DS_eof[Slot] && (Move == mvNext || Move == mvPrior)) {
            ++RecNbr;
            if (Slot == 0 && Move == mvNext)
                ++RecNbrDS0;
        }
        return !DS_eof[Slot];
    }
    void DataSetGetBookmark(int Slot);
    void DataSetGotoBookmark(int Slot);
    void FreeBookmarks();
    QString ExpandValue(const QString& Key, const QString& Text, bool DataText);

    // Calculator and calculated fields (RTFReport2_Calc.cpp).
    // The calculated fields of a "calc(...)" option, as their names and expressions.
    static std::vector<TCalcDefinition> ReadCalcDefinitions(int DSindex, const QString& Definitions);
    void DefineCalcFields(int DSindex, const std::vector<TCalcDefinition>& Definitions);
    void UpdateCalcFields(int DSindex);
    void ClearCalcFields();
    double GetAggregate(int Kind, const QString& Name) const;
    double EvaluateNumber(const QString& Expression, bool FieldErrorsAsZero);
    // As EvaluateNumber (field errors raised), but false instead of the calculation error when the expression is a
    // single operand that gives no number.
    bool TryEvaluateNumber(const QString& Expression, double& Value);
    // Text read as a calculation, kept for the run or, when it cannot be kept, in Unkept.
    TCalcTree& CalcTree(const QString& Text, std::unique_ptr<TCalcTree>& Unkept);
    // Ref, when given, is an operand of a read calculation: known not to be a number, and the field it names kept.
    double EvaluateOperand(const QString& S, bool FieldErrorsAsZero, TFieldRef* Ref = nullptr);
    // As EvaluateOperand, but false instead of the calculation error for an operand that gives no number.
    bool TryEvaluateOperand(const QString& S, bool FieldErrorsAsZero, TFieldRef* Ref, double& Value);
    bool TryOperand(const QString& S, bool FieldErrorsAsZero, double& Value, TFieldRef* Ref = nullptr);
    TTagValue FormatCalculation(const QString& Expression, const QString& Format);
    TTagValue ConvertScientific(const QString& S) const;
    bool EvaluateCondition(const QString& Condition);
    bool EvaluateBalancedCondition(const QString& Condition);
    bool EvaluateOrChain(const QString& C);
    // Parts joined by Joiner, decided from the left: the first part that gives Decisive decides. A leading "not "
    // turns everything after it in the chain.
    bool EvaluateChain(const QString& C, const QString& Joiner, bool Decisive, bool (TRTFReport2::*Part)(const QString&));
    bool EvaluateComparison(const QString& Condition);
    // Condition as read: its operator and sides.
    bool EvaluateComparison(const TComparison& Comparison, const QString& Condition);
    bool EvaluateSingleOperand(const QString& S);
    // Depends only on S and the separators of the format settings.
    static bool TryTextToNumber(const QString& S, double& Value);

    friend class TCalcParser;
    friend class TCalcNesting;
    friend class TTagFunctions;
    friend class TPictureOutput;

    // Properties.
    QString FReportFile, FOutputFile;
    int FDefaultCharset = 0;
    TMemoFormat FDefaultMemoFormat = mfAutoDetect;
    QString FDefaultCalcFormat, FDefaultNumericFormat, FDefaultBooleanFormat, FDefaultDateFormat, FDefaultTimeFormat;
    bool FConvertScientificFormat = false;
    std::unique_ptr<TStringList> FVariables;
    QString FFieldNotFoundValue;
    std::unique_ptr<TStringList> FMemoReplaces;
    TActionAfter FActionAfter = aaShow;
    bool FShowMaximized = false;
    TTemplateFormat FTemplateFormat = tfAutoDetect;
    int FTxtCodePage = 0;
    bool FAppendToFile = false;
    bool FShowSaveErrorDialog = false;
    bool FShowProgressBar = false;
    bool FExtractEOLAfterIf = false;
    std::unique_ptr<TStringList> FExtendedInfo;

    // State of the run.
    int PicCount = 0;
    bool FTxtTemplate = false;
    bool Aborted = false;
    bool FOutputSaved = false;
    int RecNbr = 1;
    int RecNbrDS0 = -1;
    int RecCountDS0 = -1;
    std::array<TComponentRef<TDataSet>, 26> DS;
    std::array<bool, 26> DS_eof {};
    std::array<TBookmark, 26> DS_Bookmarks;
    std::vector<std::unique_ptr<TCalcField>> LCalcField;
    TCalcField* cf = nullptr;
    // The report text: the template while it is expanded, then the output unless that was made as bytes.
    QString RepStr;
    // The output made straight as the file's bytes.
    QByteArray FOutputBytes;
    bool FOutputIsBytes = false;
    TSeekInfo SeekInfo;
    QString PrinterName;
    int PrintCopies = 1;
    // Bounds on expansion that can repeat: the values being expanded (a cycle names its tag) and the depth.
    QStringList FExpanding;
    // Characters of template text the run may still keep read (bounds what hostile templates can make it keep).
    qsizetype FCacheRoom = 0;
    // Calculations and conditions read for the run, by their text.
    std::unique_ptr<TCalcCache> FCalcCache;
    // See TxtEncoder.
    mutable std::unique_ptr<TAnsiEncoder> FTxtEncoder;
    // How deep the calculator is nested now.
    int FCalcNesting = 0;
    // The text of the last number a field tag wrote with a format.
    QString FNumberText;
    QElapsedTimer FMessageTimer;
    unsigned FMessageCalls = 0;
};
