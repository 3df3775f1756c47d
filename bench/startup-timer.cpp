// Times programs from process start to their first finished frame, under
// Wine, alternating between them run by run. A first run of each program,
// left to settle, gives the reference: the colours of a grid of points over
// its window. A timed run ends when every point shows its reference colour.
//   startup-timer RUNS DIR1 EXE1 DIR2 EXE2
// prints one line per run and the median of each program, in milliseconds.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Target
{
    std::string strDir;
    std::string strExe;
    std::vector<POINT> points;            // screen coordinates
    std::vector<COLORREF> colours;        // the settled frame there
    std::vector<double> times;
};

struct FindState
{
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindVisibleWindow(HWND hwnd, LPARAM lp)
{
    FindState* p = reinterpret_cast<FindState*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == p->pid && IsWindowVisible(hwnd)) {
        p->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND WindowOf(DWORD pid)
{
    FindState st = { pid, nullptr };
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&st));
    return st.hwnd;
}

bool Start(const Target& t, PROCESS_INFORMATION* pPi)
{
    std::string cmd = "\"" + t.strDir + "\\" + t.strExe + "\"";
    std::vector<char> buf(cmd.begin(), cmd.end());
    buf.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    return CreateProcessA(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          t.strDir.c_str(), &si, pPi) != FALSE;
}

void Stop(PROCESS_INFORMATION& pi)
{
    HWND hwnd = WindowOf(pi.dwProcessId);
    if (hwnd)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Sleep(300);                           // let the screen under it repaint
}

double Now()
{
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

bool TakeReference(Target& t)
{
    PROCESS_INFORMATION pi;
    if (!Start(t, &pi))
        return false;
    HWND hwnd = nullptr;
    for (int i = 0; i < 500 && !hwnd; ++i, Sleep(20))
        hwnd = WindowOf(pi.dwProcessId);
    if (!hwnd) {
        Stop(pi);
        return false;
    }
    Sleep(2000);
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT origin = { 0, 0 };
    ClientToScreen(hwnd, &origin);
    HDC hScreen = GetDC(nullptr);
    for (int gy = 0; gy < 6; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
            POINT pt = { origin.x + 4 + gx * (rc.right - 8) / 7, origin.y + 4 + gy * (rc.bottom - 8) / 5 };
            t.points.push_back(pt);
            t.colours.push_back(GetPixel(hScreen, pt.x, pt.y));
        }
    ReleaseDC(nullptr, hScreen);
    Stop(pi);
    return true;
}

bool FrameDone(const Target& t, HDC hScreen)
{
    for (size_t i = 0; i < t.points.size(); ++i)
        if (GetPixel(hScreen, t.points[i].x, t.points[i].y) != t.colours[i])
            return false;
    return true;
}

bool TimeOne(Target& t)
{
    HDC hScreen = GetDC(nullptr);
    PROCESS_INFORMATION pi;
    double t0 = Now();
    if (!Start(t, &pi)) {
        ReleaseDC(nullptr, hScreen);
        return false;
    }
    bool bDone = false;
    while (!bDone && Now() - t0 < 20000)
        bDone = FrameDone(t, hScreen);
    double t1 = Now();
    ReleaseDC(nullptr, hScreen);
    Stop(pi);
    if (bDone)
        t.times.push_back(t1 - t0);
    return bDone;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: startup-timer RUNS DIR1 EXE1 DIR2 EXE2\n");
        return 2;
    }
    int nRuns = std::max(1, std::atoi(argv[1]));
    Target targets[2] = { { argv[2], argv[3], {}, {}, {} }, { argv[4], argv[5], {}, {}, {} } };
    for (Target& t : targets)
        if (!TakeReference(t)) {
            std::fprintf(stderr, "cannot start %s\\%s\n", t.strDir.c_str(), t.strExe.c_str());
            return 1;
        }
    for (int i = 0; i < nRuns; ++i)
        for (Target& t : targets) {
            if (!TimeOne(t))
                std::fprintf(stderr, "run %d of %s: no finished frame\n", i + 1, t.strExe.c_str());
            else
                std::printf("run %2d  %-16s %8.1f ms\n", i + 1, t.strExe.c_str(), t.times.back());
            std::fflush(stdout);
        }
    for (Target& t : targets)
        if (t.times.empty())
            return 1;
    std::printf("median  %-16s %8.1f ms\n", targets[0].strExe.c_str(), Median(targets[0].times));
    std::printf("median  %-16s %8.1f ms\n", targets[1].strExe.c_str(), Median(targets[1].times));
    return 0;
}
