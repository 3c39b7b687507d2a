#include "base/vdlg.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vHTMLLabel.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/core/ComponentRef.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A picture of the style's standard icons at the given size. Kept as a PNG picture: a bitmap has no alpha
// channel and would show the icon's see-through corners black.
void AssignStandardIcon(TPicture* Picture, QStyle::StandardPixmap Kind, int Size)
{
    QImage Img = QApplication::style()->standardIcon(Kind).pixmap(Size, Size).toImage();
    // A style may offer the icon only smaller.
    if (Img.width() < Size)
        Img = Img.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    TPngImage Png;
    Png.SetImage(Img);
    Picture->Assign(&Png);
}

void AddStandardIcon(TImageList* List, QStyle::StandardPixmap Kind)
{
    List->AddImage(QApplication::style()->standardIcon(Kind).pixmap(List->Width(), List->Height()).toImage());
}

struct TButtonSetDef {
    int Count;
    TResText Captions[3]; // of the first Count buttons
    TModalResult Results[3];
    int Images[3]; // in ImgDlgBtn; -1 none
    int DefaultButton; // from 1; 0 none
    int CancelButton;
    bool NoCloseBox;
};

const TButtonSetDef& ButtonSetDef(TvDlgButtonSet Set)
{
    // Escape answers No to a Yes/No question: a key that means "leave it" never means Yes.
    static const TButtonSetDef Defs[] = {
        {1, {TResText::ButtonOk}, {mrOk, 0, 0}, {0, -1, -1}, 1, 1, false},
        {2, {TResText::ButtonOk, TResText::ButtonCancel}, {mrOk, mrCancel, 0}, {0, 1, -1}, 1, 2, false},
        {2, {TResText::ButtonYes, TResText::ButtonNo}, {mrYes, mrNo, 0}, {0, 2, -1}, 0, 2, true},
        {3, {TResText::ButtonYes, TResText::ButtonNo, TResText::ButtonCancel}, {mrYes, mrNo, mrCancel}, {0, 2, 1}, 0, 3, false},
        {2, {}, {mrYes, mrNo, 0}, {-1, -1, -1}, 0, 0, true},
        {3, {}, {mrYes, mrNo, mrCancel}, {-1, -1, -1}, 0, 3, false},
    };
    return Defs[Set];
}

QString IconCaption(TvDlgIcon Icon)
{
    switch (Icon) {
    case diInformation: return LoadResString(TResText::Information);
    case diQuestion: return LoadResString(TResText::Question);
    case diWarning: return LoadResString(TResText::Warning);
    case diError: return LoadResString(TResText::Error);
    case diNone: break;
    }
    return {};
}

TControl* IconImage(TvDlgForm& Form, TvDlgIcon Icon)
{
    switch (Icon) {
    case diInformation: return Form.imgI;
    case diQuestion: return Form.imgQ;
    case diWarning: return Form.imgW;
    case diError: return Form.imgE;
    case diNone: break;
    }
    return nullptr;
}

void ApplyDialogFont(TFont* Font)
{
    Font->SetName(VelmoCompConfig.vDBToolCfg.vDlg_DefaultFont);
    Font->SetSize(VelmoCompConfig.vDBToolCfg.vDlg_DefaultSize);
    SetDefaultFontHeight(Font);
}

// A dialog form for one call, owned by the dialog owner and freed at the end of the call unless its owner
// has freed it already.
class TDialogForm {
public:
    explicit TDialogForm(TvDlgForm* Form) : FForm(Form) {}
    TDialogForm(const TDialogForm&) = delete;
    TDialogForm& operator=(const TDialogForm&) = delete;
    ~TDialogForm() { delete FForm.data(); }
    TvDlgForm* get() const { return FForm.data(); }
    TvDlgForm& operator*() const { return *FForm; }
    TvDlgForm* operator->() const { return FForm.data(); }

private:
    TComponentRef<TvDlgForm> FForm;
};

