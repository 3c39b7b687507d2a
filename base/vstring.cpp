#include "base/vstring.h"

#include <iterator>

namespace {

struct TResString {
    int Ident;
    const char16_t* Text;
};

// The library's user texts, by identifier.
const TResString ResStrings[] = {
    // Message, input, password and status dialogs, exception dialog
    {64948, u"Information"},
    {64949, u"Question"},
    {64950, u"Warning"},
    {64951, u"Input"},
    {64952, u"Error"},
    {64953, u"&Ok"},
    {64954, u"&Yes"},
    {64955, u"&No"},
    {64956, u"&Cancel"},
    {64936, u"Abort"},
    {64965, u"Error description:"},
    {64966, u"Error in input parameters."},
    {64967, u"Bad number format."},
    // Standard memo menu
    {64929, u"Undo"},
    {64957, u"Cut"},
    {64958, u"Copy"},
    {64959, u"Paste"},
    {64928, u"Delete"},
    {64930, u"Select all"},
    {64933, u"Find"},
    {64934, u"Find next"},
    {64935, u"Change font"},
    {64937, u"Word wrap"},
    {64932, u"Load from file..."},
    {64931, u"Save to file..."},
    // Files, shell and printing
    {64983, u"File \"%s\" not found."},
    {64984, u"Open file \"%s\"?"},
    {64985, u"Cannot print file \"%s\"."},
    {64986, u"Cannot open file \"%s\"."},
    {64987, u"File not exist (probably)."},
    {64988, u"Error during saving file \"%s\"."},
    {64989, u"You do not have access rights, target directory does not exist or target file is already opened in other application."},
    {64981, u"Try again?"},
    // File-dialog filters
    {64960, u"Bitmaps (*.bmp)|*.bmp"},
    {64961, u"Jpeg files (*.jpg;*.jpeg)|*.jpg;*.jpeg"},
    {64962, u"PNG files (*.png)|*.png"},
    {64964, u"Graphics formats (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png"},
    {64990, u"All files (*.*)|*.*"},
    {64991, u"Database MS Access (*.mdb)|*.mdb"},
    // Pictures
    {64969, u"Bad picture format."},
    // Colour names (identifier name and display name of each colour)
    {64893, u"Black"},
    {64894, u"Black"},
    {64895, u"Maroon"},
    {64864, u"Maroon"},
    {64865, u"Green"},
    {64866, u"Green"},
    {64867, u"Olive"},
    {64868, u"Olive"},
    {64869, u"Navy"},
    {64870, u"Navy"},
    {64871, u"Purple"},
    {64872, u"Purple"},
    {64873, u"Teal"},
    {64874, u"Teal"},
    {64875, u"Gray"},
    {64876, u"Gray"},
    {64877, u"Silver"},
    {64878, u"Silver"},
    {64879, u"Red"},
    {64848, u"Red"},
    {64849, u"Lime"},
    {64850, u"Lime"},
    {64851, u"Yellow"},
    {64852, u"Yellow"},
    {64853, u"Blue"},
    {64854, u"Blue"},
    {64855, u"Fuchsia"},
    {64856, u"Fuchsia"},
    {64857, u"Aqua"},
    {64858, u"Aqua"},
    {64859, u"White"},
    {64860, u"White"},
    {64861, u"MoneyGreen"},
    {64862, u"Money Green"},
    {64863, u"SkyBlue"},
    {64832, u"Sky Blue"},
    {64833, u"Cream"},
    {64834, u"Cream"},
    {64835, u"MedGray"},
    {64836, u"Med Gray"},
    {64837, u"Custom..."},
    {64838, u"Custom..."},
    // Picture control and picture field menus and messages
    {64896, u"Store in JPG format"},
    {64897, u"Change resolution"},
    {64898, u"Requested size in percentage (1% - 500%):"},
    {64899, u"Zoom - to window"},
    {64900, u"Zoom in"},
    {64901, u"Zoom out"},
    {64902, u"Zoom"},
    {64903, u"Edit in new window (brightness, contrast)"},
    {64904, u"Convert..."},
    {64905, u"current record to JPG"},
    {64906, u"current record to BMP"},
    {64907, u"all records to JPG"},
    {64908, u"all records to BMP"},
    {64909, u"This action change format of this field for all records in table."},
    {64910, u"Converting..."},
    {64926, u"(empty)"},
    {64927, u"(corrupted)"},
    {64946, u"Error: Cannot edit record."},
    {64980, u"Continue?"},
    // Formatted memo menu
    {64880, u"Bold"},
    {64881, u"Italic"},
    {64882, u"Underline"},
    {64883, u"Unnumbered list"},
    {64884, u"Numbered list"},
    {64885, u"Insert end of page"},
    {64886, u"Insert end of line"},
    {64887, u"Insert end of all lines"},
    {64888, u"Insert horizontal line"},
    {64889, u"Insert HTML link"},
    {64890, u"Clear all formats"},
    {64891, u"Show in window"},
    {64911, u"Format selected text"},
    {64973, u"Ok"},
    // Text search
    {64947, u"Not found"},
    // Grid: title hint, footer aggregates, filter lists, conditions, clipboard
    {64892, u"Total count of records: %d"},
    {64915, u"Sum = %sum"},
    {64916, u"Min = %min"},
    {64917, u"Max = %max"},
    {64918, u"Avg = %avg"},
    {64919, u"Count of values = %CountVal"},
    {64920, u"Count of empty = %CountNull"},
    {64921, u"Count of all = %CountAll"},
    {64922, u"Distinct values = %DistinctValues"},
    {64923, u"Invalid condition for field %s. Condition will be deactivated."},
    {64972, u"Yes"},
    {64924, u"(select all)"},
    {64925, u"(empty)"},
    {64978, u"Loading"},
    {64979, u" of data..."},
    {64971, u"This function is not supported."},
    {64945, u"Error: Cannot save record."},
    // Dataset routines
    {64968, u"Error in expression."},
    // Report engine
    {64914, u"Creating of report..."},
    {64938, u"Bad format of template file."},
    {64939, u"Printer \"%s\" not found."},
    {64940, u"Bracket error in function: \"%s\"."},
    {64941, u"Calculation error in database field \"%s\"."},
    {64942, u"Incorrect dataset \"%s\", (A..Z allowed)"},
    {64943, u"\"%s\" not found."},
    {64912, u"Calculation error in function \"%s\"."},
    {64913, u"Incorrect tag \"%s\"."},
    {64970, u"Action aborted."},
    {64974, u"record"},
    // Update-project editor
    {64944, u"Error: Cannot compress data."},
    {64975, u"Delete selected record?"},
    {64982, u"Save changes?"},
};

} // namespace

QString LoadResString(int Ident)
{
    for (const TResString& Entry : ResStrings) {
        if (Entry.Ident == Ident)
            return QString::fromUtf16(Entry.Text);
    }
    return QString();
}
