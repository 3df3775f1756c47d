// Times programs from process start to their first finished frame, under
// Wine, alternating between them run by run.
//   startup-timer RUNS DIR1 EXE1 DIR2 EXE2 [DIR3 EXE3 ...]
// A first run of each program, left to settle, gives its reference: the
// pixels of its whole window on the screen. The timer says whether each
// reference equals the first program's, pixel for pixel. A timed run starts
// the program and ends when the screen shows its reference: first a grid of
// points over the window matches (cheap to poll), then the whole window.
// Polls start once the program first waits for input (it has painted by
// then) and come a millisecond apart (POLL_SLEEP; -1 polls back to back,
// WAIT_IDLE=0 polls from the start), so that the timer's round trips to the
// X server do not slow the program's own; SETTLE is the pause after an exit
// (ms, default 300).
// Each round runs every program once, in an order of its own (a fixed
// pseudo-random shuffle), so that no program always comes first or always
// follows the same one: a program's exit leaves the window system work
// that slows whatever starts next. It prints one line per run,
// the median of each program in milliseconds, and for each pair of programs
// the median of the per-round ratios with its 95 % bootstrap interval and
// quartiles, the ratio of the medians and that of the lower quartiles. The
// child sees PORTICO_BENCH_T0, the start time as a QueryPerformanceCounter
// value, so a traced build can tell its phases from the same zero.
#include <windows.h>
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "tests/MemorySurface.h"

