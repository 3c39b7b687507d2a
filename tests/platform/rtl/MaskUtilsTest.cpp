/*
 * Table test for FormatMaskText. The field after the first ";" decides whether only the typed
 * characters are filled into the literals (0) or the value already includes them (1). The last
 * field is the blank character, "_" when it is empty. ">" and "<" switch case, and "\\" marks a
 * literal.
 */
#include "platform/rtl/MaskUtils.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(MaskUtils, FormatMaskTextLaysTheValueIntoTheMask)
{
    // The global settings are set to the invariant ones first, so the expected texts do not depend
    // on settings left by earlier tests.
    FormatSettings = TFormatSettings::Invariant();
    const struct {
        const char* Mask;
        const char* Value;
        const char* Expected;
    } Cases[] = {
        {"(000) 000-0000;0;", "5551234567", "(555) 123-4567"},
        {"(000) 000-0000;1;", "(555) 123-4567", "(555) 123-4567"},
        {"000-000;0;*", "1234", "123-4**"},
        {"000-000;0;", "1234", "123-4__"},
        {">LL<ll;0;", "aBcD", "ABcd"},
        {"\\A-00;0;", "12", "A-12"},
        {"00:00;0;", "1230", "12:30"},
        {"00/00;0;", "0131", "01/31"},
        {"ccc;0;", "ab", "ab_"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FormatMaskText(QString::fromUtf8(C.Mask), QString::fromUtf8(C.Value)).toStdString(), C.Expected) << C.Mask;
}
