#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QWindow>

namespace {

// The parent form of a control: its topmost windowed parent.
TWinControl* TopParent(TControl* C)
{
    TWinControl* P = C->Parent();
    while (P && P->Parent())
        P = P->Parent();
    return P;
}

QString CrLf(QString Text)
{
    return Text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString Lf(QString Text)
{
    return Text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// ---- TLabel

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner)
{
    auto* W = new THookedWidget<QLabel>(this);
    W->setFocusPolicy(Qt::NoFocus);
    W->setTextFormat(Qt::PlainText);
    SetWidget(W);
    SetBounds(0, 0, 65, 17);
    UpdateLabel();
}

void TLabel::SetAlignment(TAlignment V)
{
    FAlignment = V;
    UpdateLabel();
}

void TLabel::SetLayout(TTextLayout V)
{
    FLayout = V;
    UpdateLabel();
}

void TLabel::SetWordWrap(bool V)
{
    FWordWrap = V;
    UpdateLabel();
}

void TLabel::SetAutoSize(bool V)
{
    FAutoSize = V;
    AdjustBounds();
}

void TLabel::SetTransparent(bool V)
{
    FTransparent = V;
    UpdateLabel();
}

void TLabel::SetShowAccelChar(bool V)
{
    FShowAccelChar = V;
    UpdateLabel();
}

void TLabel::TextChanged()
{
    UpdateLabel();
}

void TLabel::FontChanged()
{
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::Loaded()
{
    TControl::Loaded();
    AdjustBounds();
}

void TLabel::UpdateLabel()
{
    auto* L = static_cast<QLabel*>(Widget());
    Qt::Alignment A = FAlignment == taRightJustify ? Qt::AlignRight : FAlignment == taCenter ? Qt::AlignHCenter
                                                                                             : Qt::AlignLeft;
    A |= FLayout == tlCenter ? Qt::AlignVCenter : FLayout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    L->setAlignment(A);
    L->setWordWrap(FWordWrap);
    L->setAutoFillBackground(!FTransparent);
    // "&&" shows one "&"; a single "&" marks the accelerator and is not shown.
    QString T = Text();
    if (FShowAccelChar)
        T.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1),
                                                                                               QLatin1Char('&'));
    L->setText(T);
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || (ComponentState() & csLoading))
        return;
    auto* L = static_cast<QLabel*>(Widget());
    const QSize S = FWordWrap ? QSize(Width(), L->heightForWidth(Width())) : L->sizeHint();
    // A right-aligned label keeps its right edge.
    const int NewLeft = FAlignment == taRightJustify && !FWordWrap ? Left() + Width() - S.width() : Left();
    SetBounds(NewLeft, Top(), S.width(), S.height());
}

// ---- TEdit

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QLineEdit>(this);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    QObject::connect(W, &QLineEdit::textChanged, this, [this] { Guard([this] { Change(); }); });
}

QString TEdit::GetText() const
{
    return static_cast<QLineEdit*>(Widget())->text();
}

void TEdit::TextChanged()
{
    static_cast<QLineEdit*>(Widget())->setText(TControl::GetText());
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

bool TEdit::ReadOnly() const
{
    return static_cast<QLineEdit*>(Widget())->isReadOnly();
}

void TEdit::SetReadOnly(bool V)
{
    static_cast<QLineEdit*>(Widget())->setReadOnly(V);
}

int TEdit::MaxLength() const
{
    const int M = static_cast<QLineEdit*>(Widget())->maxLength();
    return M == 32767 ? 0 : M;
}

void TEdit::SetMaxLength(int V)
{
    static_cast<QLineEdit*>(Widget())->setMaxLength(V <= 0 ? 32767 : V);
}

void TEdit::SetPasswordChar(const QString& V)
{
    FPasswordChar = V;
    const bool Hidden = !V.isEmpty() && V != QLatin1String("#0") && V.at(0) != QChar(0);
    static_cast<QLineEdit*>(Widget())->setEchoMode(Hidden ? QLineEdit::Password : QLineEdit::Normal);
}

int TEdit::SelStart() const
{
    auto* E = static_cast<QLineEdit*>(Widget());
    return E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
}

void TEdit::SetSelStart(int V)
{
    static_cast<QLineEdit*>(Widget())->setCursorPosition(V);
}

int TEdit::SelLength() const
{
    return static_cast<int>(static_cast<QLineEdit*>(Widget())->selectedText().size());
}

void TEdit::SetSelLength(int V)
{
    auto* E = static_cast<QLineEdit*>(Widget());
    E->setSelection(SelStart(), V);
}

void TEdit::SelectAll()
{
    static_cast<QLineEdit*>(Widget())->selectAll();
}

// ---- TMemo

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QPlainTextEdit>(this);
    SetWidget(W);
    HookMouseOf(W->viewport());
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
    SetScrollBars(ssNone);
    QObject::connect(W, &QPlainTextEdit::textChanged, this, [this] { Guard([this] { Change(); }); });
}

