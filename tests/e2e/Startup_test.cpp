// Start-up decisions of the real launcher, seen from outside: the error
// messages for a missing information file and a single product, the bitmap
// face on displays of more than 16 colours with its window size for old and
// new looks, and the chooser dialog otherwise, from the template that the
// code page selects. Every path must end with exit code 0.
#include <gtest/gtest.h>
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {


std::vector<WindowInfo> VisibleButtons(HWND hDlg)
{
    std::vector<WindowInfo> out;
    for (const WindowInfo& w : Children(hDlg, true))
        if (_stricmp(w.className.c_str(), "Button") == 0)
            out.push_back(w);
    return out;
}

// The launcher's own message box as start-up errors show it: "Internal
// Error", the message, a single OK button, and no owner.
void ExpectErrorBox(HWND hBox, const char* pszMessage)
{
    ASSERT_NE(nullptr, hBox) << "no message box appeared";
    WindowInfo box = Inspect(hBox);
    EXPECT_EQ("#32770", box.className);
    EXPECT_EQ("Internal Error", box.text);
    EXPECT_EQ(nullptr, box.owner);
    EXPECT_EQ(pszMessage, TextOf(GetDlgItem(hBox, IDC_MSG_TEXT)));
    std::vector<WindowInfo> buttons = VisibleButtons(hBox);
    ASSERT_EQ(1u, buttons.size());
    EXPECT_EQ(IDOK, buttons[0].id);
    EXPECT_EQ("OK", buttons[0].text);
}

const char kNoInfoFile[] = "Unable to find CD information file (xxx.CD).";
const char kOneProduct[] = "Only 1 product defined.  Portico is not needed.";

// A CD with one product whose setup is the probe, so a launch would show.
const char kOneProductInfo[] =
    "[Products]\r\nCount=1\r\nProduct1=First\r\n[First]\r\nButton=First\r\nSetup=PROBE.EXE\r\n";
const char kOneProductWithBitmap[] =
    "[Products]\r\nCount=1\r\nBitmap=LOGO.BMP\r\nProduct1=First\r\n"
    "[First]\r\nButton=First\r\nSetup=PROBE.EXE\r\n";

struct ErrorCase
{
    const char* name;
    const char* exeName;
    const char* infoName;        // where the information text goes; null: none
    const char* info;
    const char* message;
};

const ErrorCase kErrorCases[] = {
    { "NoInfoFile", "SETUP.EXE", nullptr, "", kNoInfoFile },
    // Only the launcher's own name with ".CD" counts.
    { "InfoFileOfAnotherName", "AUTORUN.EXE", "SETUP.CD", kOneProductInfo, kNoInfoFile },
    { "InfoFileWithExtraExtension", "SETUP.EXE", "SETUP.EXE.CD", kOneProductInfo, kNoInfoFile },
    { "CountOne", "SETUP.EXE", "SETUP.CD", kOneProductInfo, kOneProduct },
    // The count is tested before the face is chosen.
    { "CountOneWithBitmap", "SETUP.EXE", "SETUP.CD", kOneProductWithBitmap, kOneProduct },
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

void PrepareErrorCd(const CdFolder& cd, const ErrorCase& c)
{
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.CopyIn(LauncherExe(), c.exeName));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("LOGO.BMP", SolidBitmapFile(640, 480, RGB(0, 0, 128)).Str()));
    if (c.infoName) {
        ASSERT_TRUE(cd.WriteFile(c.infoName, c.info));
    }
}

class StartupError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StartupError, ShowsMessageThenEndsCleanly)
{
    const ErrorCase& c = GetParam();
    CdFolder cd(c.exeName);
    PrepareErrorCd(cd, c);
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));

    HWND hBox = launcher.WaitForWindow();
    ASSERT_NO_FATAL_FAILURE(ExpectErrorBox(hBox, c.message));
    EXPECT_EQ(1u, launcher.Windows().size()) << "only the message box may be shown";
    ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
    ExpectCleanExit(launcher);
    EXPECT_TRUE(cd.ProbeRecords().empty()) << "nothing may be started";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupError, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& i) { return i.param.name; });

// Every way of dismissing the message box ends the launcher the same way.
enum Dismissal { kClickOk, kEnterKey, kEscapeKey, kSpaceKey, kCloseCommand };

class StartupErrorDismissed : public ::testing::TestWithParam<Dismissal> {};

