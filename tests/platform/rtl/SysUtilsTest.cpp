#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(Exception, KeepsItsMessageAsTextAndAsUtf8)
{
    try {
        throw EConvertError(QStringLiteral("Wert \u00fcberl\u00e4uft"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Wert \u00fcberl\u00e4uft"));
        EXPECT_STREQ(e.what(), "Wert \xc3\xbc" "berl\xc3\xa4uft");
    }
}

TEST(Exception, AbortIsSilentAndCatchableAsException)
{
    EXPECT_THROW(Abort(), EAbort);
    EXPECT_THROW(Abort(), Exception);
}
