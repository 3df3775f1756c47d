// A stand-in for a product's setup program or a document's associated
// program: it appends what it was started with to probe.log in its own folder
// and exits 0. One record is a few "key=value" lines and a blank line; values
// are written raw (a command line keeps its trailing blanks up to the line
// end), so tests see exactly what the launcher passed.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>

namespace {

void Append(std::string& rec, const char* key, const std::string& value)
{
    rec += key;
    rec += '=';
    rec += value;
    rec += '\n';
}

std::string Hex(DWORD n)
{
    char sz[16];
    snprintf(sz, sizeof sz, "0x%lx", static_cast<unsigned long>(n));
    return sz;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char szExe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szExe, MAX_PATH);
    char szDir[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, szDir);
    STARTUPINFOA si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    GetStartupInfoA(&si);

    std::string rec;
    Append(rec, "cmdline", GetCommandLineA());
    Append(rec, "exe", szExe);
    Append(rec, "flags", Hex(si.dwFlags));
    Append(rec, "show", std::to_string(si.wShowWindow));
    Append(rec, "cwd", szDir);
    Append(rec, "version", Hex(GetVersion()));
    Append(rec, "acp", std::to_string(GetACP()));
    rec += '\n';

    std::string log = szExe;
    log.erase(log.find_last_of('\\') + 1);
    log += "probe.log";
    HANDLE h = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    DWORD nWritten = 0;
    BOOL bOk = WriteFile(h, rec.data(), static_cast<DWORD>(rec.size()), &nWritten, nullptr);
    CloseHandle(h);
    return bOk && nWritten == rec.size() ? 0 : 1;
}
