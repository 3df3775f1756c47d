// The launcher's own small C runtime: the process entry, static construction
// and destruction, the heap, and the few memory and string functions that
// the code and the compiler call. With it the launcher imports only system
// DLLs that every Windows version has; the C runtime DLL is missing on a bare
// Windows 95 or NT 3.51. Only the launcher links this; tests keep the
// compiler's runtime.
#include <windows.h>
#include <stddef.h>
#include "classlib/WinApp.h"

extern "C" {

typedef void (*PFN_VOID)();

// The linker's table of static constructors: a -1, the entries, a null.
extern PFN_VOID __CTOR_LIST__[];

static const int kMaxAtExit = 32;
static PFN_VOID s_apfnAtExit[kMaxAtExit];
static int s_nAtExit;

// Static destructors are registered here as their objects are constructed.
int atexit(PFN_VOID pfn)
{
    if (s_nAtExit == kMaxAtExit)
        return -1;
    s_apfnAtExit[s_nAtExit++] = pfn;
    return 0;
}

void* malloc(size_t cb)
{
    return ::HeapAlloc(::GetProcessHeap(), 0, cb ? cb : 1);
}

void free(void* p)
{
    if (p)
        ::HeapFree(::GetProcessHeap(), 0, p);
}

// The compiler may call these for copies and fills of its own. Built without
// loop-to-call rewriting (see CMakeLists.txt), or they would call themselves.
void* memcpy(void* pDest, const void* pSrc, size_t cb)
{
    auto* d = static_cast<unsigned char*>(pDest);
    auto* s = static_cast<const unsigned char*>(pSrc);
    while (cb--)
        *d++ = *s++;
    return pDest;
}

void* memmove(void* pDest, const void* pSrc, size_t cb)
{
    auto* d = static_cast<unsigned char*>(pDest);
    auto* s = static_cast<const unsigned char*>(pSrc);
    if (d < s) {
        while (cb--)
            *d++ = *s++;
    } else {
        while (cb--)
            d[cb] = s[cb];
    }
    return pDest;
}

void* memset(void* pDest, int c, size_t cb)
{
    auto* d = static_cast<unsigned char*>(pDest);
    while (cb--)
        *d++ = static_cast<unsigned char>(c);
    return pDest;
}

int memcmp(const void* pA, const void* pB, size_t cb)
{
    auto* a = static_cast<const unsigned char*>(pA);
    auto* b = static_cast<const unsigned char*>(pB);
    for (; cb; --cb, ++a, ++b)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    return 0;
}

size_t strlen(const char* psz)
{
    const char* p = psz;
    while (*p)
        ++p;
    return static_cast<size_t>(p - psz);
}

char* strchr(const char* psz, int c)
{
    for (;; ++psz) {
        if (*psz == static_cast<char>(c))
            return const_cast<char*>(psz);
        if (!*psz)
            return nullptr;
    }
}

char* strncpy(char* pszDest, const char* pszSrc, size_t n)
{
    char* d = pszDest;
    for (; n && *pszSrc; --n)
        *d++ = *pszSrc++;
    for (; n; --n)
        *d++ = '\0';
    return pszDest;
}

// A call through an unset virtual function is a programmer's error.
void __cxa_pure_virtual()
{
    ::ExitProcess(0xFFu);
}

// The process entry.
void WinMainCRTStartup()
{
    size_t n = 0;
    while (__CTOR_LIST__[n + 1])
        ++n;
    for (; n; --n)
        __CTOR_LIST__[n]();
    int nExit = RunWinApp(::GetModuleHandleA(nullptr));
    while (s_nAtExit)
        s_apfnAtExit[--s_nAtExit]();
    ::ExitProcess(static_cast<UINT>(nExit));
}

}  // extern "C"
