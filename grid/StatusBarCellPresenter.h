#pragma once
// A number shown as steps done of a number of steps, never as its text.

#include "grid/CellPresenter.h"

#include <optional>

class TStatusBarCellPresenter : public TCellPresenter {
public:
    struct TSettings {
        int Steps = 5;
        TvStatusBarType BarType = sbtProgressBar;
        TColor ColorAll = clNone;
        TColor ColorDone = clNone;
    };
    // Without settings a value shows nothing at all.
    explicit TStatusBarCellPresenter(std::optional<TSettings> Settings) : FSettings(Settings) {}
    // A null value keeps its own (empty) text.
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;
    // Chosen by FieldsAsStatusBar, with the settings of the field's line when it has them.
    static const TCellPresentationKind Kind;
    // The settings a list line's value writes: "steps;bar type;colour of all;colour done"; nullopt for none.
    static std::optional<TSettings> Read(const QString& Text);

private:
    std::optional<TSettings> FSettings;
};