TvDlgForm* NewDialogForm(int ClientWidth, const QString& Caption)
{
    auto* Form = new TvDlgForm(GetDialogOwner());
    Form->SetBorderStyle(bsDialog);
    Form->SetCaption(Caption);
    ApplyDialogFont(Form->Font());
    Form->SetClientWidth(ClientWidth);
    Form->SetClientHeight(ScaleByPPI(600));
    return Form;
}

// The widest client area a dialog may take: the screen's free area, less room for the window's frame.
int MaxClientWidth(const TvDlgForm& Form)
{
    const TRect Area = Screen ? Screen->WorkAreaRect(Form.Widget()) : TRect {};
    return Area.IsEmpty() ? std::numeric_limits<int>::max() / 2 : Area.Width() - ScaleByPPI(24);
}

// The longest beginning of Text (at least one character) whose width Fits.
qsizetype FittingPrefix(const QString& Text, const std::function<bool(const QString&)>& Fits)
{
    qsizetype Low = 1;
    qsizetype High = Text.size();
    while (Low < High) {
        const qsizetype Mid = (Low + High + 1) / 2;
        if (Fits(Text.left(Mid)))
            Low = Mid;
        else
            High = Mid - 1;
    }
    return Low;
}

// A word (a path) as lines of at most MaxWidth: broken after a "/" where the part before fits, else where the line is
// full. One that would take more than MaxLines lines loses its middle to an ellipsis; its end from the last "/" on,
// the file's own name, is kept whole.
QString FitWord(QString Word, const TCanvas& Canvas, int MaxWidth)
{
    constexpr int MaxLines = 6;
    const auto Within = [&Canvas](int Width) { return [&Canvas, Width](const QString& S) { return Canvas.TextWidth(S) <= Width; }; };
    if (Canvas.TextWidth(Word) <= MaxWidth)
        return Word;
    if (Canvas.TextWidth(Word) > MaxLines * MaxWidth) {
        const qsizetype Slash = Word.lastIndexOf(u'/');
        const QString Tail = QStringLiteral("\u2026") + Word.mid(Slash < 0 ? Word.size() - 1 : Slash);
        const int Room = MaxLines * MaxWidth - Canvas.TextWidth(Tail);
        Word = (Room > 0 ? Word.left(FittingPrefix(Word, Within(Room))) : Word.left(1)) + Tail;
    }
    QStringList Lines;
    while (Canvas.TextWidth(Word) > MaxWidth) {
        const qsizetype Fit = FittingPrefix(Word, Within(MaxWidth));
        const qsizetype Slash = Word.left(Fit).lastIndexOf(u'/');
        const qsizetype Cut = Slash > 0 && Slash + 1 < Fit ? Slash + 1 : Fit;
        Lines << Word.left(Cut);
        Word = Word.mid(Cut);
    }
    Lines << Word;
    return Lines.join(u'\n');
}

// Text from outside as a box no wider than the screen shows it: each word within MaxWidth (FitWord).
QString FitWords(const QString& Text, const TCanvas& Canvas, int MaxWidth)
{
    QString Result;
    qsizetype Start = 0;
    for (qsizetype I = 0; I <= Text.size(); ++I) {
        if (I < Text.size() && Text[I] != u' ' && Text[I] != u'\r' && Text[I] != u'\n')
            continue;
        Result += FitWord(Text.mid(Start, I - Start), Canvas, MaxWidth);
        if (I < Text.size())
            Result += Text[I];
        Start = I + 1;
    }
    return Result;
}