namespace {

struct Target
{
    std::string strDir;
    std::string strExe;
    RECT rcWindow;                        // screen coordinates of its settled window
    std::vector<POINT> points;            // screen coordinates of the grid
    std::vector<COLORREF> colors;        // the settled frame there
    std::vector<DWORD> frame;             // the settled window, 32 bits a pixel
    std::vector<double> times;            // one per round; 0 when it did not finish
    std::vector<DWORD> pids;              // the process of each round
};

// A screen capture of one window-sized rectangle.
class CCapture
{
public:
    CCapture(int cx, int cy) : m_surface(cx, cy), m_hScreen(GetDC(nullptr)) {}
    ~CCapture() { ReleaseDC(nullptr, m_hScreen); }
    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;
    const DWORD* Take(int x, int y)
    {
        BitBlt(m_surface.Dc(), 0, 0, m_surface.Width(), m_surface.Height(), m_hScreen, x, y, SRCCOPY);
        GdiFlush();
        return m_surface.Bits();
    }
    size_t Pixels() const { return static_cast<size_t>(m_surface.Width()) * m_surface.Height(); }

private:
    MemorySurface m_surface;
    HDC m_hScreen;
};

int g_nPollSleep = 1;                     // ms between polls; -1 polls back to back
bool g_bWaitIdle = true;
double g_dIdle = 0;
DWORD g_nSettle = 300;                    // ms after an exit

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

LONGLONG Ticks()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Now()
{
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    return 1000.0 * static_cast<double>(Ticks()) / static_cast<double>(freq.QuadPart);
}

bool Start(const Target& t, PROCESS_INFORMATION* pPi)
{
    std::string cmd = "\"" + t.strDir + "\\" + t.strExe + "\"";
    std::vector<char> buf(cmd.begin(), cmd.end());
    buf.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    char szT0[32];
    snprintf(szT0, sizeof szT0, "%lld", static_cast<long long>(Ticks()));
    SetEnvironmentVariableA("PORTICO_BENCH_T0", szT0);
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
    Sleep(g_nSettle);                     // let the screen under it repaint
}

bool GridDone(const Target& t, HDC hScreen)
{
    for (size_t i = 0; i < t.points.size(); ++i)
        if (GetPixel(hScreen, t.points[i].x, t.points[i].y) != t.colors[i])
            return false;
    return true;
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
    GetWindowRect(hwnd, &t.rcWindow);
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT origin = { 0, 0 };
    ClientToScreen(hwnd, &origin);
    HDC hScreen = GetDC(nullptr);
    for (int gy = 0; gy < 6; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
            POINT pt = { origin.x + 4 + gx * (rc.right - 8) / 7, origin.y + 4 + gy * (rc.bottom - 8) / 5 };
            t.points.push_back(pt);
            t.colors.push_back(GetPixel(hScreen, pt.x, pt.y));
        }
    ReleaseDC(nullptr, hScreen);
    CCapture capture(t.rcWindow.right - t.rcWindow.left, t.rcWindow.bottom - t.rcWindow.top);
    const DWORD* p = capture.Take(t.rcWindow.left, t.rcWindow.top);
    t.frame.assign(p, p + capture.Pixels());
    Stop(pi);
    return true;
}

// How many pixels of two references differ; -1 when the windows differ in
// place or size.
long FrameDifference(const Target& a, const Target& b)
{
    if (!EqualRect(&a.rcWindow, &b.rcWindow) || a.frame.size() != b.frame.size())
        return -1;
    long n = 0;
    for (size_t i = 0; i < a.frame.size(); ++i)
        n += (a.frame[i] & 0xFFFFFF) != (b.frame[i] & 0xFFFFFF);
    return n;
}

bool FrameDone(const Target& t, CCapture& capture)
{
    const DWORD* p = capture.Take(t.rcWindow.left, t.rcWindow.top);
    for (size_t i = 0; i < t.frame.size(); ++i)
        if ((p[i] & 0xFFFFFF) != (t.frame[i] & 0xFFFFFF))
            return false;
    return true;
}

bool TimeOne(Target& t)
{
    HDC hScreen = GetDC(nullptr);
    CCapture capture(t.rcWindow.right - t.rcWindow.left, t.rcWindow.bottom - t.rcWindow.top);
    // A frame still on the screen from before would end the run at once.
    for (int i = 0; i < 100 && GridDone(t, hScreen); ++i)
        Sleep(20);
    PROCESS_INFORMATION pi = {};
    double t0 = Now();
    if (!Start(t, &pi)) {
        ReleaseDC(nullptr, hScreen);
        t.times.push_back(0);
        t.pids.push_back(0);
        return false;
    }
    // Every poll of the screen is a round trip to the display server the
    // program draws through: none until its thread first waits for input,
    // which it does only once it has painted, and then not back to back.
    if (g_bWaitIdle)
        WaitForInputIdle(pi.hProcess, 20000);
    g_dIdle = Now() - t0;
    bool bDone = false;
    while (!bDone && Now() - t0 < 20000) {
        bDone = GridDone(t, hScreen) && FrameDone(t, capture);
        if (!bDone && g_nPollSleep >= 0)
            Sleep(static_cast<DWORD>(g_nPollSleep));
    }
    double t1 = Now();
    ReleaseDC(nullptr, hScreen);
    Stop(pi);
    t.times.push_back(bDone ? t1 - t0 : 0);
    t.pids.push_back(pi.dwProcessId);
    return bDone;
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    double pos = q * static_cast<double>(v.size() - 1);
    size_t i = static_cast<size_t>(pos);
    double frac = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] + frac * (v[i + 1] - v[i]) : v[i];
}

// A 95 % interval of the median per-round ratio: the median of rounds drawn
// again, with replacement, many times (a bootstrap; fixed seed, so a run's
// figures can be printed again from its times).
void Interval(const std::vector<double>& ratios, double* pLow, double* pHigh)
{
    const int kDraws = 4000;
    std::vector<double> medians;
    std::vector<double> sample(ratios.size());
    unsigned nSeed = 2463534242u;
    for (int d = 0; d < kDraws && !ratios.empty(); ++d) {
        for (double& r : sample) {
            nSeed ^= nSeed << 13;
            nSeed ^= nSeed >> 17;
            nSeed ^= nSeed << 5;
            r = ratios[nSeed % ratios.size()];
        }
        medians.push_back(Quantile(sample, 0.5));
    }
    *pLow = Quantile(medians, 0.025);
    *pHigh = Quantile(medians, 0.975);
}

