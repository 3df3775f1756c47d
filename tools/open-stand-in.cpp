// tools/run-cd.sh's stand-in for the program that opens a document: it says
// which file the launcher asked to open, in a message box on the display and
// as a line appended to the file named by PORTICO_OPEN_LOG, which run-cd.sh
// prints on the terminal.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR pszCmdLine, int)
{
    // The registered command puts the document's path in quotes.
    if (*pszCmdLine == '"') {
        ++pszCmdLine;
        int n = lstrlenA(pszCmdLine);
        if (n > 0 && pszCmdLine[n - 1] == '"')
            pszCmdLine[n - 1] = '\0';
    }
    char szLog[MAX_PATH];
    DWORD cch = GetEnvironmentVariableA("PORTICO_OPEN_LOG", szLog, sizeof szLog);
    if (cch > 0 && cch < sizeof szLog) {
        HANDLE hLog = CreateFileA(szLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hLog != INVALID_HANDLE_VALUE) {
            DWORD cbWritten = 0;
            WriteFile(hLog, pszCmdLine, lstrlenA(pszCmdLine), &cbWritten, nullptr);
            WriteFile(hLog, "\n", 1, &cbWritten, nullptr);
            CloseHandle(hLog);
        }
    }
    char szText[MAX_PATH + 64] = "The launcher asked to open:\n";
    lstrcpynA(szText + lstrlenA(szText), pszCmdLine, MAX_PATH);
    MessageBoxA(nullptr, szText, "Document stand-in", MB_OK | MB_ICONINFORMATION);
    return 0;
}
