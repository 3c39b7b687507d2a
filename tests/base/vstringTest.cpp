#include "base/vstring.h"

#include <gtest/gtest.h>

#include <set>

TEST(vstring, CatalogueHoldsExactlyTheKnownIdentifiers)
{
    std::set<int> Expected;
    for (int Id = 64832; Id <= 64838; ++Id)
        Expected.insert(Id);
    for (int Id = 64848; Id <= 64991; ++Id)
        Expected.insert(Id);
    for (int Gap : {64963, 64976, 64977})
        Expected.erase(Gap);

    std::set<int> Found;
    for (int Id = 64000; Id <= 65535; ++Id) {
        if (!LoadResString(Id).isEmpty())
            Found.insert(Id);
    }
    EXPECT_EQ(Found, Expected);
    EXPECT_EQ(Found.size(), 148u);
}

TEST(vstring, TextsAreKeptExactly)
{
    const struct {
        int Id;
        const char* Text;
    } Cases[] = {
        {64979, " of data..."},
        {64953, "&Ok"},
        {64983, "File \"%s\" not found."},
        {64943, "\"%s\" not found."},
        {64942, "Incorrect dataset \"%s\", (A..Z allowed)"},
        {64964, "Graphics formats (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png"},
        {64861, "MoneyGreen"},
        {64862, "Money Green"},
        {64832, "Sky Blue"},
        {64925, "(empty)"},
        {64926, "(empty)"},
        {64944, "Error: Cannot compress data."},
        {64915, "Sum = %sum"},
        {64989, "You do not have access rights, target directory does not exist or target file is already opened "
                "in other application."},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(LoadResString(Case.Id), QString::fromUtf8(Case.Text)) << Case.Id;
}

TEST(vstring, UnknownIdentifierGivesEmptyText)
{
    EXPECT_TRUE(LoadResString(64963).isEmpty());
    EXPECT_TRUE(LoadResString(0).isEmpty());
}
