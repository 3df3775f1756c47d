// The path of a file as the file system is to be given it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A UTF-8 path as std::filesystem takes it. On Windows a path too long for
// the old limit of 260 characters is made a full path in the \\?\ form, as
// Windows tools do, and a path in that form (given so, or made) gets "\"
// for every "/", which the form does not take as a separator.
std::filesystem::path NativePath(const std::string& strUtf8);

struct NativeEntry
{
    std::string strName;                  // UTF-8
    bool bFolder;                         // a folder, or a link to one
};

// The entries of a folder, without "." and "..", in the order the file
// system gives them; false with a one-line reason when it cannot be read.
// On Windows a folder of any length is read, which the C runtime's folder
// listing refuses past 260 characters.
bool ListNativeFolder(const std::string& strFolder, std::vector<NativeEntry>* pEntries, std::string* pstrError);
