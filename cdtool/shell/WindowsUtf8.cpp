// The Windows build's command line and console in UTF-8 (see WindowsUtf8.h).
#include "cdtool/shell/WindowsUtf8.h"
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

void Utf8Arguments(int* pArgc, char*** pArgv)
{
    int nArgs = 0;
    wchar_t** ppszWide = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    if (!ppszWide)
        return;
    // Kept for the whole run: argv points into them.
    static std::vector<std::string> s_args;
    static std::vector<char*> s_argv;
    s_args.assign(static_cast<size_t>(nArgs), std::string());
    bool bOk = true;
    for (int i = 0; i < nArgs && bOk; ++i) {
        int cb = ::WideCharToMultiByte(CP_UTF8, 0, ppszWide[i], -1, nullptr, 0, nullptr, nullptr);
        bOk = cb > 0;
        if (bOk) {
            s_args[i].resize(static_cast<size_t>(cb));
            ::WideCharToMultiByte(CP_UTF8, 0, ppszWide[i], -1, &s_args[i][0], cb, nullptr, nullptr);
            s_args[i].resize(static_cast<size_t>(cb - 1));
        }
    }
    ::LocalFree(ppszWide);
    if (!bOk)
        return;
    s_argv.clear();
    for (std::string& str : s_args)
        s_argv.push_back(&str[0]);
    s_argv.push_back(nullptr);
    *pArgc = nArgs;
    *pArgv = s_argv.data();
}

namespace {

UINT s_nOldOutputCp = 0;                  // 0: the console's code page was not changed

// The console's code page outlives the program: the user's own is given back.
void RestoreConsole()
{
    // Before the runtime's own flush at exit, which comes after this.
    fflush(stdout);
    fflush(stderr);
    if (s_nOldOutputCp)
        ::SetConsoleOutputCP(s_nOldOutputCp);
}

bool IsConsole(DWORD nStd)
{
    DWORD nMode = 0;
    return ::GetConsoleMode(::GetStdHandle(nStd), &nMode) != 0;
}

}  // namespace

void Utf8Console()
{
    bool bOut = IsConsole(STD_OUTPUT_HANDLE);
    bool bErr = IsConsole(STD_ERROR_HANDLE);
    if (!bOut && !bErr)
        return;
    UINT nOld = ::GetConsoleOutputCP();
    if (nOld != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        s_nOldOutputCp = nOld;
    atexit(RestoreConsole);
    // A console takes each write as whole characters: the output goes in
    // large writes, not a byte at a time, so no character is split; what is
    // left is written when the program exits. A text-mode stream would be
    // handed to the console as ANSI text: the error stream writes bytes, as
    // check's output already does.
    if (bOut)
        setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    if (bErr) {
        setvbuf(stderr, nullptr, _IOFBF, 1 << 12);
        _setmode(_fileno(stderr), _O_BINARY);
    }
}