// One line of a dialog: a word-wrapping markup label at (X, Y) across the rest of the client width, or a
// label that shows its text exactly as given, its words no wider than the screen allows. Returns it placed and sized.
TvHTMLLabel* NewLineLabel(TvDlgForm& Form, int X, int Y, bool WordWrap, const QString& Text, bool Plain,
                          bool Bold = false)
{
    auto* L = new TvHTMLLabel(&Form);
    L->SetParent(&Form);
    if (Bold)
        L->Font()->SetStyle(fsBold);
    L->SetWordWrap(WordWrap);
    const int Width = Form.ClientWidth() - X - 10;
    L->SetBounds(X, Y, Width, L->Height());
    L->SetCaptionSimpleText(Plain);
    L->Canvas()->SetFont(L->Font());
    L->SetCaption(Plain ? FitWords(Text, *L->Canvas(), MaxClientWidth(Form) - X - 10)
                        : ApplyLinePrefixes(L->Font(), false, Text));
    // Sizing to the caption keeps the height and a longer line's width; the line keeps the whole row, so its
    // alignment and clicks on its free space are the row's.
    L->SetWidth(std::max(L->Width(), Width));
    L->OnAnchorClick = VelmoCompConfig.vDBToolCfg.vDlg_AnchorClick;
    return L;
}

// Widens the form to the label, as far as the screen allows; a label still wider is cut to its row, and one that
// wraps is laid out again across it, so that the lines it broke while the form was narrower join again.
void FitLabel(TvDlgForm& Form, TvHTMLLabel* L, int X)
{
    if (L->Width() <= Form.ClientWidth() - X - 10)
        return;
    Form.SetClientWidth(std::min(MaxClientWidth(Form), X + 10 + L->Width()));
    const int Row = Form.ClientWidth() - X - 10;
    if (!L->WordWrap()) {
        L->SetWidth(std::min(L->Width(), Row));
        return;
    }
    L->SetWidth(Row);
    L->SetWordWrap(true); // measures the text again at the row's width
    L->SetWidth(std::max(L->Width(), Row));
}

void SetButtonImage(TvDlgForm& Form, TButton* B, int Index)
{
    B->SetImages(Form.ImgDlgBtn);
    B->SetImageIndex(Index);
    B->ImageMargins()->SetLeft(4);
}

TModalResult RunDialog(TForm& Form)
{
    const TCursor Previous = SetDefaultCursor();
    TModalResult Result = mrCancel;
    try {
        Result = Form.ShowModal();
    } catch (...) {
        SetScreenCursor(Previous);
        throw;
    }
    SetScreenCursor(Previous);
    return Result;
}

QString MessageOf(const std::exception& E)
{
    if (const auto* Own = dynamic_cast<const Exception*>(&E))
        return Own->Message();
    return QString::fromUtf8(E.what());
}

} // namespace

// ---- TvDlgForm

TvDlgForm::TvDlgForm(TComponent* AOwner)
    : TForm(AOwner)
{
    SetKeyPreview(true);
    TFormBindings B;
    B.Field(QStringLiteral("imgI"), imgI);
    B.Field(QStringLiteral("imgW"), imgW);
    B.Field(QStringLiteral("imgQ"), imgQ);
    B.Field(QStringLiteral("imgE"), imgE);
    B.Field(QStringLiteral("ImgDlgBtn"), ImgDlgBtn);
    ReadFormDescription(this, QStringLiteral(":/forms/vdlg.form"), B);
    // The pictures are the desktop style's own.
    AssignStandardIcon(imgI->Picture(), QStyle::SP_MessageBoxInformation, imgI->Width());
    AssignStandardIcon(imgW->Picture(), QStyle::SP_MessageBoxWarning, imgW->Width());
    AssignStandardIcon(imgQ->Picture(), QStyle::SP_MessageBoxQuestion, imgQ->Width());
    AssignStandardIcon(imgE->Picture(), QStyle::SP_MessageBoxCritical, imgE->Width());
    AddStandardIcon(ImgDlgBtn, QStyle::SP_DialogOkButton);
    AddStandardIcon(ImgDlgBtn, QStyle::SP_DialogCancelButton);
    AddStandardIcon(ImgDlgBtn, QStyle::SP_DialogNoButton);
    // The focus is drawn from the start, not only once a key moved it: a box is answered by the keys as often as
    // by the mouse. The desktop forgets that whenever the focus is set by the program, so it is said again.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
        if (Now && Widget()->isAncestorOf(Now))
            Widget()->setAttribute(Qt::WA_KeyboardFocusChange);
    });
}