TEST_P(StartupErrorDismissed, EndsCleanly)
{
    CdFolder cd;
    PrepareErrorCd(cd, kErrorCases[0]);
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hBox = launcher.WaitForWindow();
    ASSERT_NO_FATAL_FAILURE(ExpectErrorBox(hBox, kNoInfoFile));

    ASSERT_TRUE(BringToFront(hBox));
    switch (GetParam()) {
    case kClickOk: ClickCenter(GetDlgItem(hBox, IDOK)); break;
    case kEnterKey: Enter(); break;
    case kEscapeKey: Escape(); break;
    case kSpaceKey: Space(); break;
    case kCloseCommand: PostSysClose(hBox); break;
    }
    ExpectCleanExit(launcher);
}

std::string DismissalName(const ::testing::TestParamInfo<Dismissal>& i)
{
    static const char* const names[] = { "ClickOk", "Enter", "Escape", "Space", "Close" };
    return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(Ways, StartupErrorDismissed,
                         ::testing::Values(kClickOk, kEnterKey, kEscapeKey, kSpaceKey, kCloseCommand),
                         DismissalName);

// ---- The bitmap face ------------------------------------------------------------

const char kTwoProductsWithBitmap[] =
    "[Products]\r\nCount=2\r\nBitmap=LOGO.BMP\r\nTitle=Bitmap face\r\n"
    "Product1=First\r\nProduct2=Second\r\n"
    "[First]\r\nButton=First\r\nSetup=PROBE.EXE\r\n"
    "[Second]\r\nButton=Second\r\nSetup=PROBE.EXE\r\n";

struct LookCase
{
    const char* version;         // what Wine reports to the launcher
    int width, height;           // the window rectangle the launcher asks for
    bool bNewLook;               // 3.95 and later: the client area is 639 x 439
};

const LookCase kLooks[] = {
    { "win95", 649, 468, true },     // 4.0
    { "winxp", 649, 468, true },     // 5.1
    { "win7", 649, 468, true },      // 6.1
    { "win10", 649, 468, true },     // 6.2 without a manifest
    { "nt351", 641, 459, false },    // 3.51: one vertical border, not two
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.version; }

// Starts a launcher on a two-product CD with a bitmap and returns its window.
HWND StartBitmapFace(const CdFolder& cd, Process& launcher, const char* pszVersion)
{
    if (!cd.Ok() || !cd.WriteInfo(kTwoProductsWithBitmap) || !cd.AddProbe()
        || !cd.WriteFile("LOGO.BMP", SolidBitmapFile(640, 480, RGB(0, 0, 128)).Str()))
        return nullptr;
    StartOptions opt;
    opt.version = pszVersion;
    if (!launcher.Start(cd, opt))
        return nullptr;
    return launcher.WaitForWindow();
}

void ExpectBitmapFace(HWND hwnd, const LookCase& look)
{
    ASSERT_NE(nullptr, hwnd) << "no window appeared";
    WindowInfo w = Inspect(hwnd);
    EXPECT_NE("#32770", w.className) << "the chooser came up instead of the bitmap face";
    // Asked for 0x90C80000; Wine adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(Hex(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS), Hex(w.style));
    EXPECT_EQ(nullptr, w.owner);
    EXPECT_EQ(look.width, w.Width());
    EXPECT_EQ(look.height, w.Height());
    // Wine draws the same frame in either look, so only the new look's
    // client size is the one Windows would give.
    if (look.bNewLook) {
        EXPECT_EQ(639, w.ClientWidth());
        EXPECT_EQ(439, w.ClientHeight());
    }
}

class StartupBitmapFace : public ::testing::TestWithParam<LookCase> {};

TEST_P(StartupBitmapFace, WindowSizeFollowsVersion)
{
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartBitmapFace(cd, launcher, GetParam().version);
    ASSERT_NO_FATAL_FAILURE(ExpectBitmapFace(hwnd, GetParam()));
    EXPECT_EQ(1u, launcher.Windows().size()) << "only the launcher window may be shown";
    Screenshot shot;
    if (shot.Take())
        shot.Save(GetParam().version);
    PostSysClose(hwnd);
    ExpectCleanExit(launcher);
}

INSTANTIATE_TEST_SUITE_P(Versions, StartupBitmapFace, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& i) { return i.param.version; });

