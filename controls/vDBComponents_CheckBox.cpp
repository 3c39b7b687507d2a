/*
 * Keeps a data-aware check box in step with its dataset. A second data link calls UpdateState when
 * the dataset opens, closes or changes its editing state; that refreshes the caption from the
 * field, repaints and applies the field's visibility. The paint event greys the caption while the
 * field cannot be changed. With UpdateAfterClick, a click writes the field once the queued events
 * are done.
 */
#include "controls/vDBComponents_CheckBox.h"

#include "base/VelmoCompGlobalCfg.h"
#include "platform/vcl/FormLoader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMetaObject>
#include <QWidget>

TvDBCheckBox::TvDBCheckBox(TComponent* AOwner)
    : TDBCheckBox(AOwner)
{
    // Only active and editing changes reach UpdateState; a change of the dataset's data does not.
    FStateLink = std::make_unique<TvDataLink>([this](TObject* Sender) { UpdateState(Sender); },
                                              [this](TObject* Sender) { UpdateState(Sender); }, nullptr);
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvDBCheckBox::~TvDBCheckBox()
{
    // The link goes first, while the box its handlers call is still whole.
    FStateLink.reset();
}

void TvDBCheckBox::Loaded()
{
    TDBCheckBox::Loaded();
    // Binding again after loading gives the state link the loaded source and runs UpdateState and
    // the caption once.
    SetDataSource(DataSource());
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

void TvDBCheckBox::SetDataSource(TDataSource* DS)
{
    TDBCheckBox::SetDataSource(DS);
    FStateLink->SetDataSource(DS);
    UpdateState(nullptr);
    RefreshFieldCaption();
}

void TvDBCheckBox::SetDataField(const QString& Value)
{
    TDBCheckBox::SetDataField(Value);
    RefreshFieldCaption();
    RenameByDefaultPrefix(this, FDefaultPrefix, Value);
}

void TvDBCheckBox::SetDefaultPrefix(const QString& Value)
{
    FDefaultPrefix = Value;
    RenameByDefaultPrefix(this, FDefaultPrefix, DataField());
}

void TvDBCheckBox::SetShowFieldCaption(bool Value)
{
    FShowFieldCaption = Value;
    RefreshFieldCaption();
}

void TvDBCheckBox::UpdateState(TObject* Sender)
{
    (void)Sender;
    if (ComponentState() & csDesigning)
        return;
    RefreshFieldCaption();
    Invalidate();
    SetVisibilityFromField(this, DataSource(), DataField());
}

void TvDBCheckBox::RefreshFieldCaption()
{
    if (!FShowFieldCaption)
        return;
    const TField* F = nullptr;
    // A failing lookup counts as no field, so the caption becomes "FieldLabel".
    try {
        TDataSet* DS = DataSource() ? DataSource()->DataSet() : nullptr;
        F = DS ? DS->FindField(DataField()) : nullptr;
    } catch (...) {
        F = nullptr;
    }
    if (!F) {
        SetCaption(QStringLiteral("FieldLabel"));
        return;
    }
    // An unchanged caption leaves the width alone.
    if (Caption() == F->DisplayLabel())
        return;
    SetCaption(F->DisplayLabel());
    // Measured in the box's own font, so that a larger font does not cut the caption off.
    const int W = QFontMetrics(Widget()->font()).horizontalAdvance(Caption());
    // The box only grows: a caption 90 pixels wide in a box 100 wide makes the box 110 wide.
    if (W + 20 > Width())
        SetWidth(W + 20);
}

bool TvDBCheckBox::LooksReadOnly() const
{
    // A disabled box is already drawn greyed, so only an enabled box can look read-only.
    if (!Enabled() || !FShowDisabledIfReadOnly)
        return false;
    return ReadOnly() || (Field() && !Field()->CanModify());
}

bool TvDBCheckBox::WidgetEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Paint) {
        // The caption in the grey of disabled text while the box stays enabled and takes the focus.
        QWidget* W = Widget();
        const QColor Text = ColorToQColor(LooksReadOnly() ? clGrayText : Font()->Color());
        // The palette is set only when the colour differs, so that each paint does not reset it
        // again.
        if (W->palette().color(QPalette::Active, QPalette::WindowText) != Text) {
            QPalette Pal = W->palette();
            Pal.setColor(QPalette::Active, QPalette::WindowText, Text);
            Pal.setColor(QPalette::Inactive, QPalette::WindowText, Text);
            W->setPalette(Pal);
        }
    }
    return TDBCheckBox::WidgetEvent(Event);
}

void TvDBCheckBox::Click()
{
    TDBCheckBox::Click();
    Invalidate();
    if (!FUpdateAfterClick)
        return;
    // As if the focus had left once the events queued before are done; nothing when the box is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { Guard([this] { DataLink()->UpdateRecord(); }); }, Qt::QueuedConnection);
}

void RegisterDBCheckBoxClasses()
{
    RegisterComponentClass<TvDBCheckBox>(QStringLiteral("TvDBCheckBox"));
}
