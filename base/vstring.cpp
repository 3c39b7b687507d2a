/*
 * Maps each TResText identifier to the English user text of the library: a static table pairs
 * identifiers with UTF-16 literals, and LoadResString searches it and converts the match into a
 * QString. The texts are templates that callers complete, with "%s" and "%d" for printf-style
 * arguments and names such as "%sum" or "%CountNull" for the grid's footer aggregates. Button and
 * menu captions mark their accelerator key with "&". File-dialog filters put a description and its
 * patterns on either side of "|". Colour names come in pairs: an identifier form without spaces
 * ("MoneyGreen") and a display form ("Money Green").
 */
#include "base/vstring.h"

namespace {

// One table row, an identifier with its text; the table sits in an anonymous namespace, so it can
// be read only through LoadResString.
struct TResString {
    // Rows need not follow the enum's order, since the lookup compares identifiers one by one; a
    // new identifier needs a row here, or it reads as a null string.
    TResText Ident;
    // Points to a null-terminated u"" literal with static storage, so the row never owns or frees
    // it, and conversion reads up to the terminating zero.
    const char16_t* Text;
};

// The library's user texts, by identifier.
const TResString ResStrings[] = {
    // Message, input, password and status dialogs, exception dialog
    {TResText::Information, u"Information"},
    {TResText::Question, u"Question"},
    {TResText::Warning, u"Warning"},
    {TResText::Input, u"Input"},
    {TResText::Error, u"Error"},
    {TResText::ButtonOk, u"&Ok"},
    {TResText::ButtonYes, u"&Yes"},
    {TResText::ButtonNo, u"&No"},
    {TResText::ButtonCancel, u"&Cancel"},
    {TResText::Abort, u"Abort"},
    {TResText::ErrorDescription, u"Error description:"},
    {TResText::ErrorInInputParameters, u"Error in input parameters."},
    {TResText::BadNumberFormat, u"Bad number format."},
    // Standard memo menu
    {TResText::MenuUndo, u"Undo"},
    {TResText::MenuCut, u"Cut"},
    {TResText::MenuCopy, u"Copy"},
    {TResText::MenuPaste, u"Paste"},
    {TResText::MenuDelete, u"Delete"},
    {TResText::MenuSelectAll, u"Select all"},
    {TResText::MenuFind, u"Find"},
    {TResText::MenuFindNext, u"Find next"},
    {TResText::MenuChangeFont, u"Change font"},
    {TResText::MenuWordWrap, u"Word wrap"},
    {TResText::MenuLoadFromFile, u"Load from file..."},
    {TResText::MenuSaveToFile, u"Save to file..."},
    // Files, shell and printing
    {TResText::FileNotFound, u"File \"%s\" not found."},
    {TResText::OpenFileQuestion, u"Open file \"%s\"?"},
    {TResText::CannotPrintFile, u"Cannot print file \"%s\"."},
    {TResText::CannotOpenFile, u"Cannot open file \"%s\"."},
    {TResText::FileNotExist, u"File not exist (probably)."},
    {TResText::ErrorSavingFile, u"Error during saving file \"%s\"."},
    {TResText::NoAccessRights, u"You do not have access rights, target directory does not exist or target file is already opened in other application."},
    {TResText::TryAgain, u"Try again?"},
    // File-dialog filters
    {TResText::FilterBitmaps, u"Bitmaps (*.bmp)|*.bmp"},
    {TResText::FilterJpeg, u"Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg"},
    {TResText::FilterPng, u"PNG files (*.png)|*.png"},
    {TResText::FilterGraphics, u"Graphics formats (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png"},
    {TResText::FilterAllFiles, u"All files (*.*)|*.*"},
    {TResText::FilterAccessDatabase, u"Database MS Access (*.mdb)|*.mdb"},
    // Pictures
    {TResText::BadPictureFormat, u"Bad picture format."},
    // Colour names (identifier name and display name of each colour)
    {TResText::ColorBlackIdent, u"Black"},
    {TResText::ColorBlackDisplay, u"Black"},
    {TResText::ColorMaroonIdent, u"Maroon"},
    {TResText::ColorMaroonDisplay, u"Maroon"},
    {TResText::ColorGreenIdent, u"Green"},
    {TResText::ColorGreenDisplay, u"Green"},
    {TResText::ColorOliveIdent, u"Olive"},
    {TResText::ColorOliveDisplay, u"Olive"},
    {TResText::ColorNavyIdent, u"Navy"},
    {TResText::ColorNavyDisplay, u"Navy"},
    {TResText::ColorPurpleIdent, u"Purple"},
    {TResText::ColorPurpleDisplay, u"Purple"},
    {TResText::ColorTealIdent, u"Teal"},
    {TResText::ColorTealDisplay, u"Teal"},
    {TResText::ColorGrayIdent, u"Gray"},
    {TResText::ColorGrayDisplay, u"Gray"},
    {TResText::ColorSilverIdent, u"Silver"},
    {TResText::ColorSilverDisplay, u"Silver"},
    {TResText::ColorRedIdent, u"Red"},
    {TResText::ColorRedDisplay, u"Red"},
    {TResText::ColorLimeIdent, u"Lime"},
    {TResText::ColorLimeDisplay, u"Lime"},
    {TResText::ColorYellowIdent, u"Yellow"},
    {TResText::ColorYellowDisplay, u"Yellow"},
    {TResText::ColorBlueIdent, u"Blue"},
    {TResText::ColorBlueDisplay, u"Blue"},
    {TResText::ColorFuchsiaIdent, u"Fuchsia"},
    {TResText::ColorFuchsiaDisplay, u"Fuchsia"},
    {TResText::ColorAquaIdent, u"Aqua"},
    {TResText::ColorAquaDisplay, u"Aqua"},
    {TResText::ColorWhiteIdent, u"White"},
    {TResText::ColorWhiteDisplay, u"White"},
    {TResText::ColorMoneyGreenIdent, u"MoneyGreen"},
    {TResText::ColorMoneyGreenDisplay, u"Money Green"},
    {TResText::ColorSkyBlueIdent, u"SkyBlue"},
    {TResText::ColorSkyBlueDisplay, u"Sky Blue"},
    {TResText::ColorCreamIdent, u"Cream"},
    {TResText::ColorCreamDisplay, u"Cream"},
    {TResText::ColorMedGrayIdent, u"MedGray"},
    {TResText::ColorMedGrayDisplay, u"Med Gray"},
    {TResText::ColorCustomIdent, u"Custom..."},
    {TResText::ColorCustomDisplay, u"Custom..."},
    // Picture control and picture field menus and messages
    {TResText::PictureStoreAsJpg, u"Store in JPG format"},
    {TResText::PictureChangeResolution, u"Change resolution"},
    {TResText::PictureRequestedSize, u"Requested size in percentage (1% - 500%):"},
    {TResText::ZoomToWindow, u"Zoom - to window"},
    {TResText::ZoomIn, u"Zoom in"},
    {TResText::ZoomOut, u"Zoom out"},
    {TResText::Zoom, u"Zoom"},
    {TResText::PictureEditInWindow, u"Edit in new window (brightness, contrast)"},
    {TResText::PictureConvert, u"Convert..."},
    {TResText::ConvertCurrentToJpg, u"current record to JPG"},
    {TResText::ConvertCurrentToBmp, u"current record to BMP"},
    {TResText::ConvertAllToJpg, u"all records to JPG"},
    {TResText::ConvertAllToBmp, u"all records to BMP"},
    {TResText::ConvertChangesAllRecords, u"This action change format of this field for all records in table."},
    {TResText::Converting, u"Converting..."},
    {TResText::PictureEmpty, u"(empty)"},
    {TResText::PictureCorrupted, u"(corrupted)"},
    {TResText::CannotEditRecord, u"Error: Cannot edit record."},
    {TResText::Continue, u"Continue?"},
    // Formatted memo menu
    {TResText::FormatBold, u"Bold"},
    {TResText::FormatItalic, u"Italic"},
    {TResText::FormatUnderline, u"Underline"},
    {TResText::FormatUnnumberedList, u"Unnumbered list"},
    {TResText::FormatNumberedList, u"Numbered list"},
    {TResText::InsertEndOfPage, u"Insert end of page"},
    {TResText::InsertEndOfLine, u"Insert end of line"},
    {TResText::InsertEndOfAllLines, u"Insert end of all lines"},
    {TResText::InsertHorizontalLine, u"Insert horizontal line"},
    {TResText::InsertHtmlLink, u"Insert HTML link"},
    {TResText::ClearAllFormats, u"Clear all formats"},
    {TResText::ShowInWindow, u"Show in window"},
    {TResText::FormatSelectedText, u"Format selected text"},
    {TResText::MemoWindowOk, u"Ok"},
    // Text search
    {TResText::NotFound, u"Not found"},
    // Grid: title hint, footer aggregates, filter lists, conditions, clipboard
    {TResText::TotalRecordCount, u"Total count of records: %d"},
    {TResText::AggregateSum, u"Sum = %sum"},
    {TResText::AggregateMin, u"Min = %min"},
    {TResText::AggregateMax, u"Max = %max"},
    {TResText::AggregateAvg, u"Avg = %avg"},
    {TResText::AggregateCountValues, u"Count of values = %CountVal"},
    {TResText::AggregateCountEmpty, u"Count of empty = %CountNull"},
    {TResText::AggregateCountAll, u"Count of all = %CountAll"},
    {TResText::AggregateDistinctValues, u"Distinct values = %DistinctValues"},
    {TResText::InvalidCondition, u"Invalid condition for field %s. Condition will be deactivated."},
    {TResText::ConditionYes, u"Yes"},
    {TResText::FilterSelectAll, u"(select all)"},
    {TResText::FilterEmpty, u"(empty)"},
    {TResText::Loading, u"Loading"},
    {TResText::OfData, u" of data..."},
    {TResText::FunctionNotSupported, u"This function is not supported."},
    {TResText::CannotSaveRecord, u"Error: Cannot save record."},
    // Dataset routines
    {TResText::ErrorInExpression, u"Error in expression."},
    // Report engine
    {TResText::CreatingReport, u"Creating of report..."},
    {TResText::BadTemplateFormat, u"Bad format of template file."},
    {TResText::PrinterNotFound, u"Printer \"%s\" not found."},
    {TResText::BracketError, u"Bracket error in function: \"%s\"."},
    {TResText::FieldCalculationError, u"Calculation error in database field \"%s\"."},
    {TResText::IncorrectDataset, u"Incorrect dataset \"%s\", (A..Z allowed)"},
    {TResText::NameNotFound, u"\"%s\" not found."},
    {TResText::FunctionCalculationError, u"Calculation error in function \"%s\"."},
    {TResText::IncorrectTag, u"Incorrect tag \"%s\"."},
    {TResText::ActionAborted, u"Action aborted."},
    {TResText::Record, u"record"},
    // Update-project editor
    {TResText::CannotCompressData, u"Error: Cannot compress data."},
    {TResText::DeleteSelectedRecord, u"Delete selected record?"},
    {TResText::SaveChanges, u"Save changes?"},
};

} // namespace

// Returns a new QString on each call, built by a linear scan of roughly 170 rows; callers that
// need a text often, in a paint loop for example, can keep the result instead of asking again.
QString LoadResString(TResText Ident)
{
    // The first row with a matching identifier wins, so a duplicate row placed later in the table
    // is never returned; editing a text therefore means changing its first row.
    for (const TResString& Entry : ResStrings) {
        if (Entry.Ident == Ident)
            return QString::fromUtf16(Entry.Text);
    }
    // An identifier with no row gives a null QString and raises no error, so a missing text
    // appears as blank output; a template such as TotalRecordCount that is formatted from a null
    // string also comes out empty.
    return QString();
}
