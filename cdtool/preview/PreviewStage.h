// The folders that portico-cd preview runs the launcher in: views of the
// author's CD folder made of links, so that nothing is written into it.
#pragma once
#include <string>
#include <vector>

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
bool EmptyTheBitmapKey(const std::string& strText, std::string* pResult);

// The information file's bytes made to read under Wine as Windows reads
// them, true when they had to change: Wine skips a UTF-8 byte-order mark at
// the top, Windows reads it as three characters of the first line, which is
// then no section header. The mark becomes three bytes that neither skips
// and that make the same kind of characters in any code page (0xBE for the
// last), and the file is read in the ANSI code page, as on Windows.
bool StageWindowsReading(const std::string& strText, std::string* pResult);

// Makes strDir a view of the CD folder: a link to each file and folder at
// its top (other kinds, such as fifos, would hang the launcher: none), and
// a copy of strBuiltLauncher under the launcher's name when the folder has
// none. With pstrInfoText the information file is a copy with that text.
// False with the reason in *pWhy when it cannot be made.
bool MakePreviewView(const std::string& strCdFolder, const PreviewLauncher& launcher,
                     const std::string& strBuiltLauncher, const std::string* pstrInfoText,
                     const std::string& strDir, std::string* pWhy);

// A file's bytes as text ("" when it cannot be read), and a file written
// with the text (false when that fails).
std::string ReadTextFile(const std::string& strPath);
bool WriteTextFile(const std::string& strPath, const std::string& strText);
