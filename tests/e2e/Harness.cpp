// The end-to-end harness: files, registry, processes, windows, input and
// screenshots, all from outside the launcher (see Harness.h).
#include "tests/e2e/Harness.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tests/MemorySurface.h"

// Unix paths of the built programs and of the scratch space, from CMake.
#ifndef PORTICO_EXE_UNIX
#error "PORTICO_EXE_UNIX must name the built launcher"
#endif
#ifndef PROBE_EXE_UNIX
#error "PROBE_EXE_UNIX must name the built probe"
#endif
#ifndef E2E_WORK_UNIX
#error "E2E_WORK_UNIX must name the scratch folder"
#endif
#ifndef PORTICO_CD_UNIX
#error "PORTICO_CD_UNIX must name the native portico-cd"
#endif

namespace e2e {

// ---- Where things are ----------------------------------------------------

std::string ToWindowsPath(const std::string& strUnixPath)
{
    // Wine's Z: drive stands for the Unix root, so "/tmp/a" becomes "Z:\tmp\a". The path has to be
    // absolute for the result to mean the same file.
    std::string s = "Z:" + strUnixPath;
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

std::string ToUnixPath(const std::string& strWindowsPath)
{
    // Wine's kernel32 exports the mapping that its own file calls use.
    typedef char*(__cdecl * UnixNameFn)(const WCHAR*);
    // Looked up at run time because only Wine has this export; elsewhere the result is the empty
    // string, which callers take as failure.
    UnixNameFn pfn = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!pfn)
        return std::string();
    WCHAR wsz[MAX_PATH];
    // The length -1 converts the terminator too. A path that does not fit in MAX_PATH characters
    // makes the call return 0 and ends in the empty string.
    if (!MultiByteToWideChar(CP_ACP, 0, strWindowsPath.c_str(), -1, wsz, MAX_PATH))
        return std::string();
    char* psz = pfn(wsz);
    if (!psz)
        return std::string();
    std::string s = psz;
    // The mapping returns a block from the process heap that the caller owns, so it is freed once
    // copied.
    HeapFree(GetProcessHeap(), 0, psz);
    return s;
}

std::string LauncherExe()
{
    // PORTICO_E2E_LAUNCHER (a Windows path) runs the tests against another build.
    const char* psz = getenv("PORTICO_E2E_LAUNCHER");
    // A variable that is set but empty counts as unset.
    return psz && *psz ? std::string(psz) : ToWindowsPath(PORTICO_EXE_UNIX);
}
std::string ProbeExe() { return ToWindowsPath(PROBE_EXE_UNIX); }

std::string WorkDir()
{
    // The trailing backslash is part of the contract: callers append names directly.
    return ToWindowsPath(E2E_WORK_UNIX) + "\\";
}

std::string CurrentTestName()
{
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parametrised tests have slashes in both names, so "Boxes/ErrorBox" becomes "Boxes_ErrorBox"
    // and the result can serve as a file or folder name. Outside a running test there is no test
    // info and the name is "none".
    std::string s = pInfo ? std::string(pInfo->test_suite_name()) + "." + pInfo->name() : "none";
    for (char& c : s)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return s;
}

// ---- What the probe recorded ---------------------------------------------

std::vector<ProbeRecord> ParseProbeLog(const std::string& strText)
{
    std::vector<ProbeRecord> records;
    ProbeRecord rec;
    bool bOpen = false;
    size_t pos = 0;
    while (pos < strText.size()) {
        size_t end = strText.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then lies past the size
        // and the loop ends.
        if (end == std::string::npos)
            end = strText.size();
        std::string line = strText.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) {
            // Only a record that has received a field is stored, so leading or repeated blank
            // lines add no empty records.
            if (bOpen)
                records.push_back(rec);
            rec = ProbeRecord();
            bOpen = false;
            continue;
        }
        // Split at the first equals sign, so a value may hold more of them: "cmdline=x a=b" gives
        // "x a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string v = line.substr(eq + 1);
        // Every key lands in the map, known or not; the chain below only adds typed copies of the
        // known ones. Base 0 in strtoul accepts both decimal and 0x numbers.
        rec.fields[key] = v;
        bOpen = true;
        if (key == "cmdline") rec.cmdline = v;
        else if (key == "exe") rec.exe = v;
        else if (key == "cwd") rec.cwd = v;
        else if (key == "flags") rec.flags = strtoul(v.c_str(), nullptr, 0);
        else if (key == "show") rec.show = atoi(v.c_str());
        else if (key == "version") rec.version = strtoul(v.c_str(), nullptr, 0);
        else if (key == "acp") rec.acp = strtoul(v.c_str(), nullptr, 0);
    }
    // A record without its closing blank line was cut while being written.
    return records;
}

// ---- Files ---------------------------------------------------------------

// The position of the last backslash that is a separator: on double-byte
// systems a character's second byte may be 0x5C too.
static size_t LastSeparator(const std::string& str)
{
    size_t nLast = std::string::npos;
    // CharNextA steps over both bytes of a double-byte character, so a trail byte 0x5C is never
    // looked at. Without a separator the result is npos.
    for (const char* p = str.c_str(); *p; p = CharNextA(p))
        if (*p == '\\')
            nLast = static_cast<size_t>(p - str.c_str());
    return nLast;
}