// 256 colours with a palette are more than 16: still the bitmap face.
TEST(StartupBitmapFaceDepth8, PaletteDisplayShowsBitmapFace)
{
    HDC hdc = GetDC(nullptr);
    ASSERT_NE(0, GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) << "not a palette display";
    EXPECT_EQ(256, GetDeviceCaps(hdc, SIZEPALETTE));
    ReleaseDC(nullptr, hdc);

    CdFolder cd;
    Process launcher;
    HWND hwnd = StartBitmapFace(cd, launcher, "win95");
    ASSERT_NO_FATAL_FAILURE(ExpectBitmapFace(hwnd, kLooks[0]));
    Screenshot shot;
    if (shot.Take())
        shot.Save("depth8");
    PostSysClose(hwnd);
    ExpectCleanExit(launcher);
}

// ---- The dialog face -------------------------------------------------------------

struct ChooserCase
{
    const char* name;
    const char* info;
    const char* title;
};

// No Count key: the chooser keeps its template's size, whatever rows it hides.
const ChooserCase kChoosers[] = {
    { "NoBitmapKey", "[Products]\r\nProduct1=First\r\n[First]\r\nButton=First\r\n", "Velmar Setup" },
    { "EmptyBitmap", "[Products]\r\nBitmap=\r\nProduct1=First\r\n[First]\r\nButton=First\r\n",
      "Velmar Setup" },
    { "BlankBitmap", "[Products]\r\nBitmap=   \r\nProduct1=First\r\n[First]\r\nButton=First\r\n",
      "Velmar Setup" },
    { "Caption", "[Products]\r\nBitmap=\r\nCaption=Choose a product\r\nProduct1=First\r\n"
      "[First]\r\nButton=First\r\n", "Choose a product" },
};

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

// Starts the launcher on the CD and expects the chooser from template nIdd.
void ExpectChooser(const CdFolder& cd, const char* pszInfo, const char* pszTitle, WORD nIdd)
{
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(pszInfo));
    ASSERT_TRUE(cd.WriteFile("LOGO.BMP", SolidBitmapFile(640, 480, RGB(0, 0, 128)).Str()));
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hDlg = launcher.WaitForWindow();
    ASSERT_NE(nullptr, hDlg) << "no window appeared";
    WindowInfo w = Inspect(hDlg);
    EXPECT_EQ("#32770", w.className);
    EXPECT_EQ(pszTitle, w.text);
    EXPECT_EQ(1u, launcher.Windows().size()) << "only the chooser may be shown";
    EXPECT_EQ(nullptr, w.owner);

    // The template's pixel size depends on its font, so the two templates
    // differ in size on every code page; the launcher's must match nIdd's.
    SIZE expected = TemplateClientSize(nIdd);
    SIZE other = TemplateClientSize(nIdd == IDD_PRODUCTS ? IDD_PRODUCTS_JA : IDD_PRODUCTS);
    ASSERT_NE(0, expected.cx);
    ASSERT_TRUE(expected.cx != other.cx || expected.cy != other.cy)
        << "the two templates cannot be told apart by size here";
    EXPECT_EQ(expected.cx, w.ClientWidth());
    EXPECT_EQ(expected.cy, w.ClientHeight());

    HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
    ASSERT_NE(nullptr, hCancel);
    EXPECT_TRUE(IsWindowVisible(hCancel));
    Screenshot shot;
    if (shot.Take())
        shot.Save("chooser");
    ASSERT_TRUE(ClickCenter(hCancel));
    ExpectCleanExit(launcher);
}

class StartupDialogFace : public ::testing::TestWithParam<ChooserCase> {};

TEST_P(StartupDialogFace, ChooserWithoutBitmap)
{
    CdFolder cd;
    ExpectChooser(cd, GetParam().info, GetParam().title, IDD_PRODUCTS);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupDialogFace, ::testing::ValuesIn(kChoosers),
                         [](const ::testing::TestParamInfo<ChooserCase>& i) { return i.param.name; });

TEST(StartupDialogFaceCp932, JapaneseTemplate)
{
    ASSERT_EQ(932u, GetACP());
    CdFolder cd;
    ExpectChooser(cd, kChoosers[1].info, "Velmar Setup", IDD_PRODUCTS_JA);
}