QString TMemo::GetText() const
{
    return CrLf(static_cast<QPlainTextEdit*>(Widget())->toPlainText());
}

void TMemo::TextChanged()
{
    static_cast<QPlainTextEdit*>(Widget())->setPlainText(Lf(TControl::GetText()));
}

QStringList TMemo::LinesList() const
{
    QStringList L = static_cast<QPlainTextEdit*>(Widget())->toPlainText().split(QLatin1Char('\n'));
    // A trailing line break adds no empty line.
    if (!L.isEmpty() && L.last().isEmpty())
        L.removeLast();
    return L;
}

void TMemo::SetLinesList(const QStringList& V)
{
    SetText(V.isEmpty() ? QString() : V.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
}

bool TMemo::ReadOnly() const
{
    return static_cast<QPlainTextEdit*>(Widget())->isReadOnly();
}

void TMemo::SetReadOnly(bool V)
{
    static_cast<QPlainTextEdit*>(Widget())->setReadOnly(V);
}

void TMemo::SetWordWrap(bool V)
{
    FWordWrap = V;
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(V ? QPlainTextEdit::WidgetWidth
                                                              : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle V)
{
    FScrollBars = V;
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    E->setVerticalScrollBarPolicy(V == ssVertical || V == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    E->setHorizontalScrollBarPolicy(V == ssHorizontal || V == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAlwaysOff);
}

namespace {

// Positions count a line break as two characters (CR LF), as the class library's memo does.
int ToCrLfPos(const QPlainTextEdit* E, int Pos)
{
    return Pos + static_cast<int>(E->toPlainText().left(Pos).count(QLatin1Char('\n')));
}

int FromCrLfPos(const QPlainTextEdit* E, int Pos)
{
    const QString T = E->toPlainText();
    int Plain = 0;
    for (int Counted = 0; Plain < T.size() && Counted < Pos; ++Plain)
        Counted += T.at(Plain) == QLatin1Char('\n') ? 2 : 1;
    return Plain;
}

} // namespace

int TMemo::SelStart() const
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    return ToCrLfPos(E, E->textCursor().selectionStart());
}

void TMemo::SetSelStart(int V)
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    QTextCursor C = E->textCursor();
    C.setPosition(FromCrLfPos(E, V));
    E->setTextCursor(C);
}

int TMemo::SelLength() const
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    const QTextCursor C = E->textCursor();
    return ToCrLfPos(E, C.selectionEnd()) - ToCrLfPos(E, C.selectionStart());
}

void TMemo::SetSelLength(int V)
{
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    QTextCursor C = E->textCursor();
    const int Start = C.selectionStart();
    C.setPosition(Start);
    C.setPosition(FromCrLfPos(E, ToCrLfPos(E, Start) + V), QTextCursor::KeepAnchor);
    E->setTextCursor(C);
}

void TMemo::SelectAll()
{
    static_cast<QPlainTextEdit*>(Widget())->selectAll();
}

void TMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- TButton

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QPushButton>(this);
    W->setAutoDefault(false);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    QObject::connect(W, &QPushButton::clicked, this, [this] { Guard([this] { Click(); }); });
}

void TButton::TextChanged()
{
    static_cast<QPushButton*>(Widget())->setText(TControl::GetText());
}

void TButton::SetDefault(bool V)
{
    FDefault = V;
    static_cast<QPushButton*>(Widget())->setDefault(V);
}

// A button with a ModalResult closes its modal form with that result.
void TButton::Click()
{
    if (FModalResult != mrNone)
        if (auto* F = qobject_cast<TForm*>(TopParent(this)))
            F->SetModalResult(FModalResult);
    TWinControl::Click();
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QCheckBox>(this);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    QObject::connect(W, &QCheckBox::stateChanged, this, [this] { Guard([this] { Click(); }); });
}

