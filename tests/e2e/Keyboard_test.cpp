// Both faces from the keyboard alone: each key the faces honour starts the
// product it should, and a screen reader names every product button by its
// caption (the accessible object of each BUTTON window).
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>
#include <vector>
#include "res/Products.h"
#include "res/resource.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/TestBitmaps.h"

using namespace e2e;

namespace {

const char kCaption[] = "Portico Keys CD";

// Three products; product n starts PROBE.EXE /n. The chooser's buttons
// carry the mnemonics A, B and C.
std::string KeysInfo(bool bBitmap)
{
    std::string s = std::string("[Products]\r\nCount=3\r\nCaption=") + kCaption + "\r\n";
    if (bBitmap)
        s += "Bitmap=IMAGE.BMP\r\n";
    for (int n = 1; n <= 3; ++n)
        s += "Product" + std::to_string(n) + "=P" + std::to_string(n) + "\r\n";
    for (int n = 1; n <= 3; ++n) {
        std::string strN = std::to_string(n);
        s += "[P" + strN + "]\r\nButton=&" + std::string(1, char('A' + n - 1)) + " product\r\nButton2=Product " +
             strN + "\r\nSetup=PROBE.EXE /" + strN + "\r\n";
    }
    return s;
}

// Alt and a letter, as a user types a mnemonic.
void AltKey(WORD vk)
{
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_MENU;
    in[1].ki.wVk = vk;
    in[2].ki.wVk = vk;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_MENU;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof in[0]);
    Sleep(60);
}

enum Key { kTab, kShiftTab, kSpace, kEnter, kAltA, kAltB, kAltC };

void Press(Key k)
{
    switch (k) {
    case kTab: Tab(); break;
    case kShiftTab: ShiftTab(); break;
    case kSpace: Space(); break;
    case kEnter: Enter(); break;
    case kAltA: AltKey('A'); break;
    case kAltB: AltKey('B'); break;
    case kAltC: AltKey('C'); break;
    }
}

struct KeysCase
{
    const char* name;
    bool bBitmap;
    std::vector<Key> keys;
    int nProduct;                         // the product started
};

// The bitmap face starts with the focus on its window: Tab walks the
// buttons in order, Shift+Tab backwards, Space starts the focused one. The
// chooser starts on its first button: Enter or Space start the focused one,
// Tab and Shift+Tab move, and Alt with a button's letter starts that
// product.
const KeysCase kKeys[] = {
    { "BitmapTabSpace1", true, { kTab, kSpace }, 1 },
    { "BitmapTabSpace2", true, { kTab, kTab, kSpace }, 2 },
    { "BitmapTabSpace3", true, { kTab, kTab, kTab, kSpace }, 3 },
    { "BitmapShiftTabSpace", true, { kShiftTab, kSpace }, 3 },
    { "ChooserEnter", false, { kEnter }, 1 },
    { "ChooserSpace", false, { kSpace }, 1 },
    { "ChooserTabEnter", false, { kTab, kEnter }, 2 },
    { "ChooserShiftTabSpace", false, { kShiftTab, kShiftTab, kSpace }, 3 },
    { "ChooserAltC", false, { kAltC }, 3 },
    { "ChooserAltB", false, { kAltB }, 2 },
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class KeyboardStart : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeyboardStart, KeysAloneStartTheProduct)
{
    const KeysCase& c = GetParam();
    SetCursorPos(0, 0);                   // no mouse move takes the focus
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(KeysInfo(c.bBitmap)));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("IMAGE.BMP", RichBitmap(300, 201)));
    Process launcher;
    HWND hwnd = c.bBitmap ? (launcher.Start(cd) ? launcher.WaitForWindowTitled(kCaption) : nullptr)
                          : StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(hwnd, IDC_PRODUCT3) != nullptr; }));
    ASSERT_TRUE(BringToFront(hwnd));
    // Keys go where the focus is once the face has set it.
    HWND hFirst = c.bBitmap ? hwnd : GetDlgItem(hwnd, IDC_PRODUCT1);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(hwnd).focus == hFirst; }));
    for (Key k : c.keys)
        Press(k);
    ExpectCleanExit(launcher);
    std::vector<ProbeRecord> r;
    ASSERT_TRUE(WaitUntil([&] { return !(r = cd.ProbeRecords()).empty(); }));
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("PROBE.EXE /" + std::to_string(c.nProduct), r[0].cmdline.substr(0, 12));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardStart, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeysCase>& i) { return std::string(i.param.name); });

// Alt+F4 closes the bitmap face and starts nothing.
TEST(KeyboardClose, AltF4EndsTheBitmapFace)
{
    CdFolder cd;
    ASSERT_TRUE(cd.WriteInfo(KeysInfo(true)));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("IMAGE.BMP", RichBitmap(300, 201)));
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hwnd = launcher.WaitForWindowTitled(kCaption);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(BringToFront(hwnd));
    AltKey(VK_F4);
    ExpectCleanExit(launcher);
    EXPECT_TRUE(cd.ProbeRecords().empty());
}

// What a screen reader reads from each product button: its caption, never
// an empty name; a line break in a caption stays in the name.
TEST(ScreenReader, EachButtonIsNamedByItsCaption)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    CdFolder cd;
    std::string strInfo = KeysInfo(true);
    strInfo.replace(strInfo.find("Button2=Product 2"), 17, "Button2=Second\\nProduct");
    ASSERT_TRUE(cd.WriteInfo(strInfo));
    ASSERT_TRUE(cd.WriteFile("IMAGE.BMP", RichBitmap(300, 201)));
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hwnd = launcher.WaitForWindowTitled(kCaption);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(hwnd, IDC_PRODUCT3) != nullptr; }));
    const char* const names[] = { "Product 1", "Second\r\nProduct", "Product 3" };
    for (int n = 1; n <= 3; ++n) {
        HWND hButton = GetDlgItem(hwnd, ProductButtonId(n));
        EXPECT_EQ("Button", Inspect(hButton).className);
        IAccessible* pAcc = nullptr;
        ASSERT_EQ(S_OK, AccessibleObjectFromWindow(hButton, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                   reinterpret_cast<void**>(&pAcc)));
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR bstrName = nullptr;
        EXPECT_EQ(S_OK, pAcc->get_accName(self, &bstrName));
        std::wstring strName = bstrName ? std::wstring(bstrName, SysStringLen(bstrName)) : std::wstring();
        std::string strWant = names[n - 1];
        EXPECT_EQ(std::wstring(strWant.begin(), strWant.end()), strName) << "product " << n;
        EXPECT_FALSE(strName.empty());
        SysFreeString(bstrName);
        pAcc->Release();
    }
    PostClose(hwnd);
    ExpectCleanExit(launcher);
    CoUninitialize();
}

}  // namespace
