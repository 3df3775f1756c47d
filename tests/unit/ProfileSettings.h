// A SettingsSource over an information file's text, read by CProfileFile:
// the plain plans are tested on the files an author writes.
#pragma once
#include <string>
#include "app/ProfileFile.h"

class CProfileSettings
{
public:
    explicit CProfileSettings(const std::string& strText)
    {
        m_file.Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size(), Utf8MarkRule::AsWindows);
    }
    SettingsSource Source() const { return ProfileSettings(m_file); }

private:
    CProfileFile m_file;
};
