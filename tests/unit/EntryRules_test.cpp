// The launcher's own command line and show command.
#include <gtest/gtest.h>
#include <string>
#include "classlib/EntryRules.h"
#include "tests/unit/Cp932.h"

TEST(SkipProgramName, TakesEverythingAfterTheNameAndItsBlanks)
{
    struct Case { const char* in; const char* out; } cases[] = {
        { "SETUP.EXE", "" },
        { "SETUP.EXE /s /v", "/s /v" },
        { "\"D:\\My CD\\SETUP.EXE\"  -x ", "-x " },      // trailing blank kept
        { "\"D:\\SETUP.EXE\"", "" },
        { "\"D:\\SETUP.EXE\"-x", "-x" },
        { "SETUP.EXE\t\t a  b  ", "a  b  " },
        { "\"unterminated name", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.out, SkipProgramName(c.in, StepSingleByte)) << c.in;
}

TEST(SkipProgramName, StepsOverDoubleByteCharactersInQuotes)
{
    // 0x81 0x22 is one code-page-932 character whose trail byte reads as a quote.
    std::string cmd = "\"D:\\\x81\x22.EXE\" /q";
    EXPECT_STREQ("/q", SkipProgramName(cmd.c_str(), StepCp932));
}

TEST(ChooseShowCommand, StartupInfoOrDefault)
{
    EXPECT_EQ(2, ChooseShowCommand(true, 2));
    EXPECT_EQ(0, ChooseShowCommand(true, 0));
    EXPECT_EQ(10, ChooseShowCommand(false, 2));
}
