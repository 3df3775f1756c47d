// The folders that portico-cd preview runs the launcher in: copies of what
// the launcher reads from the author's CD folder, so that nothing run there
// can write into it or read beyond it.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "model/LauncherKeys.h"

// One launcher of the CD and the information file beside it.
struct PreviewLauncher
{
    std::string strStem;         // "SETUP" for SETUP.CD
    std::string strInfoName;     // the information file's name as on disc
    std::string strExeName;      // the launcher's name as on disc, or stem + ".EXE"
    bool bBuiltLauncher;         // the folder had none: the built one stands in
};

// The launchers of a CD folder: one for each information file (".CD", any
// case) at its top, with the program of the same name beside it when there
// is one. Sorted by name.
std::vector<PreviewLauncher> FindPreviewLaunchers(const std::string& strCdFolder);

// The information file's text with an empty "Bitmap=" as the first key of
// its first [Products] section, which the platform's profile reader then
// finds before any other: the launcher shows its chooser, as on a display of
// 16 colours or fewer. False when the text has no such section header.
// With a language, its variants of [Products] get the key first too.
bool EmptyTheBitmapKey(const std::string& strText, std::string* pResult, const char* pszLanguage = nullptr);
// The same with "Bitmap=" and strValue, or pszKey's key (Bitmap150=, ...).
bool InsertBitmapKey(const std::string& strText, const std::string& strValue, std::string* pResult,
                     const char* pszLanguage = nullptr, const char* pszKey = kKeyBitmap);

// Where the bitmap that the information file's text names is: none named,
// on the CD, not there, or somewhere the launcher is not to read it from,
// wherever that is (a full path: another drive, a share, a \\?\unix name
// of Wine's; a link out of the folder; a fifo).
enum class ShownBitmap
{
    None,
    OnCd,
    NotOnCd,
    LeadsOut,
};
// Its name into *pstrName, its stored path on the CD into *pstrStored, the
// reason it is not on the CD into *pWhy.
// With a language, the bitmap its variants name first. nPicture picks the
// picture of a display scale: 0 Bitmap=, 1 Bitmap150=, 2 Bitmap200=.
ShownBitmap FindShownBitmap(const std::string& strCdFolder, const std::string& strInfoText, std::string* pstrName,
                            std::string* pstrStored, std::string* pWhy, const char* pszLanguage = nullptr,
                            int nPicture = 0);

// Whether the program is the kit's launcher: byte for byte, or signed (as
// portico-cd sign does), which changes only the header's checksum and
// certificate entry and appends the certificate, 8-byte aligned.
bool IsKitLauncherBytes(const std::vector<uint8_t>& program, const std::vector<uint8_t>& kit);
bool IsKitLauncher(const std::string& strPath, const std::string& strKitLauncher);

// The information file's bytes made to read under Wine as Windows reads
// them, true when they had to change: Wine skips a UTF-8 byte-order mark at
// the top, Windows reads it as three characters of the first line, which is
// then no section header. The mark becomes three bytes that neither skips
// and that make the same kind of characters in any code page (0xBE for the
// last), and the file is read in the ANSI code page, as on Windows.
bool StageWindowsReading(const std::string& strText, std::string* pResult);

// Makes strDir the launcher's folder: a copy of the kit's launcher under the
// CD's launcher name, beside a copy of the information file with
// strInfoText, and a copy of each picture at its stored path on the CD.
// Nothing else of the CD is there: the launcher reads no more until a
// product is clicked. False with the reason in *pWhy.
bool MakePreviewView(const std::string& strCdFolder, const PreviewLauncher& launcher,
                     const std::string& strKitLauncher, const std::string& strInfoText,
                     const std::vector<std::string>& picturesStored, const std::string& strDir, std::string* pWhy);

// Where preview keeps the Wine prefix template: pszRoot ($PORTICO_WINE_ROOT)
// when set; else portico-cd/wine in the cache folder of the XDG rules,
// pszXdgCache when it is an absolute path, else .cache in pszHome when that
// is an absolute folder other than "/". "" when none of them names one.
std::string WineCacheFolder(const char* pszRoot, const char* pszXdgCache, const char* pszHome);

// A file's bytes as text ("" when it cannot be read), and a file written
// with the text (false when that fails).
std::string ReadTextFile(const std::string& strPath);
bool WriteTextFile(const std::string& strPath, const std::string& strText);