// Creates the missing parents first by calling itself on the part before the last separator: for
// "D:\a\b\" it reaches "D:", which counts as present, then makes "D:\a" and "D:\a\b".
bool MakeDirs(const std::string& strDir)
{
    std::string dir = strDir;
    while (!dir.empty() && LastSeparator(dir) == dir.size() - 1)
        dir.pop_back();
    if (dir.empty() || (dir.size() == 2 && dir[1] == ':'))
        return true;
    DWORD attr = GetFileAttributesA(dir.c_str());
    // Something of that name exists already; that is success only if it is a folder, not a file.
    if (attr != INVALID_FILE_ATTRIBUTES)
        return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t slash = LastSeparator(dir);
    if (slash != std::string::npos && !MakeDirs(dir.substr(0, slash)))
        return false;
    // Another process may have made the folder since the check above, which is just as good.
    return CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

namespace {

// Removes what is inside strDir (with trailing backslash), keeping strDir.
bool EmptyTree(const std::string& strDir)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((strDir + "*").c_str(), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    bool bOk = true;
    do {
        std::string name = fd.cFileName;
        // These two entries name the folder itself and its parent; following them would leave the
        // tree or never end.
        if (name == "." || name == "..")
            continue;
        std::string path = strDir + name;
        // The call stands before "&& bOk" so that one failure does not stop the remaining entries
        // from being removed. RemoveTree comes back here for the subfolder's contents.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            bOk = RemoveTree(path) && bOk;
        else {
            // DeleteFile refuses a file with the read-only attribute, so the attribute is cleared
            // first.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            bOk = DeleteFileA(path.c_str()) && bOk;
        }
    } while (FindNextFileA(hFind, &fd));
    // Closed before returning, because RemoveTree deletes this folder next and an open search can
    // hold on to it.
    FindClose(hFind);
    return bOk;
}

}  // namespace

bool RemoveTree(const std::string& strDir)
{
    std::string dir = strDir;
    while (!dir.empty() && LastSeparator(dir) == dir.size() - 1)
        dir.pop_back();
    // A folder that is not there is already removed, so callers need not check first.
    if (GetFileAttributesA(dir.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    return EmptyTree(dir + "\\") && RemoveDirectoryA(dir.c_str());
}

// Starts a Unix program, given by its path on Z:, which Wine starts like any
// other but cannot wait for: callers wait for its effect instead.
static bool StartUnixProgram(const std::string& strCmd)
{
    // CreateProcess takes a writable command line, so it gets a terminated copy instead of the
    // string's own buffer.
    std::vector<char> buf(strCmd.begin(), strCmd.end());
    buf.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// A folder that an earlier run left with a file made unreadable: Wine cannot
// delete that file until it has its permissions back.
static bool ForceRemoveTree(const std::string& strDir)
{
    // The plain removal is tried first; the Unix chmod is started only when that fails.
    if (RemoveTree(strDir))
        return true;
    std::string strUnix = ToUnixPath(strDir);
    // The capital X gives execute permission to folders, which they need to be entered, without
    // making ordinary files executable.
    if (strUnix.empty() || !StartUnixProgram("Z:\\bin\\chmod -R u+rwX \"" + strUnix + "\""))
        return false;
    // chmod runs on its own and cannot be waited for, so the removal is repeated until it succeeds
    // or the time is up.
    return WaitUntil([&] { return RemoveTree(strDir); });
}

CdFolder::CdFolder(const std::string& strExeName, Location where)
    : m_strExeName(strExeName)
{
    if (where == kDriveD) {
        // Only the drive with-wine.sh made for this run may be emptied.
        if (!getenv("PORTICO_RIG_DIR") || GetDriveTypeA("D:\\") == DRIVE_NO_ROOT_DIR) {
            // Fatal assertions cannot be used in a constructor, so problems are recorded as
            // ordinary failures and the test itself has to check Ok().
            ADD_FAILURE() << "drive D: needs the run folder of with-wine.sh";
            return;
        }
        m_strDir = "D:\\";
        // The root of a drive cannot be deleted and made again, so only its contents go.
        m_bOk = EmptyTree(m_strDir);
    } else {
        // Short paths, as on a real CD: the launcher's file calls take at
        // most 127 characters. Under with-wine.sh the folders go on D:,
        // numbered in the order they are made and named after the test.
        static int s_nFolders = 0;
        char szSeq[16];
        // The counter belongs to the whole test process, so two folders made by one test get
        // different names, such as "01-" and "02-" before the same text.
        snprintf(szSeq, sizeof szSeq, "%02d-", ++s_nFolders);
        std::string name = CurrentTestName();
        for (char& c : name)
            if (c == '.')
                c = '_';
        // Keeps 15 characters, a tilde and the last 24, 40 in all. The end is kept because that is
        // where the names of parametrised cases differ.
        if (name.size() > 40)
            name = name.substr(0, 15) + "~" + name.substr(name.size() - 24);
        name = szSeq + name;
        if (getenv("PORTICO_RIG_DIR") && GetDriveTypeA("D:\\") != DRIVE_NO_ROOT_DIR)
            m_strDir = "D:\\" + name + "\\";
        else
            m_strDir = WorkDir() + "cd\\" + name + "\\";
        // Each folder starts empty, so files left by an earlier run cannot influence the test.
        m_bOk = ForceRemoveTree(m_strDir) && MakeDirs(m_strDir);
    }
    if (!m_bOk)
        ADD_FAILURE() << "cannot prepare the CD folder " << m_strDir;
}

// Replaces the extension: "SETUP.EXE" gives "SETUP.CD". A dot before the last separator belongs to
// a folder, so "V1.0\SETUP" has no extension and gives "V1.0\SETUP.CD".
std::string CdFolder::InfoName() const
{
    size_t dot = m_strExeName.find_last_of('.');
    size_t slash = LastSeparator(m_strExeName);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return m_strExeName + ".CD";
    return m_strExeName.substr(0, dot) + ".CD";
}

bool CdFolder::WriteInfo(const std::string& strText) const
{
    // Also puts the launcher in place under the folder's program name, so a test that calls this
    // needs no separate copy. Tests without an information file must copy it themselves.
    return CopyIn(LauncherExe(), m_strExeName) && WriteFile(InfoName(), strText);
}

bool CdFolder::WriteFile(const std::string& strName, const std::string& strContent) const
{
    std::string path = Path(strName);
    // The name may contain subfolders; they are created before the file is written.
    return MakeDirs(path.substr(0, LastSeparator(path))) && WriteFileBytes(path, strContent);
}

bool CdFolder::CopyIn(const std::string& strSource, const std::string& strName) const
{
    std::string path = Path(strName);
    // FALSE lets the copy replace a file that is already there, so repeated calls for the same
    // name work.
    return MakeDirs(path.substr(0, LastSeparator(path)))
        && CopyFileA(strSource.c_str(), path.c_str(), FALSE);
}

bool CdFolder::AddProbe(const std::string& strName) const
{
    return CopyIn(ProbeExe(), strName);
}

std::vector<ProbeRecord> CdFolder::ProbeRecords(const std::string& strSubDir) const
{
    std::string dir = m_strDir;
    if (!strSubDir.empty())
        dir += strSubDir + "\\";
    std::string text;
    // The result of the read is dropped on purpose of the count: a test that expects no start
    // simply looks for an empty list of records.
    ReadFileBytes(dir + "probe.log", &text);
    return ParseProbeLog(text);
}

std::string TwoProductInfo(const std::string& strCaption)
{
    // Both products start the same program; only the second passes "/b", so the recorded command
    // line tells which one was chosen. The text names IMAGE.BMP but does not create it.
    return "[Products]\r\nCount=2\r\nBitmap=IMAGE.BMP\r\nCaption=" + strCaption
        + "\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton2=First\r\nSetup=PROBE.EXE\r\n"
          "[B]\r\nButton2=Second\r\nSetup=PROBE.EXE /b\r\n";
}

bool MakeUnreadable(const std::string& strPath)
{
    // Takes the permissions away on the Unix side, then polls until opening the file is refused.
    std::string strUnix = ToUnixPath(strPath);
    if (strUnix.empty() || !StartUnixProgram("Z:\\bin\\chmod 000 \"" + strUnix + "\""))
        return false;
    return WaitUntil([&] {
        HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a refusal for lack of access counts. Any other error keeps the wait going, so a
        // missing file does not pass as an unreadable one.
        if (h == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_ACCESS_DENIED;
        CloseHandle(h);
        return false;
    });
}

// ---- Registry settings of the Wine prefix ---------------------------------

namespace {

// A null pszName sets the key's default value. The key is created if needed, and the stored size
// includes the terminator, as REG_SZ expects.
bool SetString(HKEY hRoot, const std::string& strKey, const char* pszName, const std::string& strValue)
{
    HKEY h = nullptr;
    if (RegCreateKeyExA(hRoot, strKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr)
        != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExA(h, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.c_str()),
                            static_cast<DWORD>(strValue.size() + 1));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

}  // namespace

bool SetWindowsVersion(const std::string& strExeName, const std::string& strVersion)
{
    // Wine looks up per-program settings by the bare file name, so this affects every program of
    // that name in the prefix, wherever it lies. It must be set before the program starts.
    std::string key = "Software\\Wine\\AppDefaults\\" + strExeName;
    if (!strVersion.empty())
        return SetString(HKEY_CURRENT_USER, key, "Version", strVersion);
    HKEY h = nullptr;
    // An empty version means no override; a key that cannot be opened is taken as having none.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS)
        return true;
    LONG r = RegDeleteValueA(h, "Version");
    RegCloseKey(h);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

bool RegisterDocumentType(const std::string& strExt, const std::string& strProgram)
{
    // strExt must begin with its dot, which is cut off here: ".abc" gives the type name
    // "PorticoTestabc".
    std::string progId = "PorticoTest" + strExt.substr(1);
    // The extension points to the type name, and that to the open command. The quotes keep paths
    // with spaces together, and the shell puts the document's path in place of %1.
    return SetString(HKEY_CLASSES_ROOT, strExt, nullptr, progId)
        && SetString(HKEY_CLASSES_ROOT, progId + "\\shell\\open\\command", nullptr,
                     "\"" + strProgram + "\" \"%1\"");
}

// ---- The launcher process --------------------------------------------------

Process::~Process()
{
    // A launcher still running when a test ends, for instance after a failed assertion, is stopped
    // here and does not disturb the next test.
    Kill();
}

bool Process::Start(const std::string& strExePath, const StartOptions& opt)
{
    // One object holds at most one process: starting again ends the previous one and closes its
    // handles.
    Kill();
    // For a bare file name LastSeparator gives npos, and npos + 1 wraps to 0, so the whole string
    // is used.
    if (!SetWindowsVersion(strExePath.substr(LastSeparator(strExePath) + 1), opt.version))
        return false;
    // A given command line replaces the whole default, including the program's own name; the
    // program file itself still comes from strExePath.
    std::string cmd = opt.cmdLine.empty() ? "\"" + strExePath + "\"" : opt.cmdLine;
    std::string dir = opt.curDir;
    if (dir.empty())
        dir = strExePath.substr(0, LastSeparator(strExePath) + 1);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // A negative value leaves the flag out, so the program sees no show command in its start-up
    // data.
    if (opt.showCmd >= 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(opt.showCmd);
    }
    std::vector<char> buf(cmd.begin(), cmd.end());
    buf.push_back('\0');
    if (!CreateProcessA(strExePath.c_str(), buf.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        dir.c_str(), &si, &m_pi)) {
        // Back to the empty state, so that Running, Windows and Kill see no process.
        m_pi = PROCESS_INFORMATION();
        return false;
    }
    // The result is ignored: a program may end before it is ever idle, and callers then wait for
    // the window or the exit they need.
    WaitForInputIdle(m_pi.hProcess, 5000);
    return true;
}

bool Process::Start(const CdFolder& cd, const StartOptions& opt)
{
    return Start(cd.ExePath(), opt);
}

bool Process::Running() const
{
    return m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitForExit(DWORD nMs, DWORD* pCode) const
{
    // On a timeout, or without a process, *pCode is left untouched; callers set it to a value they
    // would not expect beforehand.
    if (!m_pi.hProcess || WaitForSingleObject(m_pi.hProcess, nMs) != WAIT_OBJECT_0)
        return false;
    if (pCode)
        GetExitCodeProcess(m_pi.hProcess, pCode);
    return true;
}

void Process::Kill()
{
    if (!m_pi.hProcess)
        return;
    if (Running()) {
        TerminateProcess(m_pi.hProcess, 0xDEAD);
        // TerminateProcess returns before the process is gone. Waiting matters because its program
        // file cannot be replaced or deleted while it runs.
        WaitForSingleObject(m_pi.hProcess, 5000);
    }
    CloseHandle(m_pi.hThread);
    CloseHandle(m_pi.hProcess);
    // Clearing the handles makes a second Kill, such as the one in the destructor, do nothing.
    m_pi = PROCESS_INFORMATION();
}

namespace {

struct EnumState
{
    DWORD pid;
    bool bVisibleOnly;
    std::vector<HWND>* pOut;
};

// Called by EnumWindows for each top-level window; lp carries the EnumState of Process::Windows.
// It returns TRUE throughout, since FALSE would end the enumeration early.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp)
{
    EnumState* p = reinterpret_cast<EnumState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == p->pid && (!p->bVisibleOnly || IsWindowVisible(hwnd)))
        p->pOut->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> Process::Windows(bool bVisibleOnly) const
{
    std::vector<HWND> out;
    // After the process has ended its id is still used here, until Kill; the open handle keeps the
    // system from giving that id to another process.
    if (!m_pi.hProcess)
        return out;
    EnumState st = { m_pi.dwProcessId, bVisibleOnly, &out };
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&st));
    return out;
}

HWND Process::WaitForWindow(DWORD nMs, const std::function<bool(HWND)>& pred) const
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND h : Windows())
            if (!pred || pred(h)) {
                // The first window that matches wins; without a predicate that is simply the first
                // one listed.
                found = h;
                return true;
            }
        // Once the process has ended and no window is left none can appear, so the wait stops
        // early with found still null.
        return !Running() && Windows().empty();
    }, nMs);
    return found;
}

HWND Process::WaitForWindowTitled(const std::string& strTitle, DWORD nMs) const
{
    return WaitForWindow(nMs, [&](HWND h) { return TextOf(h) == strTitle; });
}

HWND Process::WaitForOtherWindow(HWND hOld, DWORD nMs) const
{
    return WaitForWindow(nMs, [&](HWND h) { return h != hOld; });
}

// ---- Looking at windows ----------------------------------------------------

std::string TextOf(HWND hwnd)
{
    // WM_GETTEXT reaches controls of other processes too (GetWindowText does not).
    char sz[1024] = "";
    // The timeout keeps a hung target from hanging the tests. Without an answer the buffer stays
    // empty, and text beyond 1023 characters is cut.
    SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof sz, reinterpret_cast<LPARAM>(sz),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return sz;
}

WindowInfo Inspect(HWND hwnd)
{
    WindowInfo w;
    w.hwnd = hwnd;
    char sz[256] = "";
    GetClassNameA(hwnd, sz, sizeof sz);
    w.className = sz;
    w.text = TextOf(hwnd);
    w.style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    w.exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    w.id = GetDlgCtrlID(hwnd);
    GetWindowRect(hwnd, &w.window);
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    POINT pt = { 0, 0 };
    ClientToScreen(hwnd, &pt);
    // The client rectangle starts at 0,0, so it is moved to screen coordinates to be comparable
    // with w.window: an origin at (103, 126) and a size of 200 by 80 give {103, 126, 303, 206}.
    w.client = { pt.x, pt.y, pt.x + rc.right, pt.y + rc.bottom };
    w.visible = IsWindowVisible(hwnd) != FALSE;
    w.enabled = IsWindowEnabled(hwnd) != FALSE;
    w.owner = GetWindow(hwnd, GW_OWNER);
    // GetParent would return the owner for a popup window; GA_PARENT keeps parent and owner apart.
    w.parent = GetAncestor(hwnd, GA_PARENT);
    return w;
}

std::vector<WindowInfo> Children(HWND hwnd, bool bVisibleOnly)
{
    std::vector<WindowInfo> out;
    // Walks the direct children only, in z-order; children of children are not visited.
    for (HWND h = GetWindow(hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (!bVisibleOnly || IsWindowVisible(h))
            out.push_back(Inspect(h));
    return out;
}

int DefaultButtonId(HWND hDlg)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutA(hDlg, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 2000, &r);
    // The high word tells whether the low word holds an id at all. No default button and no answer
    // in time both give 0.
    return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : 0;
}

HICON WindowIcon(HWND hwnd, WPARAM nType)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutA(hwnd, WM_GETICON, nType, 0, SMTO_ABORTIFHUNG, 2000, &r);
    // Null means that the window reported no icon or did not answer in time.
    return reinterpret_cast<HICON>(r);
}

HICON StaticIcon(HWND hStatic)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutA(hStatic, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &r);
    return reinterpret_cast<HICON>(r);
}

namespace {

INT_PTR CALLBACK PassiveDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    // FALSE leaves each message to the default dialog handling.
    return FALSE;
}

}  // namespace

// Creates the dialog in the test process for a moment, so that the system itself converts dialog
// units to pixels. The template must be among the test program's own resources; if it cannot be
// created, the size is 0 by 0.
SIZE TemplateClientSize(WORD nTemplateId)
{
    SIZE size = { 0, 0 };
    HWND h = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nTemplateId), nullptr,
                                PassiveDialogProc, 0);
    if (!h)
        return size;
    RECT rc = {};
    GetClientRect(h, &rc);
    DestroyWindow(h);
    size.cx = rc.right;
    size.cy = rc.bottom;
    return size;
}

