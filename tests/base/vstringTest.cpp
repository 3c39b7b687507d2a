/*
 * Tests for the text catalogue behind LoadResString. It accepts only TResText, and a scan of
 * identifiers 64000 to 65535 must find exactly the known set. Each enumerator must name its own
 * distinct identifier with a text, selected texts must match to the character, and unknown
 * identifiers must give an empty text.
 */
#include "base/vstring.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <set>

namespace {

// A text is looked up by its name only: a bare number does not compile.
template <typename T>
concept LooksUpTextBy = requires(T Id) { LoadResString(Id); };
// An int is refused, so only TResText values reach the lookup.
static_assert(LooksUpTextBy<TResText>);
static_assert(!LooksUpTextBy<int>);

QString TextOf(int Id)
{
    // The cast also produces values that no enumerator names, which is what lets the scan reach
    // unnamed identifiers.
    return LoadResString(static_cast<TResText>(Id));
}

// Every identifier between these bounds that has a text.
std::set<int> IdentifiersWithText()
{
    std::set<int> Found;
    for (int Id = 64000; Id <= 65535; ++Id) {
        if (!TextOf(Id).isEmpty())
            Found.insert(Id);
    }
    return Found;
}

} // namespace

TEST(vstring, CatalogueHoldsExactlyTheKnownIdentifiers)
{
    std::set<int> Expected;
    // Seven identifiers plus 144, less the three gaps, give 148.
    for (int Id = 64832; Id <= 64838; ++Id)
        Expected.insert(Id);
    for (int Id = 64848; Id <= 64991; ++Id)
        Expected.insert(Id);
    for (int Gap : {64963, 64976, 64977})
        Expected.erase(Gap);

    const std::set<int> Found = IdentifiersWithText();
    EXPECT_EQ(Found, Expected);
    EXPECT_EQ(Found.size(), 148u);
}

// Each text has exactly one name, each name its own text: no name without a text, no two names on one
// identifier, no text that no name reaches.
TEST(vstring, EveryTextIsNamedOnce)
{
    // fromType needs TResText registered with Qt's meta-object system so its keys can be listed.
    const QMetaEnum Names = QMetaEnum::fromType<TResText>();
    std::set<int> Named;
    for (int i = 0; i < Names.keyCount(); ++i) {
        const int Id = Names.value(i);
        EXPECT_FALSE(TextOf(Id).isEmpty()) << Names.key(i) << " has no text";
        // A false second from insert means another name already used this identifier.
        EXPECT_TRUE(Named.insert(Id).second) << Names.key(i) << " shares identifier " << Id << " with another name";
    }
    EXPECT_EQ(Named, IdentifiersWithText());
}

TEST(vstring, TextsAreKeptExactly)
{
    const struct {
        TResText Name;
        int Id;
        const char* Text;
    } Cases[] = {
        {TResText::OfData, 64979, " of data..."},
        {TResText::ButtonOk, 64953, "&Ok"},
        {TResText::FileNotFound, 64983, "File \"%s\" not found."},
        {TResText::NameNotFound, 64943, "\"%s\" not found."},
        {TResText::IncorrectDataset, 64942, "Incorrect dataset \"%s\", (A..Z allowed)"},
        {TResText::FilterGraphics, 64964, "Graphics formats (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png"},
        {TResText::ColorMoneyGreenIdent, 64861, "MoneyGreen"},
        {TResText::ColorMoneyGreenDisplay, 64862, "Money Green"},
        {TResText::ColorSkyBlueDisplay, 64832, "Sky Blue"},
        {TResText::FilterEmpty, 64925, "(empty)"},
        {TResText::PictureEmpty, 64926, "(empty)"},
        {TResText::CannotCompressData, 64944, "Error: Cannot compress data."},
        {TResText::AggregateSum, 64915, "Sum = %sum"},
        {TResText::NoAccessRights, 64989,
         "You do not have access rights, target directory does not exist or target file is already opened "
         "in other application."},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(static_cast<int>(Case.Name), Case.Id) << Case.Text;
        EXPECT_EQ(LoadResString(Case.Name), QString::fromUtf8(Case.Text)) << Case.Id;
    }
}

TEST(vstring, UnknownIdentifierGivesEmptyText)
{
    // 64963 is one of the expected gaps, and 0 lies below the scanned range.
    EXPECT_TRUE(TextOf(64963).isEmpty());
    EXPECT_TRUE(TextOf(0).isEmpty());
}
