/*
 * Places a caption or markup label beside its owner control, draws a required field's caption in
 * bold or with a mark, keeps the settings of a picture field's button bar, and gives a part's
 * speed button a glyph whose background is keyed out. BoundLabelPlace is the one geometry both
 * label kinds use: each UpdatePosition reads the owner's bounds and moves the label there, and the
 * owner calls it after its own bounds or parent change. TDBBoundLabel's setters end in
 * RefreshCaption, which picks the text, sets it and then places the label. TBoundButtons only
 * stores values and calls RefreshEvent so that the owner can rebuild its bar.
 */
#include "controls/vDBComponents_BoundLabel.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"

#include <QToolButton>

// Top positions share the row Above and left ones the column Before, each also moved by the top or
// left margin. Example without margins, control at (10,50) sized 100×21, label 40×13: lpTopLeft
// gives (10,36), lpTopCenter (40,36), lpTopRight (70,36), lpLeftCenter (-33,54).
TPoint BoundLabelPlace(TLabelPos Position, const TRect& Control, TSize Size, const TMargins* Margins)
{
    const int mL = Margins ? Margins->Left() : 0;
    const int mR = Margins ? Margins->Right() : 0;
    const int mT = Margins ? Margins->Top() : 0;
    const int mB = Margins ? Margins->Bottom() : 0;
    const int W = Size.cx;
    const int H = Size.cy;
    const int CW = Control.Width();
    const int CH = Control.Height();
    const int Above = Control.Top - H - 1 - mT;
    const int Before = Control.Left - W - 3 - mL;
    switch (Position) {
    case lpTopLeft: return Point(Control.Left + mL, Above);
    // Centred within the control's width less both side margins.
    case lpTopCenter: return Point(Control.Left + mL + (CW - W - mL - mR) / 2, Above);
    case lpTopRight: return Point(Control.Left + CW - W - mR, Above);
    case lpLeftTop: return Point(Before, Control.Top + mT);
    case lpLeftCenter: return Point(Before, Control.Top + (CH - H) / 2);
    case lpLeftBottom: return Point(Before, Control.Top + CH - H - mB);
    }
    // A value outside the enumeration falls back to the top-left place without margins.
    return Point(Control.Left, Above);
}

// ---- TDBBoundLabel -------------------------------------------------------------------------------------------------

TDBBoundLabel::TDBBoundLabel(TComponent* AOwner)
    : TCustomLabel(AOwner)
{
    SetName(QStringLiteral("SubDBLabel"));
    SetTransparent(true);
    // The label's accelerator then moves the focus to its owner, but only when the owner is a
    // windowed control.
    if (auto* W = dynamic_cast<TWinControl*>(AOwner))
        SetFocusControl(W);
}

void TDBBoundLabel::SetOwnCaption(const QString& Value)
{
    FOwnCaption = Value;
    RefreshCaption(true);
}

void TDBBoundLabel::SetShowRequiredBold(bool Value)
{
    FShowRequiredBold = Value;
    RefreshCaption(true);
}

void TDBBoundLabel::SetShowRequiredMark(bool Value)
{
    FShowRequiredMark = Value;
    RefreshCaption(true);
}

void TDBBoundLabel::SetRequiredMarkColor(TColor Value)
{
    FRequiredMarkColor = Value;
    RefreshCaption(true);
}

void TDBBoundLabel::SetRequiredMarkSpace(int Value)
{
    FRequiredMarkSpace = Value;
    RefreshCaption(true);
}

void TDBBoundLabel::SetFieldCaptionSuffix(const QString& Value)
{
    FFieldCaptionSuffix = Value;
    RefreshCaption(true);
}

void TDBBoundLabel::SetPosition(TLabelPos Value)
{
    FPosition = Value;
    // Only a move: the size stays as it is, while the other setters refit the label to its new
    // text.
    RefreshCaption(false);
}

namespace {

TField* FindBoundField(TDataSource* DataSource, const QString& FieldName)
{
    // A missing source, dataset or field each give nullptr, so the label is then bound to no
    // field.
    TDataSet* DS = DataSource ? DataSource->DataSet() : nullptr;
    return DS ? DS->FindField(FieldName) : nullptr;
}

} // namespace

void TDBBoundLabel::SetField(TDataSource* DataSource, const QString& FieldName)
{
    FField = FindBoundField(DataSource, FieldName);
    RefreshCaption(true);
}