ThreadFocus FocusOf(HWND hAnyWindowOfThread)
{
    ThreadFocus f;
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    // GetFocus would see only the calling thread's own windows; this call reads the state of
    // another process's thread.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hAnyWindowOfThread, nullptr), &gti)) {
        f.active = gti.hwndActive;
        f.focus = gti.hwndFocus;
        f.capture = gti.hwndCapture;
    }
    return f;
}

// Calls f at least once, then about every 20 ms. As f runs many times, it must be harmless to
// repeat.
bool WaitUntil(const std::function<bool()>& f, DWORD nMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (f())
            return true;
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The last call catches a condition that came true just as the time ran out.
        if (GetTickCount() - start >= nMs)
            return f();
        Sleep(20);
    }
}

// ---- Driving it --------------------------------------------------------------

bool BringToFront(HWND hwnd)
{
    // hwnd may be a control, but only a top-level window can be in the foreground.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (GetForegroundWindow() != top)
        SetForegroundWindow(top);
    // The switch may take effect after the call returns, so the result is judged by the actual
    // foreground window.
    return WaitUntil([&] { return GetForegroundWindow() == top; }, 2000);
}

namespace {

INPUT KeyInput(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    return in;
}

INPUT MouseInput(DWORD dwFlags, LONG dx = 0, LONG dy = 0)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.dwFlags = dwFlags;
    return in;
}