TMsgDlgType TvDlgForm::MessageType() const
{
    switch (Icon) {
    case diInformation: return mtInformation;
    case diQuestion: return mtConfirmation;
    case diWarning: return mtWarning;
    case diError: return mtError;
    case diNone: break;
    }
    return mtCustom;
}

void TvDlgForm::KeyDown(Word& Key, TShiftState Shift)
{
    if ((Key == VK_ESCAPE || Key == VK_RETURN) && Shift == TShiftState()) {
        const QList<TButton*> Buttons = findChildren<TButton*>();
        // Escape answers by the cancel button; Enter presses the focused button, else the default one.
        auto Target = std::find_if(Buttons.begin(), Buttons.end(),
                                   [Key](TButton* B) { return Key == VK_ESCAPE ? B->Cancel() : B->Focused(); });
        if (Target == Buttons.end() && Key == VK_RETURN)
            Target = std::find_if(Buttons.begin(), Buttons.end(), [](TButton* B) { return B->Default(); });
        if (Target != Buttons.end()) {
            Key = 0;
            (*Target)->Click();
            return;
        }
    }
    TForm::KeyDown(Key, Shift);
}

// ---- topics

namespace {

struct TTopics {
    std::vector<QString> Stack;
    QString Failed;
};

TTopics& Topics()
{
    static TTopics T;
    return T;
}

} // namespace

TvDlgTopic::TvDlgTopic(QString Topic) : FUncaught(std::uncaught_exceptions())
{
    TTopics& T = Topics();
    if (T.Stack.empty())
        T.Failed.clear();
    T.Stack.push_back(std::move(Topic));
}

TvDlgTopic::~TvDlgTopic()
{
    TTopics& T = Topics();
    // The innermost scope a failure leaves names it.
    if (std::uncaught_exceptions() > FUncaught && T.Failed.isEmpty())
        T.Failed = T.Stack.back();
    T.Stack.pop_back();
}

QString TvDlgTopic::Current()
{
    const TTopics& T = Topics();
    return T.Stack.empty() ? QString() : T.Stack.back();
}

QString TvDlgTopic::TakeFailed()
{
    return std::exchange(Topics().Failed, QString());
}

QVariant PlainLine(const QString& Text, bool Bold)
{
    return QVariant::fromValue(TvDlgPlainLine {Text, Bold});
}

QString ApplyLinePrefixes(TFont* Font, bool Skip, const QString& Text)
{
    QString S = Skip ? Text.mid(2) : Text;
    while (!S.isEmpty() && S.at(0) == u'^') {
        TFontStyles Style = Font->Style();
        switch (S.length() > 1 ? S.at(1).unicode() : 0) {
        case u'B': Font->SetStyle(Style | fsBold); break;
        case u'I': Font->SetStyle(Style | fsItalic); break;
        case u'U': Font->SetStyle(Style | fsUnderline); break;
        case u'L': Font->SetSize(Font->Size() + 2); break;
        case u'X': Font->SetSize(Font->Size() + 4); break;
        default: break;
        }
        S.remove(0, 2);
    }
    return S.trimmed();
}

