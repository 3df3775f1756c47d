// A bench-only tracer linked into a copy of a program: before the program's
// own entry runs, it points every entry of the program's import table at a
// small thunk that notes the time on the way in and on the way out of the
// system call, and it wraps the window procedures that the program registers
// or subclasses, so that each message's handling is timed too. At
// ExitProcess it writes the events to $PORTICO_TRACE-<pid>.txt, with times
// in microseconds from $PORTICO_BENCH_T0 (the timer's QueryPerformanceCounter
// value just before it started the process). bench/trace/phases.py turns
// them into the phase table. The program's own code is not changed.
#include <windows.h>

extern "C" void TRACE_REAL_ENTRY();

namespace {

typedef BOOL (WINAPI* PFN_QPC)(LARGE_INTEGER*);
typedef LPVOID (WINAPI* PFN_VALLOC)(LPVOID, SIZE_T, DWORD, DWORD);
typedef DWORD (WINAPI* PFN_GETENV)(LPCSTR, LPSTR, DWORD);
typedef HANDLE (WINAPI* PFN_CREATEFILE)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
typedef BOOL (WINAPI* PFN_WRITEFILE)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
typedef BOOL (WINAPI* PFN_CLOSE)(HANDLE);
typedef DWORD (WINAPI* PFN_PID)();
typedef BOOL (WINAPI* PFN_VPROTECT)(LPVOID, SIZE_T, DWORD, PDWORD);
typedef int (WINAPIV* PFN_WSPRINTF)(LPSTR, LPCSTR, ...);

// The shim's own system calls, found before the import table is patched.
PFN_QPC s_pfnQpc;
PFN_VALLOC s_pfnVirtualAlloc;
PFN_GETENV s_pfnGetEnv;
PFN_CREATEFILE s_pfnCreateFile;
PFN_WRITEFILE s_pfnWriteFile;
PFN_CLOSE s_pfnClose;
PFN_PID s_pfnPid;
PFN_VPROTECT s_pfnVirtualProtect;
PFN_WSPRINTF s_pfnSprintf;

const int kMaxHooks = 512;
const int kMaxEvents = 1 << 16;
const int kMaxDepth = 512;
const int kWndProcBase = 400;             // ids of wrapped window procedures

struct Hook
{
    const char* pszName;
    const char* pszDll;
    void* pfnTarget;
};
Hook s_hooks[kMaxHooks];
int s_nHooks;
int s_nWndProcs;

struct Event
{
    LONGLONG t;
    unsigned short nId;
    unsigned short bExit;
    DWORD adwArg[4];
    char szText[24];                      // a string argument, where one is useful
};
Event* s_pEvents;
int s_nEvents;

struct Frame
{
    void* pReturn;
    int nId;
};
Frame s_stack[kMaxDepth];
int s_nDepth;
LONGLONG s_t0, s_tStart, s_tPatched, s_freq;
BYTE* s_pThunks;

bool Same(const char* a, const char* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

void CopyText(char* pszOut, const char* pszIn)
{
    int i = 0;
    if (reinterpret_cast<UINT_PTR>(pszIn) > 0xFFFF)
        for (; i < 23 && pszIn[i]; ++i)
            pszOut[i] = pszIn[i];
    pszOut[i] = '\0';
}

LONGLONG Now()
{
    LARGE_INTEGER t;
    s_pfnQpc(&t);
    return t.QuadPart;
}

void* MakeThunk(int nId);
void Dump();

void Record(int nId, bool bExit, DWORD* pArgs)
{
    if (s_nEvents == kMaxEvents)
        return;
    Event& e = s_pEvents[s_nEvents++];
    e.t = Now();
    e.nId = static_cast<unsigned short>(nId);
    e.bExit = bExit;
    e.szText[0] = '\0';
    for (int i = 0; i < 4; ++i)
        e.adwArg[i] = pArgs ? pArgs[i] : 0;
    if (!pArgs || nId >= kWndProcBase)
        return;
    const char* pszName = s_hooks[nId].pszName;
    if (Same(pszName, "CreateWindowExA"))
        CopyText(e.szText, reinterpret_cast<const char*>(pArgs[1]));
    else if (Same(pszName, "GetPrivateProfileStringA") || Same(pszName, "GetPrivateProfileIntA"))
        CopyText(e.szText, reinterpret_cast<const char*>(pArgs[1]));
    else if (Same(pszName, "OpenFile") || Same(pszName, "CreateFileA"))
        CopyText(e.szText, reinterpret_cast<const char*>(pArgs[0]));
}

}  // namespace

// Called by the thunks (see below) with the hook's id and the address of the
// caller's return slot, whose arguments follow it. Returns the function to run.
extern "C" void* __cdecl TraceEnter(int nId, void** ppReturn)
{
    DWORD* pArgs = reinterpret_cast<DWORD*>(ppReturn + 1);
    if (nId < kWndProcBase) {
        const char* pszName = s_hooks[nId].pszName;
        // The window procedures the program hands to the system are wrapped.
        if (Same(pszName, "RegisterClassA")) {
            auto* pwc = reinterpret_cast<WNDCLASSA*>(pArgs[0]);
            int n = kWndProcBase + s_nWndProcs++;
            s_hooks[n].pfnTarget = reinterpret_cast<void*>(pwc->lpfnWndProc);
            pwc->lpfnWndProc = reinterpret_cast<WNDPROC>(MakeThunk(n));
        } else if (Same(pszName, "RegisterClassExA")) {
            auto* pwc = reinterpret_cast<WNDCLASSEXA*>(pArgs[0]);
            int n = kWndProcBase + s_nWndProcs++;
            s_hooks[n].pfnTarget = reinterpret_cast<void*>(pwc->lpfnWndProc);
            pwc->lpfnWndProc = reinterpret_cast<WNDPROC>(MakeThunk(n));
        } else if (Same(pszName, "SetWindowLongA") && static_cast<int>(pArgs[1]) == GWLP_WNDPROC) {
            int n = kWndProcBase + s_nWndProcs++;
            s_hooks[n].pfnTarget = reinterpret_cast<void*>(pArgs[2]);
            pArgs[2] = reinterpret_cast<DWORD>(MakeThunk(n));
        }
    }
    Record(nId, false, pArgs);
    if (nId < kWndProcBase && Same(s_hooks[nId].pszName, "ExitProcess"))
        Dump();
    if (s_nDepth < kMaxDepth) {
        s_stack[s_nDepth].pReturn = *ppReturn;
        s_stack[s_nDepth].nId = nId;
    }
    ++s_nDepth;
    return s_hooks[nId].pfnTarget;
}

extern "C" void* __cdecl TraceExit(DWORD dwResult)
{
    --s_nDepth;
    DWORD adw[4] = { dwResult, 0, 0, 0 };
    Record(s_stack[s_nDepth].nId, true, adw);
    return s_stack[s_nDepth].pReturn;
}

// The common part of every thunk. On entry: [esp] the hook's id, [esp+4] the
// caller's return address, then the arguments. It swaps the return address
// for TraceReturn, runs the function, and on its return (stdcall or cdecl
// alike: the caller's stack is as the function left it) goes back to the
// caller with eax and edx as the function set them.
asm(R"(
    .text
    .globl _TraceCommon
_TraceCommon:
    pushl %ecx
    pushl %edx
    leal 12(%esp), %eax
    pushl %eax
    pushl 12(%esp)
    call _TraceEnter
    addl $8, %esp
    popl %edx
    popl %ecx
    movl $_TraceReturn, 4(%esp)
    movl %eax, (%esp)
    ret
_TraceReturn:
    pushl %eax
    pushl %edx
    pushl %eax
    call _TraceExit
    addl $4, %esp
    popl %edx
    xchgl %eax, (%esp)
    ret
)");

extern "C" void TraceCommon();

namespace {

// push imm32; jmp rel32 TraceCommon
void* MakeThunk(int nId)
{
    BYTE* p = s_pThunks + 16 * nId;
    p[0] = 0x68;
    *reinterpret_cast<DWORD*>(p + 1) = static_cast<DWORD>(nId);
    p[5] = 0xE9;
    *reinterpret_cast<DWORD*>(p + 6) =
        reinterpret_cast<DWORD>(TraceCommon) - reinterpret_cast<DWORD>(p + 10);
    return p;
}

void PatchImports()
{
    auto* pBase = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* pDos = reinterpret_cast<IMAGE_DOS_HEADER*>(pBase);
    auto* pNt = reinterpret_cast<IMAGE_NT_HEADERS32*>(pBase + pDos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    DWORD dwOld;
    for (auto* pDesc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + dir.VirtualAddress);
         pDesc->Name; ++pDesc) {
        auto* pNames = reinterpret_cast<DWORD*>(pBase + pDesc->OriginalFirstThunk);
        auto* pSlots = reinterpret_cast<void**>(pBase + pDesc->FirstThunk);
        for (; *pNames && s_nHooks < kWndProcBase; ++pNames, ++pSlots) {
            if (*pNames & IMAGE_ORDINAL_FLAG32)
                continue;
            int n = s_nHooks++;
            s_hooks[n].pszName = reinterpret_cast<const char*>(pBase + *pNames + 2);
            s_hooks[n].pszDll = reinterpret_cast<const char*>(pBase + pDesc->Name);
            s_hooks[n].pfnTarget = *pSlots;
            s_pfnVirtualProtect(pSlots, sizeof *pSlots, PAGE_READWRITE, &dwOld);
            *pSlots = MakeThunk(n);
        }
    }
}

void Write(HANDLE h, const char* psz)
{
    DWORD n = 0, cb = 0;
    while (psz[n])
        ++n;
    s_pfnWriteFile(h, psz, n, &cb, nullptr);
}

// Microseconds from the timer's zero (or from the shim's start without one).
long Micro(LONGLONG t)
{
    return static_cast<long>((t - s_t0) * 1000000 / s_freq);
}

void Dump()
{
    char szPath[MAX_PATH];
    DWORD n = s_pfnGetEnv("PORTICO_TRACE", szPath, MAX_PATH - 20);
    if (!n || n >= MAX_PATH - 20)
        return;
    s_pfnSprintf(szPath + n, "-%lu.txt", s_pfnPid());
    HANDLE h = s_pfnCreateFile(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    char sz[256];
    s_pfnSprintf(sz, "# start %ld patched %ld events %d\n", Micro(s_tStart), Micro(s_tPatched), s_nEvents);
    Write(h, sz);
    s_pfnSprintf(sz, "# zero %lu %lu frequency %lu\n", static_cast<DWORD>(s_t0 >> 32),
                 static_cast<DWORD>(s_t0), static_cast<DWORD>(s_freq));
    Write(h, sz);
    for (int i = 0; i < s_nHooks; ++i) {
        s_pfnSprintf(sz, "# dll %s %s\n", s_hooks[i].pszDll, s_hooks[i].pszName);
        Write(h, sz);
    }
    for (int i = 0; i < s_nEvents; ++i) {
        const Event& e = s_pEvents[i];
        const char* pszName = e.nId >= kWndProcBase ? "WNDPROC" : s_hooks[e.nId].pszName;
        s_pfnSprintf(sz, "%ld %c %s %lx %lx %lx %lx %s\n", Micro(e.t), e.bExit ? '<' : '>', pszName,
                     e.adwArg[0], e.adwArg[1], e.adwArg[2], e.adwArg[3], e.szText);
        Write(h, sz);
    }
    s_pfnClose(h);
}

}  // namespace

extern "C" void TraceEntry()
{
    HMODULE hKernel = GetModuleHandleA("kernel32.dll");
    HMODULE hUser = LoadLibraryA("user32.dll");
    s_pfnQpc = reinterpret_cast<PFN_QPC>(GetProcAddress(hKernel, "QueryPerformanceCounter"));
    s_pfnVirtualAlloc = reinterpret_cast<PFN_VALLOC>(GetProcAddress(hKernel, "VirtualAlloc"));
    s_pfnGetEnv = reinterpret_cast<PFN_GETENV>(GetProcAddress(hKernel, "GetEnvironmentVariableA"));
    s_pfnCreateFile = reinterpret_cast<PFN_CREATEFILE>(GetProcAddress(hKernel, "CreateFileA"));
    s_pfnWriteFile = reinterpret_cast<PFN_WRITEFILE>(GetProcAddress(hKernel, "WriteFile"));
    s_pfnClose = reinterpret_cast<PFN_CLOSE>(GetProcAddress(hKernel, "CloseHandle"));
    s_pfnPid = reinterpret_cast<PFN_PID>(GetProcAddress(hKernel, "GetCurrentProcessId"));
    s_pfnVirtualProtect = reinterpret_cast<PFN_VPROTECT>(GetProcAddress(hKernel, "VirtualProtect"));
    s_pfnSprintf = reinterpret_cast<PFN_WSPRINTF>(GetProcAddress(hUser, "wsprintfA"));
    s_tStart = Now();
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    s_freq = f.QuadPart;
    char sz[32];
    DWORD n = s_pfnGetEnv("PORTICO_BENCH_T0", sz, sizeof sz);
    s_t0 = s_tStart;
    if (n && n < sizeof sz) {
        LONGLONG t = 0;
        for (const char* p = sz; *p >= '0' && *p <= '9'; ++p)
            t = t * 10 + (*p - '0');
        s_t0 = t;
    }
    s_pEvents = static_cast<Event*>(s_pfnVirtualAlloc(nullptr, sizeof(Event) * kMaxEvents,
                                                      MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    s_pThunks = static_cast<BYTE*>(s_pfnVirtualAlloc(nullptr, 16 * (kMaxHooks + 8),
                                                     MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    PatchImports();
    s_tPatched = Now();
    TRACE_REAL_ENTRY();
}