TCheckBoxState TCheckBox::State() const
{
    switch (static_cast<QCheckBox*>(Widget())->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState V)
{
    static_cast<QCheckBox*>(Widget())->setCheckState(V == cbChecked ? Qt::Checked
                                                     : V == cbGrayed ? Qt::PartiallyChecked
                                                                     : Qt::Unchecked);
}

bool TCheckBox::AllowGrayed() const
{
    return static_cast<QCheckBox*>(Widget())->isTristate();
}

void TCheckBox::SetAllowGrayed(bool V)
{
    static_cast<QCheckBox*>(Widget())->setTristate(V);
}

void TCheckBox::TextChanged()
{
    static_cast<QCheckBox*>(Widget())->setText(TControl::GetText());
}

// ---- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QRadioButton>(this);
    SetWidget(W);
    SetBounds(0, 0, 113, 17);
    QObject::connect(W, &QRadioButton::toggled, this, [this](bool On) {
        if (On)
            Guard([this] { Click(); });
    });
}

bool TRadioButton::Checked() const
{
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

void TRadioButton::SetChecked(bool V)
{
    static_cast<QRadioButton*>(Widget())->setChecked(V);
}

void TRadioButton::TextChanged()
{
    static_cast<QRadioButton*>(Widget())->setText(TControl::GetText());
}

// ---- TComboBox

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QComboBox>(this);
    SetWidget(W);
    SetTabStop(true);
    SetStyle(csDropDown);
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    QObject::connect(W, &QComboBox::activated, this, [this] {
        Guard([this] {
            if (OnSelect)
                OnSelect(this);
            Change();
        });
    });
    QObject::connect(W, &QComboBox::editTextChanged, this, [this] {
        if (!FSetting && static_cast<QComboBox*>(Widget())->lineEdit()->hasFocus())
            Guard([this] { Change(); });
    });
}

QStringList TComboBox::Items() const
{
    auto* C = static_cast<QComboBox*>(Widget());
    QStringList L;
    for (int i = 0; i < C->count(); ++i)
        L << C->itemText(i);
    return L;
}

void TComboBox::SetItems(const QStringList& V)
{
    auto* C = static_cast<QComboBox*>(Widget());
    const QString Keep = C->currentText();
    FSetting = true;
    C->clear();
    C->addItems(V);
    C->setCurrentIndex(-1);
    if (FStyle != csDropDownList)
        C->setEditText(Keep);
    FSetting = false;
}

int TComboBox::ItemIndex() const
{
    return static_cast<QComboBox*>(Widget())->currentIndex();
}

void TComboBox::SetItemIndex(int V)
{
    FSetting = true;
    static_cast<QComboBox*>(Widget())->setCurrentIndex(V);
    FSetting = false;
}

void TComboBox::SetStyle(TComboBoxStyle V)
{
    FStyle = V;
    static_cast<QComboBox*>(Widget())->setEditable(V != csDropDownList);
}

int TComboBox::DropDownCount() const
{
    return static_cast<QComboBox*>(Widget())->maxVisibleItems();
}

void TComboBox::SetDropDownCount(int V)
{
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(V);
}

QString TComboBox::GetText() const
{
    return static_cast<QComboBox*>(Widget())->currentText();
}

void TComboBox::TextChanged()
{
    auto* C = static_cast<QComboBox*>(Widget());
    const QString T = TControl::GetText();
    FSetting = true;
    if (FStyle == csDropDownList)
        C->setCurrentIndex(C->findText(T, Qt::MatchFixedString));
    else
        C->setEditText(T);
    FSetting = false;
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- TListBox

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QListWidget>(this);
    SetWidget(W);
    HookMouseOf(W->viewport());
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

QStringList TListBox::Items() const
{
    auto* L = static_cast<QListWidget*>(Widget());
    QStringList Out;
    for (int i = 0; i < L->count(); ++i)
        Out << L->item(i)->text();
    return Out;
}

void TListBox::SetItems(const QStringList& V)
{
    auto* L = static_cast<QListWidget*>(Widget());
    L->clear();
    L->addItems(V);
}

int TListBox::ItemIndex() const
{
    return static_cast<QListWidget*>(Widget())->currentRow();
}

void TListBox::SetItemIndex(int V)
{
    static_cast<QListWidget*>(Widget())->setCurrentRow(V);
}

int TListBox::Count() const
{
    return static_cast<QListWidget*>(Widget())->count();
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QGroupBox>(this);
    SetWidget(W);
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::TextChanged()
{
    static_cast<QGroupBox*>(Widget())->setTitle(TControl::GetText());
}

// The frame and the caption's band are not for the children.
void TGroupBox::AdjustClientRect(TRect& R)
{
    TWinControl::AdjustClientRect(R);
    const int Caption = QFontMetrics(Widget()->font()).height();
    R.Left += 2;
    R.Top += Caption;
    R.Right -= 2;
    R.Bottom -= 2;
}
