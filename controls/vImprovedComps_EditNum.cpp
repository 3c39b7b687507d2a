#include "controls/vImprovedComps_EditNum.h"

#include "base/vtool.h"
#include "platform/core/ComponentRef.h"
#include "platform/rtl/Math.h"

#include <QTimer>
#include <cmath>

namespace {

// The edit the focus is being sent back to. While it is on its way, the edit it passes through is not checked:
// two edits with bad texts would otherwise pull the focus back and forth for ever.
TComponentRef<TvEditNum>& FocusReturningTo()
{
    static TComponentRef<TvEditNum> Edit;
    return Edit;
}

} // namespace

TvEditNum::TvEditNum(TComponent* AOwner)
    : TEdit(AOwner)
{
    SetWidth(48);
    SetText(QStringLiteral("0"));
}

void TvEditNum::SetFormat(const QString& V)
{
    FFormat = V;
    ValidateValue();
}

bool TvEditNum::TryGetValue(double& V) const
{
    return TryStrToFloat(Text(), V);
}

double TvEditNum::Value() const
{
    double V = 0;
    return TryGetValue(V) ? V : 0;
}

void TvEditNum::SetValue(double V)
{
    SetText(FormatFloat(FFormat, V));
    ValidateValue();
    if (!(ComponentState() & csDesigning))
        SelectAll();
}

int TvEditNum::AsInteger()
{
    if (!ValidateValue())
        return 0;
    return static_cast<int>(Round(Value()));
}

// The nearest multiple of the step; when that leaves the range, the nearest multiple inside it (the range wins
// when it holds none).
double TvEditNum::Snapped(double V) const
{
    const double S = std::fabs(FStepValue);
    const double Snap = static_cast<double>(Round(V / S)) * S;
    if (FMinValue == 0 && FMaxValue == 0)
        return Snap;
    if (Snap > FMaxValue) {
        const double Inside = std::floor(FMaxValue / S) * S;
        return Inside >= FMinValue ? Inside : V;
    }
    if (Snap < FMinValue) {
        const double Inside = std::ceil(FMinValue / S) * S;
        return Inside <= FMaxValue ? Inside : V;
    }
    return Snap;
}

bool TvEditNum::ValidateValue()
{
    double V = 0;
    if (!Text().isEmpty() && !TryStrToFloat(Text(), V))
        return false;
    if (FMinValue != 0 || FMaxValue != 0) {
        if (V > FMaxValue)
            V = FMaxValue;
        if (V < FMinValue)
            V = FMinValue;
    }
    if (FStepOnly && FStepValue != 0)
        V = Snapped(V);
    SetText(FormatFloat(FFormat, V));
    return true;
}

void TvEditNum::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_UP || Key == VK_DOWN) {
        // Without a step the key is used up and changes nothing: the text would only be written anew and selected.
        if (FStepValue != 0) {
            if (Key == VK_UP)
                StepUp();
            else
                StepDown();
        }
        Key = 0;
        return;
    }
    TEdit::KeyDown(Key, Shift);
}

void TvEditNum::KeyPress(QChar& Key)
{
    if (Key == QChar(u'\r')) {
        ValidateValue();
        SelectAll();
        Key = QChar();
        return;
    }
    const bool Accepted = (Key >= u'0' && Key <= u'9') || Key == u'+' || Key == u'-'
                          || (FStyle == enFloat && (Key == u'E' || Key == u'e' || Key == GetDecimalSeparator()));
    if (!Accepted && Key >= QChar(u' ')) {
        Key = QChar();
        return;
    }
    TEdit::KeyPress(Key);
}

void TvEditNum::DoExit()
{
    const bool Valid = ValidateValue();
    TEdit::DoExit();
    TComponentRef<TvEditNum>& Returning = FocusReturningTo();
    if (Valid || (Returning && Returning != this))
        return;
    Returning = this;
    QTimer::singleShot(0, this, [this] {
        // The edit the focus leaves now is not checked until it has arrived.
        if (CanFocus())
            SetFocus();
        FocusReturningTo() = nullptr;
    });
}
