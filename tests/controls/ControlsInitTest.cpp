#include "controls/ControlsInit.h"
#include "controls/vImprovedComps.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

TEST(ControlsInit, StringsHolderLinesComeFromTheFormDescription)
{
    InitializeLibraryControls();
    TDataModule Module;
    TvStringsHolder* Names = nullptr;
    TvStringsHolder* Empty = nullptr;
    TFormBindings Bindings;
    Bindings.Field(QStringLiteral("ModTList"), Names);
    Bindings.Field(QStringLiteral("tmpList"), Empty);
    ReadFormText(&Module, QStringLiteral("object EdData: TDataModule\n"
                                         "  object ModTList: TvStringsHolder\n"
                                         "    Strings.Strings = (\n"
                                         "      'Orders'\n"
                                         "      'Items'\n"
                                         "      'Orders')\n"
                                         "  end\n"
                                         "  object tmpList: TvStringsHolder\n"
                                         "  end\n"
                                         "end\n"),
                 QStringLiteral("data.form"), Bindings);
    ASSERT_NE(Names, nullptr);
    ASSERT_NE(Empty, nullptr);
    EXPECT_EQ(Names->Owner(), &Module);
    EXPECT_EQ(Names->StringsList(), QStringList({"Orders", "Items", "Orders"}));
    EXPECT_EQ(Empty->Strings()->Count(), 0);
}
