// The watch page: names from the CD folder cannot leave their attribute or
// element, and each picture's address carries the round, so a browser
// fetches the new picture rather than the one it holds.
#include <gtest/gtest.h>
#include "cdtool/preview/WatchPage.h"

TEST(WatchPage, NamesAreQuotedAndPicturesAddressedByRound)
{
    std::string str = WatchPageHtml({ { "A\"<b>&x.png", "a <caption> & \"more\"" } }, 7, "of <cd>");
    EXPECT_NE(std::string::npos, str.find("<img src=\"A%22%3Cb%3E%26x.png?round=7\"")) << str;
    EXPECT_NE(std::string::npos, str.find("a &lt;caption&gt; &amp; &quot;more&quot;")) << str;
    EXPECT_NE(std::string::npos, str.find("<title>of &lt;cd&gt;</title>")) << str;
    EXPECT_EQ(std::string::npos, str.find("<b>")) << str;
    EXPECT_NE(std::string::npos, str.find("const round = 7;")) << str;
    EXPECT_EQ("porticoWatch(7);\n", WatchStateScript(7));
}