TModalResult MessageDlgEx(TvDlgIcon Icon, TvDlgButtonSet Buttons, const QVariantList& Lines, bool WordWrap,
                          int DefaultButton)
{
    const QString Topic = TvDlgTopic::Current();
    TDialogForm Form(NewDialogForm(ScaleByPPI(400), Topic.isEmpty() ? IconCaption(Icon) : Topic));
    const TButtonSetDef& Def = ButtonSetDef(Buttons);
    const bool Custom = Buttons == btnCustom2 || Buttons == btnCustom3;
    std::vector<TButton*> Btns;
    for (int i = 0; i < Def.Count; ++i) {
        auto* B = new TButton(Form.get());
        B->SetParent(Form.get());
        if (!Custom)
            B->SetCaption(LoadResString(Def.Captions[i]));
        SetButtonImage(*Form, B, Def.Images[i]);
        B->SetWordWrap(true);
        Btns.push_back(B);
    }

    int X = 10;
    int Y = 10;
    Form->Icon = Icon;
    if (TControl* Img = IconImage(*Form, Icon)) {
        Img->SetLeft(10);
        Img->SetTop(10);
        Img->SetVisible(true);
        X = 10 + Img->Width() + 10;
        Y = 18;
    }
    for (const QVariant& Item : Lines) {
        if (Item.metaType() == QMetaType::fromType<TvDlgPlainLine>()) {
            const auto Plain = Item.value<TvDlgPlainLine>();
            auto* L = NewLineLabel(*Form, X, Y, WordWrap, Plain.Text, true, Plain.Bold);
            FitLabel(*Form, L, X);
            Y += L->Height() + 10;
            continue;
        }
        if (Item.typeId() == QMetaType::Int) {
            Form->HelpContext = Item.toInt();
            continue;
        }
        if (Item.typeId() != QMetaType::QString)
            continue;
        const QString S = Item.toString();
        const QString Head = S.left(2);
        if (Head == QLatin1String("^C")) {
            Form->SetCaption(S.mid(2).trimmed());
        } else if (Head.length() == 2 && Head.at(0) == u'@' && Head.at(1) >= u'1' && Head.at(1) <= u'3') {
            const int Index = Head.at(1).unicode() - u'1';
            if (Index < Def.Count)
                Btns[Index]->SetCaption(ApplyLinePrefixes(Btns[Index]->Font(), true, S));
        } else {
            auto* L = NewLineLabel(*Form, X, Y, WordWrap, S, false);
            FitLabel(*Form, L, X);
            Y += L->Height() + 10;
        }
    }
    Y = std::max(Y + 10, ScaleByPPI(60));

    const int N = Def.Count;
    const int BtnWidth = Custom ? (Form->ClientWidth() - 50) / N : 100;
    int BtnHeight = 38;
    const int Default = DefaultButton >= 1 && DefaultButton <= N ? DefaultButton : Def.DefaultButton;
    for (int i = 1; i <= N; ++i) {
        TButton* B = Btns[i - 1];
        const int BX = ((Form->ClientWidth() - 20 - N * BtnWidth) / (N + 1)) * i + 10 + (i - 1) * BtnWidth;
        B->SetBounds(BX, Y, BtnWidth, BtnHeight);
        B->SetModalResult(Def.Results[i - 1]);
        B->SetDefault(Default == i);
        B->SetCancel(Def.CancelButton == i);
    }
    // Enter presses the focused button: the user sees which one before pressing it.
    Form->SetActiveControl(Btns[static_cast<size_t>(std::max(Default, 1) - 1)]);
    Y += BtnHeight + 10;
    if (Def.NoCloseBox)
        Form->SetBorderIcons({});
    Form->SetClientHeight(Y);
    return RunDialog(*Form);
}

TModalResult ShowInfo(const QString& Msg, bool WordWrap)
{
    return MessageDlgEx(diInformation, btnOk, {Msg}, WordWrap);
}

TModalResult ShowWarning(const QString& Msg, bool WordWrap)
{
    return MessageDlgEx(diWarning, btnOk, {Msg}, WordWrap);
}

TModalResult ShowError(const QString& Msg, bool WordWrap)
{
    return MessageDlgEx(diError, btnOk, {Msg}, WordWrap);
}

TModalResult AskYesNo(const QString& Msg, bool WordWrap)
{
    return MessageDlgEx(diQuestion, btnYesNo, {Msg}, WordWrap);
}

TModalResult AskYesNoTitled(const QString& Title, const QString& Msg, bool WordWrap)
{
    return MessageDlgEx(diQuestion, btnYesNo, {QStringLiteral("^B") + Title, Msg}, WordWrap);
}

TModalResult ShowErrorTitled(const QString& Title, const QString& Msg, bool WordWrap)
{
    return MessageDlgEx(diError, btnOk, {QStringLiteral("^B") + Title, Msg}, WordWrap);
}

