#pragma once
// Images (or texts) chosen by a field's value from the grid's data-image settings: one INI section per field, whose
// keys are values, comparisons ("<5", ">~10"), "*" for any value and "Cfg_Align" for the image's place.

#include "grid/CellPresenter.h"
#include "platform/core/ComponentRef.h"
#include "platform/rtl/IniFiles.h"

class TImageList;

class TDataImageCellPresenter : public TCellPresenter {
public:
    // Settings and Images are the grid's and read at each paint.
    TDataImageCellPresenter(const TMemIniFile& Settings, const TComponentRef<TImageList>& Images)
        : FSettings(Settings), FImages(Images)
    {
    }
    bool HasSettings(const QString& FieldName) const { return FSettings.SectionExists(FieldName); }
    // Fills Def from the entry F's value matches: its text first, then the comparisons in their order, then "*".
    // An entry that is an integer is an image index, any other one a text; Def stays when none matches.
    void Find(TField* F, TDataImageDef& Def) const;
    // Draws the cell's data image (Cell.ImageDef) and its text; the field's own text is never written.
    void Draw(const TCellPaintContext& Cell, TRect& Content, bool& DefaultText) const override;

private:
    const TMemIniFile& FSettings;
    const TComponentRef<TImageList>& FImages;
};