// The target handles input in its own time; a short pause lets it do so
// before the next event or the next look.
void LetItRun()
{
    Sleep(60);
}

}  // namespace

void PressKey(WORD vk, bool bShift)
{
    // Shift goes down before the key and up after it. All events go in with one SendInput call, so
    // no other input can slip between them.
    std::vector<INPUT> in;
    if (bShift)
        in.push_back(KeyInput(VK_SHIFT, false));
    in.push_back(KeyInput(vk, false));
    in.push_back(KeyInput(vk, true));
    if (bShift)
        in.push_back(KeyInput(VK_SHIFT, true));
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    LetItRun();
}

bool MoveMouse(HWND hwnd, POINT ptClient)
{
    POINT pt = ptClient;
    ClientToScreen(hwnd, &pt);
    // Absolute input is in 1/65536 of the screen; the pixel reached is
    // floor(n * width / 65536), so round the fraction up.
    LONG cx = GetSystemMetrics(SM_CXSCREEN);
    LONG cy = GetSystemMetrics(SM_CYSCREEN);
    // With a width of 800, x = 1 gives (65536 + 799) / 800 = 82, and 82 * 800 / 65536 is pixel 1
    // again; rounding down would give 81 and land on pixel 0. The 64-bit constant keeps the
    // product from overflowing.
    LONG nx = static_cast<LONG>((pt.x * 65536LL + cx - 1) / cx);
    LONG ny = static_cast<LONG>((pt.y * 65536LL + cy - 1) / cy);
    INPUT in = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, nx, ny);
    SendInput(1, &in, sizeof in);
    LetItRun();
    POINT now = {};
    GetCursorPos(&now);
    // Reports whether the pointer really arrived; a point outside the screen, for example, gives
    // false.
    return now.x == pt.x && now.y == pt.y;
}

