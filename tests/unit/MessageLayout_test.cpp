// The message box's arithmetic: growth, button sets, icon, default button,
// centring and results.
#include <gtest/gtest.h>
#include "dialogs/MessageLayout.h"

TEST(MessageGrowth, Cases)
{
    // The growth is h1 - h0 less one descent for each line, with h1 / line lines, and 0 if h1 is
    // not above h0. For 45 against 41 with lines of 15 that is 4 - 3 x 5 = -11. A line height of 0
    // must not be divided by.
    struct Case { int h0, h1, line, descent, expected; const char* what; } cases[] = {
        { 41, 64, 16, 3, 11, "four lines: 23 - 4 x 3" },
        { 41, 48, 16, 3, -2, "three lines: the growth is negative and stands" },
        { 41, 32, 16, 3, 0, "two lines fit" },
        { 41, 41, 16, 3, 0, "exactly the template's height" },
        { 41, 0, 16, 3, 0, "empty text never shrinks the box" },
        { 41, 16, 16, 3, 0, "one line" },
        { 41, 160, 16, 3, 89, "ten lines: 119 - 10 x 3" },
        { 41, 45, 15, 5, -11, "three lines of 15 with descent 5" },
        { 41, 64, 0, 3, 23, "a font without height counts no lines" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MessageGrowth(c.h0, c.h1, c.line, c.descent)) << c.what;
}

TEST(MessageGrowth, GrownTextIsLinesTimesHeightLessDescent)
{
    // Whenever the text grows, it ends up one (height - descent) per line.
    for (int nLines = 3; nLines <= 30; ++nLines) {
        // Two lines are 32 high and fit into 41, so the loop starts at three, with 48. There the
        // growth is 7 - 9 = -2, and 41 - 2 = 39 is 3 x 13.
        int h1 = nLines * 16;
        EXPECT_EQ(nLines * 13, 41 + MessageGrowth(41, h1, 16, 3)) << nLines << " lines";
    }
}

// What each set shows and answers is checked against the running box, in
// tests/wine/MessageDlg_test.cpp. Here: only bits 0-3 choose the set, and a
// button is shown exactly when it has a caption.
TEST(MessageButtons, OnlyTheLowFourBitsChooseTheSet)
{
    for (uint32_t nSet = 0; nSet < 6; ++nSet) {
        MessageButtonSet plain = MessageButtons(nSet);
        EXPECT_FALSE(plain.bKeepTemplate) << nSet;
        int nShown = 0;
        for (int i = 0; i < kMessageButtons; ++i) {
            // A caption id of 0 stands for no caption. The arrays count the buttons from 0, while
            // the messages and MessageButtonResult count them from 1.
            EXPECT_EQ(plain.nCaption[i] != 0, plain.bShown[i]) << nSet << ", button " << i + 1;
            nShown += plain.bShown[i];
        }
        EXPECT_EQ(nShown, plain.nShown) << nSet;
        // 0x30 is the error report's style.
        for (uint32_t other : { 0x30u, 0x210u, 0xFFFFF230u }) {
            // The added values all have their low four bits clear, so the or leaves the set number
            // as it is: 1 | 0x210 is 0x211, still set 1.
            MessageButtonSet set = MessageButtons(nSet | other);
            EXPECT_FALSE(set.bKeepTemplate) << std::hex << (nSet | other);
            for (int i = 0; i < kMessageButtons; ++i) {
                EXPECT_EQ(plain.nCaption[i], set.nCaption[i]) << std::hex << (nSet | other);
                EXPECT_EQ(plain.bShown[i], set.bShown[i]) << std::hex << (nSet | other);
            }
            EXPECT_EQ(plain.nShown, set.nShown) << std::hex << (nSet | other);
        }
    }
}

TEST(MessageButtons, SetsSixToFifteenKeepTheTemplate)
{
    for (uint32_t n = 6; n <= 15; ++n) {
        // These numbers have no button set of their own, so all three template buttons stay shown.
        // The added 0x230 leaves the low four bits alone and must not turn them into a known set.
        MessageButtonSet set = MessageButtons(n | 0x230);
        EXPECT_TRUE(set.bKeepTemplate) << n;
        EXPECT_EQ(3, set.nShown) << n;
        EXPECT_TRUE(set.bShown[0] && set.bShown[1] && set.bShown[2]) << n;
    }
}

TEST(MessageIconId, EveryIconValue)
{
    // Indexed by bits 4 to 7 of the style: 0x30 has the value 3 there and gives 32515. From 5 on
    // there is no icon, and the answer is 0.
    const unsigned expected[16] = { 0, 32513, 32514, 32515, 32516, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (uint32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(expected[n], MessageIconId(n << 4)) << "icon bits " << n;
        // The mask is clear in bits 4 to 7 only, so n arrives unchanged while all the bits around
        // it are set.
        EXPECT_EQ(expected[n], MessageIconId(0xFFFFFF0Fu | (n << 4))) << "with other bits, " << n;
    }
}

TEST(MessageDefaultButton, EveryDefaultValue)
{
    for (uint32_t n = 0; n < 16; ++n) {
        // Bits 8 to 11 count from 0 and buttons from 1, so 0x100 means button 2 and 0x200 button
        // 3. Values from 3 up name no button and fall back to the first.
        int expected = n == 1 ? 2 : n == 2 ? 3 : 1;
        EXPECT_EQ(expected, MessageDefaultButton(n << 8)) << "default bits " << n;
        EXPECT_EQ(expected, MessageDefaultButton(0xFFFFF0FFu | (n << 8))) << "with other bits, " << n;
    }
}

TEST(CenterMessageButtons, OneButtonCenteredAcrossTheBox)
{
    Rect box = { 100, 50, 369, 180 };          // 269 wide
    Rect b1 = { 125, 150, 204, 173 };          // 79 wide
    Rect b2 = { 212, 150, 291, 173 };
    Rect out1 = {}, out3 = { -1, -1, -1, -1 };
    CenterMessageButtons(box, b1, b2, 1, &out1, &out3);
    EXPECT_EQ(100 + (269 - 79) / 2, out1.left);
    EXPECT_EQ(out1.left + 79, out1.right);
    EXPECT_EQ(150, out1.top);
    EXPECT_EQ(173, out1.bottom);
    EXPECT_EQ(-1, out3.left);                     // button 3 is not touched
}

TEST(CenterMessageButtons, PairKeepsTheTemplateGap)
{
    Rect box = { 0, 0, 300, 120 };
    Rect b1 = { 26, 90, 105, 113 };            // 79 wide
    Rect b2 = { 114, 90, 193, 113 };           // gap of 9
    Rect out1 = {}, out3 = {};
    // Of a pair, the second button shown is button 3, yet its size and gap come from button 2's
    // template place. The pair is 167 wide, so it starts at 133 / 2 = 66; button 1 ends at 145 and
    // button 3 runs from 154 to 233.
    CenterMessageButtons(box, b1, b2, 2, &out1, &out3);
    int gw = 193 - 26;
    EXPECT_EQ((300 - gw) / 2, out1.left);
    EXPECT_EQ(out1.left + 79, out1.right);
    EXPECT_EQ(out1.left + gw, out3.right);
    EXPECT_EQ(79, out3.Width());
    EXPECT_EQ(9, out3.left - out1.right);
    EXPECT_EQ(90, out3.top);
    EXPECT_EQ(113, out3.bottom);
}

TEST(CenterMessageButtons, HalvingTruncatesTowardZero)
{
    Rect b1 = { 0, 0, 10, 5 };
    Rect b2 = { 20, 0, 30, 5 };
    Rect out1 = {}, out3 = {};
    CenterMessageButtons({ -50, 0, -29, 10 }, b1, b2, 1, &out1, &out3);    // (21 - 10) / 2 = 5
    EXPECT_EQ(-45, out1.left);
    // The pair is wider than the box, so it sticks out on the left: 40 - 2 = 38. Halving -5 with a
    // right shift would give -3 and put the pair at 37.
    CenterMessageButtons({ 40, 0, 65, 10 }, b1, b2, 2, &out1, &out3);      // (25 - 30) / 2 = -2
    EXPECT_EQ(38, out1.left);
    EXPECT_EQ(68, out3.right);
}

TEST(MessageButtonResult, OnlyTheLowFourBitsChooseTheResults)
{
    for (uint32_t nSet = 0; nSet < 6; ++nSet) {
        // Icon, default-button and higher bits do not change the results.
        for (uint32_t other : { 0x30u, 0x210u, 0xFFFF0000u }) {
            uint32_t style = nSet | other;
            for (int nButton = 1; nButton <= kMessageButtons; ++nButton)
                EXPECT_EQ(MessageButtonResult(nSet, nButton), MessageButtonResult(style, nButton))
                    << std::hex << style << ", button " << nButton;
        }
    }
    for (uint32_t n = 6; n <= 15; ++n) {
        // Sets without buttons of their own still answer: the first button is OK and the other two
        // cancel.
        EXPECT_EQ(kResultOk, MessageButtonResult(n, 1)) << n;
        EXPECT_EQ(kResultCancel, MessageButtonResult(n, 2)) << n;
        EXPECT_EQ(kResultCancel, MessageButtonResult(n, 3)) << n;
    }
}

TEST(MessageButtonResult, PositionOutsideTheButtons)
{
    // Positions count from 1 to 3, so 0 and 4 lie just outside. Both answer cancel instead of
    // reading past the set's results.
    EXPECT_EQ(kResultCancel, MessageButtonResult(0, 0));
    EXPECT_EQ(kResultCancel, MessageButtonResult(2, 4));
}
