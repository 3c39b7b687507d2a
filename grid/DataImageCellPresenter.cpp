/*
 * Matches a field's value against its INI section to fill a TDataImageDef, and draws a def's text
 * and image into a cell. Find tries the value's own text as a key, then the comparison keys in
 * section order for number and date fields, then "*". Draw takes the def from Cell.ImageDef, not
 * from Find.
 */
#include "grid/DataImageCellPresenter.h"

#include "controls/vdbtool.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ImgList.h"

namespace {

// The operator in front of a data-image key ("<", ">", "<>", "<~", ">~") and the rest of the key.
QString SplitOperator(const QString& Key, QString& Rest)
{
    // Takes every leading '<', '>' and '~', so "<~ 10" splits into "<~" and "10".
    int I = 0;
    while (I < Key.size() && (Key[I] == u'<' || Key[I] == u'>' || Key[I] == u'~'))
        ++I;
    Rest = Key.mid(I).trimmed();
    return Key.left(I);
}

bool Compares(const QString& Op, double Value, double Key)
{
    if (Op == QLatin1String("<"))
        return Value < Key;
    if (Op == QLatin1String(">"))
        return Value > Key;
    if (Op == QLatin1String("<>"))
        return Value != Key;
    if (Op == QLatin1String("<~"))
        return Value <= Key;
    if (Op == QLatin1String(">~"))
        return Value >= Key;
    // A key without an operator, or with an unknown mix such as "><", never matches here.
    return false;
}

} // namespace

void TDataImageCellPresenter::Find(TField* F, TDataImageDef& Def) const
{
    const QString Section = F->FieldName();
    QString V = FSettings.ReadString(Section, F->AsString(), QString());
    if (V.isEmpty() && (dynamic_cast<const TNumericField*>(F) || IsDateTimeField(F))) {
        const bool IsDate = IsDateTimeField(F);
        const double Value = F->AsFloat();
        TStringList Lines;
        FSettings.ReadSectionValues(Section, &Lines);
        // The first matching line wins: with "<10" before "<100", a value of 5 takes the "<10"
        // entry.
        for (int i = 0; i < Lines.Count() && V.isEmpty(); ++i) {
            QString Rest;
            const QString Op = SplitOperator(Lines.Names(i), Rest);
            double Key = 0;
            TDateTime Date = 0;
            // Keys are read as dates for date fields; a key that does not parse, such as Cfg_Align
            // or "*", is skipped.
            const bool Read = IsDate ? TryStrToDate(Rest, Date) : TryStrToFloat(Rest, Key);
            if (!Read)
                continue;
            if (Compares(Op, Value, IsDate ? static_cast<double>(Date) : Key))
                V = Lines.ValueFromIndex(i);
        }
    }
    if (V.isEmpty())
        V = FSettings.ReadString(Section, QStringLiteral("*"), QString());
    if (V.isEmpty())
        return;
    Def.UseDataImage = true;
    bool IsIndex = false;
    const int Index = V.trimmed().toInt(&IsIndex);
    // -2 marks a text entry: "3" is image 3, while "Low" is shown as text with no image.
    Def.ImageIndex = IsIndex ? Index : -2;
    Def.ImageAlignment = FSettings.ReadString(Section, QStringLiteral("Cfg_Align"), QString());
    if (Def.ImageIndex == -2)
        Def.ShowText = V;
    else if (!Def.ImageAlignment.isEmpty())
        Def.ShowText = F->DisplayText();
}

void TDataImageCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    DefaultText = false;
    TCanvas* C = Cell.Canvas;
    const TDataImageDef& Def = *Cell.ImageDef;
    const TRect& R = Cell.Rect;
    QString Align = Def.ImageAlignment;
    if (!Def.ShowText.isEmpty()) {
        QString Text = Def.ShowText;
        // "+" stands for the field's display text. A leading quote is dropped, so "'3" shows the
        // text 3 rather than image 3; at most 254 characters follow the quote.
        if (Text == QLatin1String("+"))
            Text = Cell.Field ? Cell.Field->DisplayText() : QString();
        else if (Text.startsWith(u'\''))
            Text = Text.mid(1, 254);
        C->Brush()->SetStyle(bsClear);
        Cell.DrawColumnText(R, Text, false);
        // An alignment starting with A puts the image on the side away from the text: right in a
        // left-justified column, left otherwise.
        if (Align.startsWith(u'A', Qt::CaseInsensitive))
            Align = Cell.Column->Alignment() == taLeftJustify ? QStringLiteral("R") : QStringLiteral("L");
    }
    TImageList* Images = FImages;
    // Negative indexes, including the text marker -2, and indexes past the list draw no image.
    if (!Images || !Def.UseDataImage || Def.ImageIndex < 0 || Def.ImageIndex >= Images->Count())
        return;
    TBitmap Bmp;
    Bmp.SetSize(Images->Width(), Images->Height());
    Bmp.Canvas()->Brush()->SetColor(C->Brush()->Color());
    Bmp.Canvas()->FillRect(Rect(0, 0, Bmp.Width(), Bmp.Height()));
    Bmp.SetTransparent(Images->Tag() == 0);
    Images->GetBitmap(Def.ImageIndex, &Bmp);
    C->Record(QStringLiteral("DataImage"), R, clNone, Align, Def.ImageIndex);
    Cell.DrawCellBitmap(R, &Bmp, true, Align);
}
