// A SettingsSource over an information file's text, read by CProfileFile:
// the plain plans are tested on the files an author writes.
#pragma once
#include <string.h>
#include <string>
#include "app/ProfileFile.h"
#include "app/Settings.h"

class CProfileSettings
{
public:
    explicit CProfileSettings(const std::string& strText)
    {
        m_file.Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size(), Utf8MarkRule::AsWindows);
    }
    SettingsSource Source() const
    {
        return SettingsSource{ const_cast<CProfileFile*>(&m_file),
            [](void* p, const char* s, const char* k, char* v) {
                return static_cast<CProfileFile*>(p)->ReadString(s, k, v, 255) > 0;
            },
            [](void* p, const char* s, const char* k, int n) {
                return static_cast<int>(static_cast<CProfileFile*>(p)->ReadInt(s, k, n));
            },
            [](const char* a, const char* b) { return strcasecmp(a, b) == 0; } };
    }

private:
    CProfileFile m_file;
};
