#pragma once
// TvEditNum: an edit for numbers, with a range, a step for the arrow keys and a filter on the typed keys.

#include "platform/vcl/StdCtrls.h"

#include <QObject>
#include <QString>

// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace vEditNumTypes {
Q_NAMESPACE
enum enStyle { enInteger, enFloat };
Q_ENUM_NS(enStyle)
} // namespace vEditNumTypes

using vEditNumTypes::enStyle;
using enum vEditNumTypes::enStyle;

class TvEditNum : public TEdit {
    Q_OBJECT
    Q_PROPERTY(vEditNumTypes::enStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double StepValue READ StepValue WRITE SetStepValue)
    Q_PROPERTY(bool StepOnly READ StepOnly WRITE SetStepOnly)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(double Value READ Value WRITE SetValue)
public:
    explicit TvEditNum(TComponent* AOwner = nullptr);

    // Which keys are accepted: digits and signs, and for enFloat also the exponent and the decimal separator.
    enStyle Style() const { return FStyle; }
    void SetStyle(enStyle V) { FStyle = V; }
    // Both 0: no range.
    double MinValue() const { return FMinValue; }
    void SetMinValue(double V) { FMinValue = V; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double V) { FMaxValue = V; }
    double StepValue() const { return FStepValue; }
    void SetStepValue(double V) { FStepValue = V; }
    // Values snap to multiples of StepValue.
    bool StepOnly() const { return FStepOnly; }
    void SetStepOnly(bool V) { FStepOnly = V; }
    // The number format of the text (FormatFloat's masks); empty is the general format.
    QString Format() const { return FFormat; }
    void SetFormat(const QString& V);

    // The text as a number; a text that is no number reads as 0.
    double Value() const;
    // Shows V in the format, validates it and selects the whole text.
    void SetValue(double V);
    // Validates first (which reformats the text), then the number rounded, halves to even; 0 when validation fails.
    int AsInteger();
    void SetAsInteger(int V) { SetValue(V); }
    // The text as a number, when it is one.
    bool TryGetValue(double& V) const;

    void StepUp() { SetValue(Value() + FStepValue); }
    void StepDown() { SetValue(Value() - FStepValue); }

    // Brings the text into the range and onto the steps and formats it; false (the text as it was) when it is
    // no number.
    bool ValidateValue();

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    // Leaving with a text that is no number puts the focus back.
    void DoExit() override;

private:
    double Snapped(double V) const;

    enStyle FStyle = enInteger;
    double FMinValue = 0;
    double FMaxValue = 0;
    double FStepValue = 0;
    bool FStepOnly = false;
    QString FFormat;
};
