// The start-up error boxes of the real launcher as the user sees them: the
// exclamation icon beside the text, one centred OK button, no owner, a tidy
// layout on screen; OK and Escape both end the launcher with code 0. Each box
// is saved as a screenshot under the run's shots folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

const DWORD kExitMs = 10000;

struct BoxCase
{
    const char* name;
    const char* info;            // the information file; null: none
    const char* message;
};

const BoxCase kCases[] = {
    { "NoInfoFile", nullptr, "Unable to find CD information file (xxx.CD)." },
    { "CountOne", "[Products]\r\nCount=1\r\nProduct1=First\r\n[First]\r\nSetup=PROBE.EXE\r\n",
      "Only 1 product defined.  Portico is not needed." },
    // The count is checked before the bitmap face would be chosen.
    { "CountOneWithBitmap",
      "[Products]\r\nCount=1\r\nBitmap=BACK.BMP\r\nProduct1=First\r\n[First]\r\nSetup=PROBE.EXE\r\n",
      "Only 1 product defined.  Portico is not needed." },
};

enum Dismissal { kOk, kEscape };

// Share of the pixels of the icon control that equal the stock icon drawn
// here the same way the static control draws it: on the dialog's grey, at the
// control's size.
double IconMatch(const Screenshot& shot, HWND hIcon, LPCSTR pszStockIcon)
{
    RECT rc;
    GetClientRect(hIcon, &rc);
    int cx = rc.right, cy = rc.bottom;
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBmp = CreateCompatibleBitmap(hScreen, cx, cy);
    HGDIOBJ hOld = SelectObject(hMem, hBmp);
    HBRUSH hGrey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(hMem, &rc, hGrey);
    DrawIconEx(hMem, 0, 0, LoadIconA(nullptr, pszStockIcon), cx, cy, 0, nullptr, DI_NORMAL);
    int nSame = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (GetPixel(hMem, x, y) == shot.ClientPixel(hIcon, x, y))
                ++nSame;
    SelectObject(hMem, hOld);
    DeleteObject(hGrey);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    return cx > 0 && cy > 0 ? static_cast<double>(nSame) / (cx * cy) : 0.0;
}

class ErrorBox : public ::testing::TestWithParam<std::tuple<BoxCase, Dismissal>> {};

TEST_P(ErrorBox, LooksRightAndEndsTheLauncher)
{
    const BoxCase& c = std::get<0>(GetParam());
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.CopyIn(LauncherExe(), cd.ExeName()));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("BACK.BMP", SolidBitmapFile(640, 480, RGB(0, 0, 128)).Str()));
    if (c.info) {
        ASSERT_TRUE(cd.WriteInfo(c.info));
    }

    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hBox = launcher.WaitForWindowTitled("Internal Error");
    ASSERT_NE(nullptr, hBox) << "no error box appeared";
    EXPECT_EQ(1u, launcher.Windows().size()) << "the box is the only window";

    WindowInfo box = Inspect(hBox);
    EXPECT_EQ("#32770", box.className);
    EXPECT_EQ(nullptr, box.owner);
    HWND hText = GetDlgItem(hBox, IDC_MSG_TEXT);
    HWND hIcon = GetDlgItem(hBox, IDC_MSG_ICON);
    EXPECT_EQ(c.message, TextOf(hText));

    // One OK button, centred across the box, default and focused.
    std::vector<WindowInfo> buttons;
    for (const WindowInfo& w : Children(hBox, true))
        if (_stricmp(w.className.c_str(), "Button") == 0)
            buttons.push_back(w);
    ASSERT_EQ(1u, buttons.size());
    const WindowInfo& ok = buttons[0];
    EXPECT_EQ(IDOK, ok.id);
    EXPECT_EQ("OK", ok.text);
    EXPECT_LE(abs((ok.window.left - box.client.left) - (box.client.right - ok.window.right)), 1)
        << "OK spans " << ok.window.left << ".." << ok.window.right << " in a client area "
        << box.client.left << ".." << box.client.right;
    EXPECT_EQ(IDOK, DefaultButtonId(hBox));
    EXPECT_EQ(ok.hwnd, FocusOf(hBox).focus);

    // The icon beside the text, level with its top; text and button inside
    // the box, the text above the button.
    WindowInfo icon = Inspect(hIcon), text = Inspect(hText);
    EXPECT_TRUE(icon.visible);
    EXPECT_NE(nullptr, StaticIcon(hIcon));
    EXPECT_LT(icon.window.right, text.window.left);
    EXPECT_EQ(icon.window.top, text.window.top);
    EXPECT_LE(text.window.bottom, ok.window.top);
    EXPECT_LE(ok.window.bottom, box.client.bottom);
    EXPECT_LE(text.window.right, box.client.right);

    // Let the box paint, then compare its icon with the stock icons.
    Sleep(300);
    Screenshot shot;
    ASSERT_TRUE(shot.Take());
    std::string path = shot.Save(c.name);
    EXPECT_FALSE(path.empty());
    double nExclamation = IconMatch(shot, hIcon, IDI_EXCLAMATION);
    EXPECT_GE(nExclamation, 0.98) << "the icon does not look like the exclamation icon";
    for (LPCSTR pszOther : { IDI_HAND, IDI_QUESTION, IDI_ASTERISK })
        EXPECT_LT(IconMatch(shot, hIcon, pszOther), nExclamation);

    ASSERT_TRUE(BringToFront(hBox));
    if (std::get<1>(GetParam()) == kOk)
        ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
    else
        Escape();
    DWORD nCode = 0xFFFFFFFF;
    ASSERT_TRUE(launcher.WaitForExit(kExitMs, &nCode)) << "the launcher did not end";
    EXPECT_EQ(0u, nCode);
    EXPECT_TRUE(cd.ProbeRecords().empty()) << "nothing may be started";
}

INSTANTIATE_TEST_SUITE_P(Boxes, ErrorBox,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(kOk, kEscape)),
                         [](const ::testing::TestParamInfo<ErrorBox::ParamType>& i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) == kOk ? "Ok" : "Escape");
                         });

}  // namespace