bool Click(HWND hwnd, POINT ptClient)
{
    // Another window lying on top would receive the click, so the target comes to the front before
    // the pointer moves.
    BringToFront(hwnd);
    bool bThere = MoveMouse(hwnd, ptClient);
    // These events carry no position: they act wherever MoveMouse left the pointer. They are sent
    // even if it missed, and the return value tells the caller.
    INPUT in[2] = { MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP) };
    SendInput(2, in, sizeof(INPUT));
    LetItRun();
    return bThere;
}

bool ClickCenter(HWND hChild)
{
    RECT rc = {};
    GetClientRect(hChild, &rc);
    return Click(hChild, POINT{ rc.right / 2, rc.bottom / 2 });
}

void PostClose(HWND hwnd)
{
    // Posted, not sent, so the call returns at once even if closing leads the target into a modal
    // dialog.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

void PostSysClose(HWND hwnd)
{
    // Arrives as the system menu's Close command does; default handling then turns it into
    // WM_CLOSE, so both steps of the target are exercised.
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// ---- Screenshots ---------------------------------------------------------------

bool Screenshot::Take()
{
    m_nWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nHeight = GetSystemMetrics(SM_CYSCREEN);
    // Dropped first, so that a failed call does not leave the previous picture to be taken for a
    // new one.
    m_bits.clear();
    HDC hScreen = GetDC(nullptr);
    if (!hScreen)
        return false;
    bool bOk = false;
    {
        MemorySurface surface(m_nWidth, m_nHeight);
        if (surface.Ok()) {
            bOk = BitBlt(surface.Dc(), 0, 0, m_nWidth, m_nHeight, hScreen, 0, 0, SRCCOPY) != FALSE;
            // GDI may still hold the copy in its batch; it must be finished before the bits are
            // read directly from memory.
            GdiFlush();
            if (bOk)
                m_bits.assign(surface.Bits(), surface.Bits() + m_nWidth * m_nHeight);
        }
    }
    ReleaseDC(nullptr, hScreen);
    return bOk;
}

COLORREF Screenshot::Pixel(int x, int y) const
{
    // CLR_INVALID is no colour that a pixel can have, so a point outside the picture does not
    // match a real one.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || m_bits.empty())
        return CLR_INVALID;
    DWORD v = m_bits[static_cast<size_t>(y) * m_nWidth + x];
    // The bits hold red in the third byte and blue in the lowest, a COLORREF the reverse:
    // 0x00000080 in memory becomes RGB(0, 0, 128), which is 0x00800000.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

COLORREF Screenshot::ClientPixel(HWND hwnd, int x, int y) const
{
    // The position is looked up now, not when the picture was taken, so the window must still
    // exist and must not have moved since.
    POINT pt = { x, y };
    ClientToScreen(hwnd, &pt);
    return Pixel(pt.x, pt.y);
}

bool Screenshot::SaveBmp(const std::string& strPath) const
{
    if (m_bits.empty())
        return false;
    // A bottom-up file, which every viewer reads.
    uint32_t cbImage = static_cast<uint32_t>(m_bits.size() * 4);
    // The pixels start after the 14-byte file header and the 40-byte info header. At 800 by 600
    // the image takes 1,920,000 bytes and the file 1,920,054.
    Bytes file = FileHeader(14 + 40, 14 + 40 + cbImage);
    file.Add(InfoHeader(m_nWidth, m_nHeight, 32, 0, cbImage));
    // The rows in memory run from the top down, so they are written last row first. Rows of 4-byte
    // pixels need no padding.
    for (int y = m_nHeight - 1; y >= 0; --y)
        file.Add(&m_bits[static_cast<size_t>(y) * m_nWidth], static_cast<size_t>(m_nWidth) * 4);
    return WriteFileBytes(strPath, file.Str());
}

std::string Screenshot::Save(const std::string& strTag) const
{
    std::string dir = WorkDir() + "shots\\";
    std::string path = dir + CurrentTestName() + "-" + strTag + ".bmp";
    // The empty string reports that the folder or the file could not be written.
    return MakeDirs(dir) && SaveBmp(path) ? path : std::string();
}

HWND StartForDialog(const CdFolder& cd, Process& launcher, const StartOptions& opt)
{
    if (!launcher.Start(cd, opt))
        return nullptr;
    // "#32770" is the system's class for dialogs. A null result means either that the start failed
    // or that no dialog came in time; the launcher stays with the caller's Process object either
    // way.
    return launcher.WaitForWindow(15000, [](HWND h) { return Inspect(h).className == "#32770"; });
}

void ExpectCleanExit(const Process& launcher, DWORD nMs)
{
    DWORD nCode = 0xFFFFFFFF;
    // A fatal assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(launcher.WaitForExit(nMs, &nCode)) << "the launcher did not end";
    EXPECT_EQ(0u, nCode);
    EXPECT_TRUE(launcher.Windows(false).empty()) << "a window outlived the launcher";
}

ClientShot SettledShot(HWND hwnd)
{
    ClientShot prev(hwnd);
    RECT rc = {};
    GetClientRect(hwnd, &rc);
    // Compares shots taken 100 ms apart until two are equal, for about three seconds at most.
    for (int i = 0; i < 30; ++i) {
        Sleep(100);
        ClientShot next(hwnd);
        bool bSame = true;
        for (int y = 0; y < rc.bottom && bSame; ++y)
            for (int x = 0; x < rc.right && bSame; ++x)
                bSame = prev.At(x, y) == next.At(x, y);
        // Taken over before the check, so the newest shot is returned even if the window never
        // comes to rest.
        prev = next;
        if (bSame)
            break;
    }
    return prev;
}

bool DecodeWithImageMagick(const std::string& strBmp, int nWidth, int nHeight,
                           std::vector<COLORREF>* pPixels)
{
    std::string strOut = strBmp + ".rgb";
    // A file left by an earlier conversion must not be read as the result of this one.
    DeleteFileA(strOut.c_str());
    std::string strUnixBmp = ToUnixPath(strBmp), strUnixOut = ToUnixPath(strOut);
    if (strUnixBmp.empty() || strUnixOut.empty())
        return false;
    if (RunUnix({ "convert", strUnixBmp, "-depth", "8", "rgb:" + strUnixOut }) != 0)
        return false;
    std::string raw;
    size_t nBytes = static_cast<size_t>(nWidth) * nHeight * 3;
    // The raw output has no header, only three bytes per pixel, so its size is the one check on
    // the dimensions: 640 by 480 must give 921,600 bytes.
    if (!ReadFileBytes(strOut, &raw) || raw.size() != nBytes)
        return false;
    pPixels->clear();
    for (size_t i = 0; i < nBytes; i += 3)
        pPixels->push_back(RGB(static_cast<unsigned char>(raw[i]),
                               static_cast<unsigned char>(raw[i + 1]),
                               static_cast<unsigned char>(raw[i + 2])));
    return true;
}

void ExpectImageAt(HWND hwnd, const ClientShot& shot, const RECT& rcImage,
                   const std::vector<COLORREF>& decoded, int cxColumn)
{
    RECT rcClient = {};
    GetClientRect(hwnd, &rcClient);
    int nWidth = rcImage.right - rcImage.left;
    int nWrong = 0;
    for (int y = 0; y < rcClient.bottom; ++y) {
        for (int x = 0; x < rcClient.right - cxColumn; ++x) {
            POINT pt = { x, y };
            COLORREF crWant = PtInRect(&rcImage, pt)
                ? decoded[static_cast<size_t>(y - rcImage.top) * nWidth + (x - rcImage.left)]
                : RGB(0, 0, 0);
            COLORREF crGot = shot.At(x, y);
            if (crGot != crWant && ++nWrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << Hex(crGot) << ", want "
                              << Hex(crWant);
        }
    }
    EXPECT_EQ(0, nWrong) << "pixels that differ; screenshot " << shot.Save("image");
}

std::string Hex(DWORD n)
{
    char sz[16];
    snprintf(sz, sizeof sz, "0x%08lX", static_cast<unsigned long>(n));
    return sz;
}

// ---- Programs as files --------------------------------------------------------

bool ReadImports(const std::string& strPath, std::set<std::string>* pDlls,
                 std::set<std::string>* pFunctions)
{
    std::string image;
    if (!ReadFileBytes(strPath, &image) || image.size() < sizeof(IMAGE_DOS_HEADER))
        return false;
    // Every read of the file goes through this bounds check, which gives null when the wanted
    // bytes do not lie wholly within the image.
    auto at = [&](size_t off, size_t cb) { return off + cb <= image.size() ? image.data() + off : nullptr; };
    auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(pDos->e_lfanew, sizeof(IMAGE_NT_HEADERS32)));
    if (!pNt || pNt->Signature != IMAGE_NT_SIGNATURE)
        return false;
    auto* pSections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        at(pDos->e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + pNt->FileHeader.SizeOfOptionalHeader,
           sizeof(IMAGE_SECTION_HEADER) * pNt->FileHeader.NumberOfSections));
    if (!pSections)
        return false;
    // Turns an address in the loaded program into a position in the file. With a section at 0x2000
    // whose data starts at 0x1200, 0x2010 becomes 0x1210. An address in no section gives the
    // file's size, which the bounds check then rejects.
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < pNt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = pSections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return image.size();
    };
    DWORD rvaImports = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (size_t off = fileOffset(rvaImports);; off += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        auto* pDesc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(off, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (!pDesc)
            return false;
        // A descriptor without a name ends the table, and this is the only successful way out. On
        // failure the sets keep what was added so far.
        if (!pDesc->Name)
            return true;
        const char* pszDll = at(fileOffset(pDesc->Name), 1);
        if (!pszDll)
            return false;
        std::string dll = pszDll;
        // DLL names are not case-sensitive, so one spelling makes them comparable; function names
        // keep their case, as in "KERNEL32.DLL!CreateFileA".
        for (char& c : dll)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        pDlls->insert(dll);
        // The original table keeps the names even where the other has been filled with addresses;
        // some linkers leave it out, and then the second one holds them.
        DWORD rvaThunks = pDesc->OriginalFirstThunk ? pDesc->OriginalFirstThunk : pDesc->FirstThunk;
        for (size_t t = fileOffset(rvaThunks);; t += sizeof(DWORD)) {
            auto* pThunk = reinterpret_cast<const DWORD*>(at(t, sizeof(DWORD)));
            if (!pThunk)
                return false;
            if (!*pThunk)
                break;
            // Imported by number, so there is no name to record; the DLL itself is already in the
            // set.
            if (*pThunk & IMAGE_ORDINAL_FLAG32)
                continue;
            // A two-byte hint stands before the name.
            const char* pszName = at(fileOffset(*pThunk) + 2, 1);
            if (!pszName)
                return false;
            pFunctions->insert(dll + "!" + pszName);
        }
    }
}

// ---- Unix programs -------------------------------------------------------------

std::string PorticoCdUnix() { return PORTICO_CD_UNIX; }

std::string TestWorkDirUnix()
{
    // Emptied at each call, so a test should call this once and keep the result.
    std::string strDir = WorkDir() + "tests\\" + CurrentTestName() + "\\";
    if (!ForceRemoveTree(strDir) || !MakeDirs(strDir))
        return std::string();
    std::string strUnix = ToUnixPath(strDir);
    while (!strUnix.empty() && strUnix.back() == '/')
        strUnix.pop_back();
    return strUnix;
}

namespace {

std::string ShellQuoted(const std::string& s)
{
    // Within single quotes the shell leaves everything alone except the quote itself, which is
    // closed, escaped and reopened: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

int RunUnix(const std::vector<std::string>& args, std::string* pOutput, DWORD nMs)
{
    static int s_nRun = 0;
    // Test, process id and counter together keep the files of different runs apart, also when two
    // test processes share the folder.
    std::string strName = CurrentTestName() + "-" + std::to_string(GetCurrentProcessId()) + "-"
        + std::to_string(++s_nRun);
    std::string strDir = WorkDir() + "unix\\";
    std::string strUnixDir = std::string(E2E_WORK_UNIX) + "/unix/";
    if (!MakeDirs(strDir))
        return -1;
    std::string strCommand;
    for (const std::string& a : args)
        strCommand += (strCommand.empty() ? "" : " ") + ShellQuoted(a);
    // The Unix side gets the Windows PATH from Wine; the usual one instead.
    std::string strScript = "PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin; export PATH\n"
        + strCommand + " >" + ShellQuoted(strUnixDir + strName + ".out") + " 2>&1 </dev/null\n"
        "echo $? >" + ShellQuoted(strUnixDir + strName + ".tmp") + "\n"
        "mv " + ShellQuoted(strUnixDir + strName + ".tmp") + " " + ShellQuoted(strUnixDir + strName + ".status") + "\n";
    // This file is the signal that the program has ended. The script writes the code to a .tmp
    // file and renames it, so the poll below does not meet a half-written status.
    std::string strStatus = strDir + strName + ".status";
    // Process ids recur, so a status from an earlier run may bear the same name and would end the
    // wait at once.
    DeleteFileA(strStatus.c_str());
    if (!WriteFileBytes(strDir + strName + ".sh", strScript))
        return -1;
    if (!StartUnixProgram("Z:\\bin\\sh " + strUnixDir + strName + ".sh"))
        return -1;
    std::string strText;
    // When the time runs out the result is -1, but the program is not stopped.
    if (!WaitUntil([&] { return ReadFileBytes(strStatus, &strText) && !strText.empty(); }, nMs))
        return -1;
    if (pOutput)
        ReadFileBytes(strDir + strName + ".out", pOutput);
    // Exit codes from the shell lie between 0 and 255, so they cannot be confused with the -1 used
    // for failures here. The output read above holds standard output and standard error together.
    return atoi(strText.c_str());
}

}  // namespace e2e