TEST(StartupDialogFaceCp1250, WesternTemplate)
{
    ASSERT_EQ(1250u, GetACP());
    CdFolder cd;
    ExpectChooser(cd, kChoosers[1].info, "Velmar Setup", IDD_PRODUCTS);
}

// ---- Finding the information file --------------------------------------------

// The information file found, or not, at a short path (OpenFile's) and at
// one past the 127 characters that OpenFile takes. A file that is there but
// cannot be read is not found: the user gets error 1000, not a chooser with
// nothing in it.
enum InfoFileState { kReadable, kUnreadable, kLocked, kFolder, kMissing };

struct InfoFileCase
{
    const char* name;
    bool bLongPath;
    InfoFileState state;
};

const InfoFileCase kInfoFileCases[] = {
    { "ShortPath", false, kReadable },
    { "LongPath", true, kReadable },
    { "Unreadable", false, kUnreadable },
    { "UnreadableLongPath", true, kUnreadable },
    { "Locked", false, kLocked },
    { "LockedLongPath", true, kLocked },
    { "Folder", false, kFolder },
    { "FolderLongPath", true, kFolder },
    { "Missing", false, kMissing },
    { "MissingLongPath", true, kMissing },
};

void PrintTo(const InfoFileCase& c, std::ostream* os) { *os << c.name; }

std::string LongFolder()
{
    std::string strDeep;
    for (int i = 0; i < 6; ++i)
        strDeep += "Installation media folder " + std::to_string(i) + "\\";
    return strDeep;
}

// Holds a file open without sharing, as another program may.
class CLockedFile
{
public:
    bool Lock(const std::string& strPath)
    {
        m_h = CreateFileA(strPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        return m_h != INVALID_HANDLE_VALUE;
    }
    ~CLockedFile()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

// Suite named for the unreadable cases: Wine run by root reads every file.
class StartupInfoFileUnprivileged : public ::testing::TestWithParam<InfoFileCase> {};

TEST_P(StartupInfoFileUnprivileged, FoundOnlyWhenReadable)
{
    const InfoFileCase& c = GetParam();
    CdFolder cd((c.bLongPath ? LongFolder() : std::string()) + "SETUP.EXE");
    ASSERT_TRUE(cd.Ok());
    if (c.bLongPath) {
        ASSERT_GT(cd.Path(cd.InfoName()).size(), 140u);
    } else {
        ASSERT_LT(cd.Path(cd.InfoName()).size(), 128u);
    }
    if (c.state == kReadable) {
        ExpectChooser(cd, kChoosers[0].info, "Velmar Setup", IDD_PRODUCTS);
        return;
    }
    ASSERT_TRUE(cd.WriteInfo(kChoosers[0].info));
    std::string strInfo = cd.Path(cd.InfoName());
    CLockedFile lock;
    switch (c.state) {
    case kUnreadable:
        ASSERT_TRUE(MakeUnreadable(strInfo));
        break;
    case kLocked:
        ASSERT_TRUE(lock.Lock(strInfo));
        break;
    case kFolder:
        ASSERT_TRUE(DeleteFileA(strInfo.c_str()));
        ASSERT_TRUE(CreateDirectoryA(strInfo.c_str(), nullptr));
        break;
    case kMissing:
        ASSERT_TRUE(DeleteFileA(strInfo.c_str()));
        break;
    case kReadable:
        break;
    }
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hBox = launcher.WaitForWindow();
    ASSERT_NO_FATAL_FAILURE(ExpectErrorBox(hBox, kNoInfoFile));
    EXPECT_EQ(1u, launcher.Windows().size()) << "only the message box may be shown";
    ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
    ExpectCleanExit(launcher);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupInfoFileUnprivileged, ::testing::ValuesIn(kInfoFileCases),
                         [](const ::testing::TestParamInfo<InfoFileCase>& i) { return i.param.name; });

// Folder names of double-byte characters whose second byte is a backslash
// (0x83 0x5C, 0x95 0x5C) on a Japanese system.
TEST(StartupInfoFileCp932, FoundInDoubleByteFolder)
{
    ASSERT_EQ(932u, GetACP());
    CdFolder cd("\x83\x5C\x95\x5C.V2\\\x83\x5C\\SETUP.EXE");
    ExpectChooser(cd, kChoosers[0].info, "Velmar Setup", IDD_PRODUCTS_JA);
}

}  // namespace