void TDBBoundLabel::SetLabelField(TDataSource* DataSource, const QString& FieldName)
{
    const TField* F = FindBoundField(DataSource, FieldName);
    // An unknown field clears the other label, so the bound field's own label shows again.
    FLabelFieldCaption = F ? F->DisplayLabel() : QString();
    RefreshCaption(true);
}

// The caption is the first non-empty of OwnCaption, the other field's label plus the suffix, and
// the bound field's label plus the suffix; "FieldLabel" appears only while designing. Example: no
// own caption, a field labelled Price and the suffix ":" give "Price:". A label hidden while
// designing gets an empty caption.
void TDBBoundLabel::RefreshCaption(bool RecalcBounds)
{
    const bool Designing = ComponentState() & csDesigning;
    QString S;
    if (Visible() || !Designing) {
        if (!FOwnCaption.isEmpty())
            S = FOwnCaption;
        else if (!FLabelFieldCaption.isEmpty())
            S = FLabelFieldCaption + FFieldCaptionSuffix;
        else if (FField)
            S = FField->DisplayLabel() + FFieldCaptionSuffix;
        else if (Designing)
            S = QStringLiteral("FieldLabel");
    }
    try {
        SetCaption(S);
        UpdatePosition(RecalcBounds);
    } catch (...) {
        // The label is a decoration: its failures must not stop the control.
    }
}

void TDBBoundLabel::ChangeVisible(bool AVisible)
{
    // A label already hidden as its control goes records that too, or it would come back with the control.
    if (!AVisible) {
        FOldVisible = Visible();
        SetVisible(false);
    }
    else if (!Visible())
        SetVisible(FOldVisible);
}

void TDBBoundLabel::UpdatePosition(bool RecalcBounds)
{
    // Only a control owner gives a place. FPlacing stops the AdjustBounds override, which comes
    // back here, from placing again while this call is moving the label.
    const auto* C = dynamic_cast<TControl*>(Owner());
    if (!C || FPlacing)
        return;
    FPlacing = true;
    if (RecalcBounds)
        TCustomLabel::AdjustBounds();
    // Margins count only when the label aligns with them.
    const TPoint P = BoundLabelPlace(FPosition, C->BoundsRect(), {Width(), Height()},
                                     AlignWithMargins() ? Margins() : nullptr);
    SetBounds(P.X, P.Y, Width(), Height());
    FPlacing = false;
}

void TDBBoundLabel::AdjustBounds()
{
    TCustomLabel::AdjustBounds();
    UpdatePosition(false);
}

void TDBBoundLabel::VisibleChanged()
{
    TCustomLabel::VisibleChanged();
    RefreshCaption(false);
}

void TDBBoundLabel::DoDrawText(TRect& R, int Flags)
{
    // A field that is not required draws as usual. For a required one, ShowRequiredBold has the
    // text drawn here in bold instead of by the base, and the mark is drawn or measured on top of
    // that.
    const bool Required = FField && FField->Required();
    if (!Required || !FShowRequiredBold)
        TCustomLabel::DoDrawText(R, Flags);
    if (!Required)
        return;
    // With DT_CALCRECT nothing is painted: the bold text's size, and the mark's width plus
    // RequiredMarkSpace, are written into R.
    const bool Measuring = Flags & DT_CALCRECT;
    TCanvas* C = Canvas();
    TFont Saved;
    // The canvas font is saved and put back at the end, so the bold style and the mark colour do
    // not stay on the canvas.
    Saved.Assign(C->Font());
    C->SetFont(Font());
    C->Font()->SetColor(ShownFontColor());
    if (FShowRequiredBold) {
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
        const QString T = GetLabelText();
        if (Measuring) {
            R.Right = R.Left + C->TextWidth(T);
            R.Bottom = R.Top + C->TextHeight(T);
        }
        else
            C->TextOut(R.Left, R.Top, T);
    }
    if (FShowRequiredMark) {
        // A disabled label draws the mark in its shown font colour instead of the mark colour.
        if (EnabledWithParents())
            C->Font()->SetColor(FRequiredMarkColor);
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
        const QString Mark = QStringLiteral("*");
        const int W = C->TextWidth(Mark);
        if (Measuring)
            R.Right += W + FRequiredMarkSpace;
        else
            C->TextOut(R.Right - W, R.Top, Mark);
    }
    C->SetFont(&Saved);
}