// ---- input dialogs

bool InputDialog(const QString& Caption, const QString& Prompt, QString& Value, int Width, QChar PasswordChar,
                 const TStrings* Items, bool PickFromList)
{
    TDialogForm Form(NewDialogForm(ScaleByPPI(Width), Caption));
    int Y = 10;
    auto* L = NewLineLabel(*Form, 10, Y, true, Prompt, false);
    FitLabel(*Form, L, 10);
    Y += L->Height() + 10;

    TWinControl* Input = nullptr;
    TComboBox* Combo = nullptr;
    if (Items) {
        Combo = new TComboBox(Form.get());
        Combo->SetParent(Form.get());
        Combo->SetStyle(PickFromList ? csDropDownList : csDropDown);
        Combo->SetDropDownCount(12);
        Combo->Items()->Assign(Items);
        if (PickFromList) {
            Combo->SetItemIndex(Items->IndexOf(Value));
        } else {
            Combo->SetText(Value);
        }
        Input = Combo;
    } else {
        auto* Edit = new TEdit(Form.get());
        Edit->SetParent(Form.get());
        if (!PasswordChar.isNull())
            Edit->SetPasswordChar(QString(PasswordChar));
        Edit->SetText(Value);
        Edit->SelectAll();
        Input = Edit;
    }
    Input->SetBounds(10, Y, Form->ClientWidth() - 20, Input->Height());
    Form->SetActiveControl(Input);
    Y += Input->Height() + 10;

    auto* Ok = new TButton(Form.get());
    Ok->SetParent(Form.get());
    Ok->SetCaption(LoadResString(TResText::ButtonOk));
    Ok->SetBounds(10, Y, 100, 38);
    SetButtonImage(*Form, Ok, 0);
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    auto* Cancel = new TButton(Form.get());
    Cancel->SetParent(Form.get());
    Cancel->SetCaption(LoadResString(TResText::ButtonCancel));
    Cancel->SetBounds(Ok->Left() + Ok->Width() + 20, Y, 100, 38);
    SetButtonImage(*Form, Cancel, 1);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    Form->SetClientHeight(Y + Ok->Height() + 10);

    if (RunDialog(*Form) != mrOk)
        return false;
    Value = Input->Text();
    return true;
}

bool InputQueryEx(const QString& Caption, const QString& Prompt, QString& Value, int Width, QChar PasswordChar)
{
    return InputDialog(Caption, Prompt, Value, Width, PasswordChar, nullptr, false);
}

bool InputString(const QString& Caption, const QString& Prompt, QString& Value)
{
    return InputQueryEx(Caption, Prompt, Value, 350, QChar());
}

bool InputPassword(const QString& Prompt, QString& Value)
{
    return InputQueryEx(LoadResString(TResText::Input), Prompt, Value, 240, u'*');
}

bool InputInteger(const QString& Caption, const QString& Prompt, int& Value)
{
    for (;;) {
        QString Text = QString::number(Value);
        if (!InputQueryEx(Caption, Prompt, Text, 240, QChar()))
            return false;
        bool Ok = false;
        const int V = Text.trimmed().toInt(&Ok);
        if (Ok) {
            Value = V;
            return true;
        }
        const TvDlgTopic Topic(Caption);
        ShowErrorTitled(LoadResString(TResText::ErrorInInputParameters), LoadResString(TResText::BadNumberFormat), true);
    }
}

// ---- status window

namespace {

// Holds back keyboard and mouse input for every window but the status window's abort link while the status
// window pumps messages, so that no second command starts inside the caller's work.
class TStatusInputGuard : public QObject {
public:
    explicit TStatusInputGuard(QWidget* Allowed) : FAllowed(Allowed) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        auto* W = qobject_cast<QWidget*>(Watched);
        if (!W)
            return false;
        return !(FAllowed && FAllowed->isVisible() && (W == FAllowed || FAllowed->isAncestorOf(W)));
    }

private:
    QPointer<QWidget> FAllowed;
};