std::vector<double> Finished(const std::vector<double>& v)
{
    std::vector<double> out;
    for (double d : v)
        if (d > 0)
            out.push_back(d);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || argc % 2) {
        std::fprintf(stderr, "usage: startup-timer RUNS DIR1 EXE1 DIR2 EXE2 [DIR EXE ...]\n");
        return 2;
    }
    int nRuns = std::max(1, atoi(argv[1]));
    if (const char* psz = getenv("POLL_SLEEP"))
        g_nPollSleep = atoi(psz);
    if (const char* psz = getenv("WAIT_IDLE"))
        g_bWaitIdle = atoi(psz) != 0;
    if (const char* psz = getenv("SETTLE"))
        g_nSettle = static_cast<DWORD>(atoi(psz));
    std::vector<Target> targets;
    for (int i = 2; i + 1 < argc; i += 2)
        targets.push_back(Target{ argv[i], argv[i + 1], {}, {}, {}, {}, {}, {} });
    for (Target& t : targets)
        if (!TakeReference(t)) {
            std::fprintf(stderr, "cannot start %s\\%s\n", t.strDir.c_str(), t.strExe.c_str());
            return 1;
        }
    for (size_t k = 1; k < targets.size(); ++k) {
        long n = FrameDifference(targets[0], targets[k]);
        if (n < 0)
            printf("frame   %-18s window not at the place and size of %s's\n",
                        targets[k].strExe.c_str(), targets[0].strExe.c_str());
        else
            printf("frame   %-18s %ld of %zu pixels differ from %s's\n",
                        targets[k].strExe.c_str(), n, targets[0].frame.size(),
                        targets[0].strExe.c_str());
    }
    const size_t nTargets = targets.size();
    std::vector<size_t> order(nTargets);
    for (size_t j = 0; j < nTargets; ++j)
        order[j] = j;
    unsigned nSeed = 12345;
    for (int i = 0; i < nRuns; ++i) {
        for (size_t j = nTargets - 1; j > 0; --j) {
            nSeed = nSeed * 1103515245u + 12345u;
            std::swap(order[j], order[(nSeed >> 16) % (j + 1)]);
        }
        for (size_t j = 0; j < nTargets; ++j) {
            Target& t = targets[order[j]];
            if (!TimeOne(t))
                std::fprintf(stderr, "run %d of %s: no finished frame\n", i + 1, t.strExe.c_str());
            else
                printf("run %2d  %-18s %8.1f ms  pid %lu  idle %.1f\n", i + 1, t.strExe.c_str(), t.times.back(),
                            t.pids.back(), g_dIdle);
            std::fflush(stdout);
        }
    }
    for (Target& t : targets) {
        if (Finished(t.times).empty())
            return 1;
        printf("median  %-18s %8.1f ms\n", t.strExe.c_str(), Quantile(Finished(t.times), 0.5));
    }
    for (size_t j = 0; j < nTargets; ++j)
        for (size_t k = j + 1; k < nTargets; ++k) {
            std::vector<double> ratios;
            for (int i = 0; i < nRuns; ++i)
                if (targets[j].times[i] > 0 && targets[k].times[i] > 0)
                    ratios.push_back(targets[j].times[i] / targets[k].times[i]);
            double mj = Quantile(Finished(targets[j].times), 0.5);
            double mk = Quantile(Finished(targets[k].times), 0.5);
            // Load from other programs only ever adds time: the lower
            // quartiles are the steadier comparison on a busy machine.
            double qj = Quantile(Finished(targets[j].times), 0.25);
            double qk = Quantile(Finished(targets[k].times), 0.25);
            double dLow = 0, dHigh = 0;
            Interval(ratios, &dLow, &dHigh);
            printf("ratio   %s / %s: per round %.4f (95 %% interval %.4f to %.4f; quartiles %.3f to %.3f, %zu rounds), medians %.3f, lower quartiles %.3f\n",
                        targets[j].strExe.c_str(), targets[k].strExe.c_str(),
                        Quantile(ratios, 0.5), dLow, dHigh, Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                        ratios.size(), mj / mk, qj / qk);
        }
    return 0;
}
