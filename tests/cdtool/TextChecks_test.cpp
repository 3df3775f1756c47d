// check's "did you mean": the nearest known name to a misspelt one, first of
// equals, and none when the nearest is too far for its length.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cdtool/TextChecks.h"

TEST(NearestName, FirstNearestWithinALetterOrTwo)
{
    const std::vector<std::string> kNames = { "Count", "Bitmap", "Product1", "Product2", "r", "g", "b", "Button",
                                              "Button2" };
    struct Case
    {
        std::string strName;
        const char* pszNearest;
    };
    const Case kCases[] = {
        { "count", "Count" },             // case alone
        { "Bitmpa", "Bitmap" },           // two letters swapped
        { "Coutn", "Count" },
        { "Butto", "Button" },            // nearer than Button2
        { "Buttons", "Button" },          // as near as Button2: the first
        { "Product3", "Product1" },
        { "PRODUCT12", "Product1" },
        { "x", "r" },                     // a one-letter name: one off is near enough
        { "Btn", "" },                    // too far for three letters
        { "bbb", "" },
        { "Zebra", "" },
        { "Bitmapfile", "" },             // the lengths alone are too far apart
        { "Count" + std::string(60, 'x'), "" },
        { "", "" },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.pszNearest, NearestName(c.strName, kNames)) << c.strName;
    EXPECT_EQ("", NearestName("Count", {}));
}