struct TStatusWindow {
    std::unique_ptr<TForm> Form;
    TvHTMLLabel* Label = nullptr;
    TProgressBar* Bar = nullptr;
    TvURLLabel* AbortLink = nullptr;
    TNotifyEvent OnAbort;
};

TStatusWindow& Status()
{
    static TStatusWindow S;
    return S;
}

void CreateStatusWindow()
{
    TStatusWindow& S = Status();
    // Owned by nobody: the window outlives the form that was active when it appeared, and is freed only by
    // the empty text.
    S.Form = std::make_unique<TForm>();
    TForm* F = S.Form.get();
    F->SetBorderIcons({});
    F->SetBorderStyle(bsToolWindow);
    F->SetPosition(poMainFormCenter);
    F->SetCaption(LoadResString(TResText::Information));
    ApplyDialogFont(F->Font());
    F->SetClientHeight(ScaleByPPI(120));
    F->SetClientWidth(ScaleByPPI(300));
    auto* Panel = new TPanel(F);
    Panel->SetParent(F);
    Panel->SetAlign(alClient);
    Panel->SetBevelWidth(2);
    S.Label = new TvHTMLLabel(F);
    S.Label->SetParent(Panel);
    S.Label->SetAutoSize(false);
    S.Label->SetWordWrap(true);
    S.Label->SetAlignment(taCenter);
    S.Label->SetLayout(tlCenter);
    S.Label->SetAlign(alClient);
    S.Bar = new TProgressBar(F);
    S.Bar->SetParent(Panel);
    S.Bar->SetAlign(alBottom);
    S.Bar->SetAlignWithMargins(true);
    S.Bar->SetVisible(false);
    S.AbortLink = new TvURLLabel(F);
    S.AbortLink->SetParent(Panel);
    S.AbortLink->SetCaption(LoadResString(TResText::Abort));
    S.AbortLink->SetVisible(false);
    S.AbortLink->OnClick = [](TObject* Sender) {
        if (Status().OnAbort)
            Status().OnAbort(Sender);
    };
}

void PlaceOver(TForm* F, TControl* Owner)
{
    TPoint Corner;
    if (auto* OwnerForm = qobject_cast<TForm*>(Owner))
        Corner = TPoint {OwnerForm->Left(), OwnerForm->Top()};
    else
        Corner = Owner->ClientToScreen(TPoint {0, 0});
    F->SetPosition(poDesigned);
    F->SetLeft(Corner.X + (Owner->Width() - F->Width()) / 2);
    F->SetTop(Corner.Y + (Owner->Height() - F->Height()) / 2);
}

} // namespace

TForm* StatusForm()
{
    return Status().Form.get();
}

void ShowStatusProgress(const QString& Text, TControl* Owner, int Percent, TNotifyEvent OnAbort)
{
    TStatusWindow& S = Status();
    if (Text.isEmpty()) {
        SetDefaultCursor();
        if (S.Form) {
            S.Form->SetVisible(false);
            S.Form.reset();
            S = TStatusWindow {};
        }
        return;
    }
    if (!S.Form)
        CreateStatusWindow();
    TForm* F = S.Form.get();
    if (Owner)
        PlaceOver(F, Owner);
    // The status text comes from the caller's work (file names among it): shown as text.
    S.Label->SetCaptionSimpleText(true);
    S.Label->SetCaption(Text);
    if (Percent >= 0)
        S.Bar->SetPosition(std::min(Percent, 100));
    S.OnAbort = OnAbort;
    F->SetVisible(true);
    S.Bar->SetVisible(Percent >= 0 || OnAbort);
    if (OnAbort) {
        S.Bar->Margins()->SetRight(S.AbortLink->Width() + 16);
        S.AbortLink->SetLeft(S.Bar->Left() + S.Bar->Width() + 8);
        S.AbortLink->SetTop(S.Bar->Top() + (S.Bar->Height() - S.AbortLink->Height()) / 2);
        SetDefaultCursor();
    } else {
        SetHourGlass();
    }
    S.Bar->SetVisible(Percent >= 0);
    S.AbortLink->SetVisible(static_cast<bool>(OnAbort));
    if (F->Widget())
        F->Widget()->repaint();
    TStatusInputGuard Guard(S.AbortLink->Widget());
    qApp->installEventFilter(&Guard);
    try {
        Application->ProcessMessages();
    } catch (...) {
        qApp->removeEventFilter(&Guard);
        throw;
    }
    qApp->removeEventFilter(&Guard);
}

