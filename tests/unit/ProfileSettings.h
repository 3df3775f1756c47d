// A SettingsSource over an information file's text, read by CProfileFile:
// the plain plans are tested on the files an author writes.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "platform/ProfileFile.h"

class CProfileSettings
{
public:
    explicit CProfileSettings(const std::string& strText)
    {
        m_file.Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size(), Utf8MarkRule::AsWindows);
    }
    SettingsSource Source() const { return ProfileSettings(m_file); }
    // The same, reading the variants of a language first.
    SettingsSource Source(const char* pszLanguage) const
    {
        SettingsSource s = ProfileSettings(m_file);
        s.pszLanguage = pszLanguage;
        return s;
    }

private:
    CProfileFile m_file;
};

// A SettingsSource that passes each read on and records it: section, key.
class CReadRecorder
{
public:
    explicit CReadRecorder(const SettingsSource& source) : m_inner(source) {}
    SettingsSource Source()
    {
        return { this,
                 [](void* pContext, const char* pszSection, const char* pszKey, char* pszValue) {
                     auto* p = static_cast<CReadRecorder*>(pContext);
                     p->reads.emplace_back(pszSection, pszKey);
                     return p->m_inner.pfnReadSetting(p->m_inner.pContext, pszSection, pszKey, pszValue);
                 },
                 [](void* pContext, const char* pszSection, const char* pszKey, int nDefault) {
                     auto* p = static_cast<CReadRecorder*>(pContext);
                     p->reads.emplace_back(pszSection, pszKey);
                     return p->m_inner.pfnReadInteger(p->m_inner.pContext, pszSection, pszKey, nDefault);
                 },
                 m_inner.pfnSameNoCase, m_inner.pszLanguage };
    }
    // How often a key was read, in any section.
    int Count(const char* pszKey) const
    {
        int n = 0;
        for (const auto& r : reads)
            n += r.second == pszKey;
        return n;
    }

    std::vector<std::pair<std::string, std::string>> reads;

private:
    SettingsSource m_inner;
};
