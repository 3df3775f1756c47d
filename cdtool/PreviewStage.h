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

// Makes strDir a view of the CD folder: a link to each entry at its top,
// and a copy of strBuiltLauncher under the launcher's name when the folder
// has none. With bChooser the information file is an edited copy (above);
// false when that cannot be made, with the reason in *pWhy.
bool MakePreviewView(const std::string& strCdFolder, const PreviewLauncher& launcher,
                     const std::string& strBuiltLauncher, bool bChooser, const std::string& strDir,
                     std::string* pWhy);