void ShowStatus(const QString& Text, TControl* Owner)
{
    ShowStatusProgress(Text, Owner, -1, nullptr);
}

void ShowStatusAbortable(const QString& Text, TControl* Owner, TNotifyEvent OnAbort)
{
    ShowStatusProgress(Text, Owner, -1, std::move(OnAbort));
}

// ---- exceptions

namespace {

// The error box of ShowError and ShowErrorTitled, its lines shown exactly as given.
void ShowPlainError(const QString& Title, const QString& Msg)
{
    QVariantList Lines;
    if (!Title.isEmpty())
        Lines << PlainLine(Title, true);
    Lines << PlainLine(Msg);
    MessageDlgEx(diError, btnOk, Lines, true);
}

QString AsSentence(const QString& Line)
{
    QString S = Line.trimmed();
    if (S.isEmpty())
        return Line;
    // A first word of plain letters ("database is locked") starts a sentence; a name ("update_v.info") stays.
    const qsizetype WordEnd = S.indexOf(u' ');
    const QString Word = S.left(WordEnd < 0 ? S.size() : WordEnd);
    if (S.at(0).isLower() && std::all_of(Word.begin(), Word.end(), [](QChar C) { return C.isLetter(); }))
        S[0] = S.at(0).toUpper();
    if (!QStringLiteral(".?!:").contains(S.back()))
        S += u'.';
    return S;
}

} // namespace

QString AsSentences(const QString& Text)
{
    QString Result;
    qsizetype Start = 0;
    for (;;) {
        qsizetype End = Start;
        while (End < Text.size() && Text.at(End) != u'\r' && Text.at(End) != u'\n')
            ++End;
        Result += AsSentence(Text.mid(Start, End - Start));
        // The line break as it stands.
        qsizetype Next = End;
        if (Next < Text.size() && Text.at(Next) == u'\r')
            ++Next;
        if (Next < Text.size() && Text.at(Next) == u'\n')
            ++Next;
        if (Next == End)
            return Result;
        Result += Text.mid(End, Next - End);
        Start = Next;
    }
}

TModalResult MessageAbout(const QString& Topic, TvDlgIcon Icon, TvDlgButtonSet Buttons, const QStringList& Lines,
                          int DefaultButton)
{
    std::optional<TvDlgTopic> About;
    if (!Topic.isEmpty())
        About.emplace(Topic);
    QVariantList Items;
    for (const QString& Line : Lines)
        Items << PlainLine(AsSentences(Line));
    return MessageDlgEx(Icon, Buttons, Items, true, DefaultButton);
}

void ShowExceptionDlg(const QString& Title, const std::exception& E, bool TerminateApp)
{
    if (QCoreApplication::closingDown() || (Application && Application->Terminated()))
        return;
    ShowExceptionDlg(Title, E, QString());
    if (TerminateApp && Application)
        Application->Terminate();
}

void ShowExceptionDlg(const QString& Title, const std::exception& E, const QString& Afterword)
{
    if (QCoreApplication::closingDown() || (Application && Application->Terminated()))
        return;
    QApplication::beep();
    // The failure's own text (paths, database names, driver messages) comes from outside the program: it is
    // shown as text, never read as markup; so is the title, which callers build from names too.
    QString Text = LoadResString(TResText::ErrorDescription) + u'\r' + AsSentences(MessageOf(E));
    if (!Afterword.isEmpty())
        Text += u'\r' + Afterword;
    ShowPlainError(Title, Text);
}
