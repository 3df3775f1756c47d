// The elevation fallback with the real shell and program search. Wine never
// asks for elevation, so WinExec's failure with error 740 is played here and
// everything after it is the launcher's own Win32 code: the program found in
// the process start's folders, ShellExecuteExA, its parameters and show
// command. The probe (built beside this program) stands for a setup program
// that needs administrator rights.
#include <gtest/gtest.h>
#include <string>
#include "app/LaunchApp.h"
#include "tests/TempFiles.h"

namespace {

std::string Folder(const std::string& strPath)
{
    return strPath.substr(0, strPath.find_last_of('\\') + 1);
}

// The value of one "key=value" line of the probe's log.
std::string Field(const std::string& strLog, const std::string& strKey)
{
    size_t pos = strLog.find(strKey + "=");
    if (pos == std::string::npos)
        return "(none)";
    pos += strKey.size() + 1;
    return strLog.substr(pos, strLog.find('\n', pos) - pos);
}

class LaunchFallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szExe[MAX_PATH];
        GetModuleFileNameA(nullptr, szExe, MAX_PATH);
        std::string probe = Folder(szExe) + "probe.exe";
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(probe.c_str())) << "probe.exe is not built";

        // A program whose name has a blank, in a folder that is current only.
        m_strDir = TempPath("portico fallback\\");
        CreateDirectoryA(m_strDir.c_str(), nullptr);
        DeleteFileA((m_strDir + "probe.log").c_str());
        ASSERT_TRUE(CopyFileA(probe.c_str(), (m_strDir + "Disk Setup.exe").c_str(), FALSE));
        GetCurrentDirectoryA(MAX_PATH, m_szOldDir);
        ASSERT_TRUE(SetCurrentDirectoryA(m_strDir.c_str()));

        m_calls = PlatformLaunchCalls();
        m_calls.pfnWinExec = [](void*, const char*, int) { return 11u; };
        m_calls.pfnLastError = [](void*) { return kErrorElevationRequired; };
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(m_szOldDir);
        DeleteFileA((m_strDir + "Disk Setup.exe").c_str());
        DeleteFileA((m_strDir + "probe.log").c_str());
        RemoveDirectoryA(m_strDir.c_str());
    }
    std::string WaitForLog() { return WaitForLogIn(m_strDir); }
    static std::string WaitForLogIn(const std::string& strDir)
    {
        std::string log;
        for (int i = 0; i < 250 && log.find("\n\n") == std::string::npos; ++i) {
            Sleep(20);
            log = ReadFileBytes(strDir + "probe.log");
        }
        return log;
    }

    std::string m_strDir;
    char m_szOldDir[MAX_PATH] = "";
    LaunchCalls m_calls = {};
};

// "Disk" names nothing, "Disk Setup.exe" the program; the parameters go on
// unchanged, with the same show command and working folder.
TEST_F(LaunchFallback, ShellStartsTheProgramWinExecWouldHaveFound)
{
    EXPECT_TRUE(StartSetupCommand("Disk Setup.exe -a  b ", SW_SHOWMINIMIZED, m_calls));
    std::string log = WaitForLog();
    ASSERT_NE(std::string::npos, log.find("\n\n")) << "the program did not start";
    EXPECT_EQ(m_strDir + "Disk Setup.exe", Field(log, "exe"));
    std::string cmdline = Field(log, "cmdline");
    ASSERT_GE(cmdline.size(), 6u);
    EXPECT_EQ("-a  b ", cmdline.substr(cmdline.size() - 6)) << cmdline;
    EXPECT_EQ(std::to_string(SW_SHOWMINIMIZED), Field(log, "show"));
    EXPECT_EQ(m_strDir.substr(0, m_strDir.size() - 1), Field(log, "cwd"));
}

TEST_F(LaunchFallback, QuotedNameWithoutParameters)
{
    EXPECT_TRUE(StartSetupCommand(("\"" + m_strDir + "Disk Setup.exe\" ").c_str(), SW_SHOWNORMAL, m_calls));
    std::string log = WaitForLog();
    EXPECT_EQ(m_strDir + "Disk Setup.exe", Field(log, "exe"));
    EXPECT_EQ(std::to_string(SW_SHOWNORMAL), Field(log, "show"));
}

// The launcher's own folder comes first, found without regard to case and
// with ".exe" added; a name from the current folder skips it.
TEST_F(LaunchFallback, LauncherFolderFirstUnlessNamedFromTheCurrentFolder)
{
    char szExe[MAX_PATH];
    GetModuleFileNameA(nullptr, szExe, MAX_PATH);
    std::string strOwn = Folder(szExe);
    ASSERT_TRUE(CopyFileA((strOwn + "probe.exe").c_str(), (strOwn + "Disk Setup.exe").c_str(), FALSE));
    DeleteFileA((strOwn + "probe.log").c_str());
    struct Case { const char* pszCommand; bool bOwn; } cases[] = {
        { "disk setup -a", true },
        { ".\\Disk Setup -a", false },
    };
    for (const Case& c : cases) {
        std::string strDir = c.bOwn ? strOwn : m_strDir;
        EXPECT_TRUE(StartSetupCommand(c.pszCommand, SW_SHOWNORMAL, m_calls)) << c.pszCommand;
        std::string log = WaitForLogIn(strDir);
        EXPECT_EQ(0, lstrcmpiA((strDir + "Disk Setup.exe").c_str(), Field(log, "exe").c_str()))
            << c.pszCommand << ": " << Field(log, "exe");
        DeleteFileA((strDir + "probe.log").c_str());
    }
    DeleteFileA((strOwn + "Disk Setup.exe").c_str());
    DeleteFileA((strOwn + "probe.log").c_str());
}

// What the shell cannot start, as when the user declines the prompt, is a
// failure: the launcher then reports 1003 (the decision is tested natively).
TEST_F(LaunchFallback, ShellFailureIsReported)
{
    EXPECT_FALSE(StartSetupCommand("NoSuchSetup.exe /s", SW_SHOWNORMAL, m_calls));
    Sleep(200);
    EXPECT_EQ("", ReadFileBytes(m_strDir + "probe.log"));
}

}  // namespace
