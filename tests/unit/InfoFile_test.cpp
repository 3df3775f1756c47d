// Information-file path rules, product keys and the focus colour.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "model/InfoFile.h"
#include "tests/unit/Cp932.h"

TEST(EndAtLastDot, CutsAtTheLastDotOfTheWholePath)
{
    struct Case { const char* in; const char* out; } cases[] = {
        { "C:\\CD\\SETUP.EXE", "C:\\CD\\SETUP" },
        { "C:\\CD\\SETUP.TAR.EXE", "C:\\CD\\SETUP.TAR" },
        { "C:\\CD.V2\\SETUP", "C:\\CD" },  // no dot in the name: cut in the folder
        { "C:\\CD\\SETUP", "C:\\CD\\SETUP" },
        { "", "" },
    };
    for (const Case& c : cases) {
        char sz[64];
        strcpy(sz, c.in);
        EndAtLastDot(sz, StepSingleByte);
        EXPECT_STREQ(c.out, sz) << c.in;
    }
    EndAtLastDot(nullptr, StepSingleByte);   // no buffer: nothing happens
}

TEST(EndAtLastDot, StepsOverDoubleByteCharactersWhole)
{
    // 0x83 0x2E is one code-page-932 character whose trail byte reads as "."
    // byte by byte; 0x95 0x5C is one whose trail byte reads as a backslash.
    std::string path = "D:\\\x83\x2E\x95\x5C\\SETUP";
    char sz[64];
    strcpy(sz, path.c_str());
    EndAtLastDot(sz, StepCp932);
    EXPECT_EQ(path, sz) << "a trail byte was taken for a dot";

    strcpy(sz, path.c_str());
    EndAtLastDot(sz, StepSingleByte);     // the same bytes read as single-byte text
    EXPECT_EQ(std::string("D:\\\x83"), sz);

    std::string named = "D:\\\x83\x2E\\SETUP.EXE";
    strcpy(sz, named.c_str());
    EndAtLastDot(sz, StepCp932);
    EXPECT_EQ(std::string("D:\\\x83\x2E\\SETUP"), sz);
}

TEST(AppendIfRoom, RefusesWhatDoesNotFit)
{
    char sz[16] = "ABCDEFGHIJKL";     // 12 characters
    EXPECT_FALSE(AppendIfRoom(sz, 14, ".CD"));
    EXPECT_STREQ("ABCDEFGHIJKL", sz);
    EXPECT_TRUE(AppendIfRoom(sz, 15, ".CD"));
    EXPECT_STREQ("ABCDEFGHIJKL.CD", sz);
}

TEST(IsBeyondOpenFile, From128Bytes)
{
    std::string strPath = "C:\\" + std::string(127 - 3 - 9, 'a') + "\\SETUP.CD";
    ASSERT_EQ(127u, strPath.size());
    EXPECT_FALSE(IsBeyondOpenFile(strPath.c_str()));
    strPath.insert(3, "b");
    EXPECT_TRUE(IsBeyondOpenFile(strPath.c_str()));
    EXPECT_FALSE(IsBeyondOpenFile("D:\\SETUP.CD"));
}

TEST(FormatProductKey, DecimalWithoutLeadingZero)
{
    char sz[20];
    FormatProductKey(sz, 3);
    EXPECT_STREQ("Product3", sz);
    FormatProductKey(sz, 12);
    EXPECT_STREQ("Product12", sz);
    FormatProductKey(sz, 0);
    EXPECT_STREQ("Product0", sz);
    FormatProductKey(sz, -2147483647 - 1);
    EXPECT_STREQ("Product-2147483648", sz);
}

TEST(MakeFocusColor, LowBytesCombined)
{
    EXPECT_EQ(0xFF00FFu, MakeFocusColor(255, 0, 255));
    EXPECT_EQ(0xFF002Cu, MakeFocusColor(300, 0, 255));   // 300 mod 256 = 44
    EXPECT_EQ(0x000000u, MakeFocusColor(0, 0, 0));
    EXPECT_EQ(0x0302FFu, MakeFocusColor(-1, 2, 3));
    EXPECT_EQ(0x563412u, MakeFocusColor(0x12, 0x34, 0x56));
}