// ---- TBoundLabel ---------------------------------------------------------------------------------------------------

TBoundLabel::TBoundLabel(TComponent* AOwner)
    : TvHTMLLabel(AOwner)
{
}

void TBoundLabel::SetPosition(TLabelPos Value)
{
    FPosition = Value;
    UpdatePosition();
}

void TBoundLabel::UpdatePosition()
{
    // The same guard as TDBBoundLabel's: only a control owner, and no re-entry through
    // AdjustBounds while placing.
    const auto* C = dynamic_cast<TControl*>(Owner());
    if (!C || FPlacing)
        return;
    FPlacing = true;
    const TPoint P = BoundLabelPlace(FPosition, C->BoundsRect(), {Width(), Height()},
                                     AlignWithMargins() ? Margins() : nullptr);
    SetBounds(P.X, P.Y, Width(), Height());
    FPlacing = false;
}

void TBoundLabel::AdjustBounds()
{
    TvHTMLLabel::AdjustBounds();
    // Each refit places the label again, so a longer text keeps its place; a left label, for
    // example, grows towards the left.
    UpdatePosition();
}

// ---- TBoundButtons -------------------------------------------------------------------------------------------------

TBoundButtons::TBoundButtons(TComponent* AOwner)
    : TComponent(AOwner)
{
    SetName(QStringLiteral("SubBoundButtons"));
}

TBoundButtons::~TBoundButtons()
{
    QObject::disconnect(FImageChange);
}

template <class T>
void TBoundButtons::Store(T& Field, const T& Value)
{
    // An unchanged value is neither stored nor reported to RefreshEvent.
    if (Field == Value)
        return;
    Field = Value;
    Refresh();
}

void TBoundButtons::Refresh()
{
    if (RefreshEvent)
        RefreshEvent(this);
}

void TBoundButtons::SetCaptions(const QString& Value)
{
    Store(FCaptions, Value);
}

void TBoundButtons::SetVisible(bool Value)
{
    Store(FVisible, Value);
}

void TBoundButtons::SetFlat(bool Value)
{
    Store(FFlat, Value);
}

void TBoundButtons::SetTransparent(bool Value)
{
    Store(FTransparent, Value);
}

void TBoundButtons::SetPosition(TBtnPos Value)
{
    Store(FPosition, Value);
}

void TBoundButtons::SetShowGlyphs(bool Value)
{
    Store(FShowGlyphs, Value);
}

void TBoundButtons::SetSize(int Value)
{
    if (Value == FSize)
        return;
    FSize = Value;
    // Each control of the bar becomes a Value×Value square at its old place; Size 30, for example,
    // makes every button 30×30.
    if (FButtonBar)
        for (int I = 0; I < FButtonBar->ControlCount(); ++I) {
            TControl* B = FButtonBar->Controls(I);
            B->SetBounds(B->Left(), B->Top(), Value, Value);
        }
    Refresh();
}

void TBoundButtons::SetImages(TCustomImageList* Value)
{
    // The old list's Change connection and free notification go first, so a replaced list no
    // longer triggers a refresh here.
    QObject::disconnect(FImageChange);
    if (FImages)
        FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) {
        // The free notification lets Notification clear the pointer when the list is freed.
        Value->FreeNotification(this);
        FImageChange = QObject::connect(Value, &TCustomImageList::Change, this, [this] { Refresh(); });
    }
    Refresh();
}

void TBoundButtons::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages)
        FImages = nullptr;
}

// ---- TBoundSpeedButton ---------------------------------------------------------------------------------------------

TBoundSpeedButton::TBoundSpeedButton(TComponent* AOwner)
    : TSpeedButton(AOwner)
{
}

void TBoundSpeedButton::SetGlyph(const TBitmap* Glyph)
{
    auto* B = static_cast<QToolButton*>(Widget());
    if (!Glyph || Glyph->Empty()) {
        B->setIcon(QIcon());
        return;
    }
    // The bottom-left pixel gives the key colour, and every pixel of exactly that colour becomes
    // fully transparent in the ARGB32 copy.
    QImage Image = Glyph->ToImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb Key = Image.pixel(0, Image.height() - 1);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixel(X, Y) == Key)
                Image.setPixel(X, Y, qRgba(0, 0, 0, 0));
    B->setIcon(QIcon(QPixmap::fromImage(Image)));
    B->setIconSize(Image.size());
}
