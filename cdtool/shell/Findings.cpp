// Collecting, ordering and printing findings.
#include "cdtool/shell/Findings.h"
#include <algorithm>
#include <stdio.h>
#include <string.h>

const char* SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
    }
    return "note";
}

std::string FillTemplate(const char* pszTemplate, RuleValues values, bool* pbEmpty)
{
    std::string out;
    if (pbEmpty)
        *pbEmpty = false;
    for (const char* p = pszTemplate; *p; ++p) {
        const char* pszEnd = *p == '{' ? strchr(p, '}') : nullptr;
        const std::pair<const char*, std::string>* pValue = nullptr;
        if (pszEnd)
            for (const auto& v : values)
                if (strlen(v.first) == static_cast<size_t>(pszEnd - p - 1) && !strncmp(v.first, p + 1, pszEnd - p - 1))
                    pValue = &v;
        if (!pValue) {
            out += *p;
            continue;
        }
        // A value from the file (a key's or a section's name) may hold a
        // line break, as where a double-byte lead byte swallowed one: it
        // is written as \xNN, so that it cannot start a finding's line.
        for (char c : pValue->second) {
            unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F) {
                char sz[8];
                snprintf(sz, sizeof sz, "\\x%02X", u);
                out += sz;
            } else {
                out += c;
            }
        }
        if (pValue->second.empty() && pbEmpty)
            *pbEmpty = true;
        p = pszEnd;
    }
    return out;
}

void CFindings::Add(const std::string& strFile, uint32_t nLine, uint32_t nColumn, Severity severity,
                    std::string strMessage, std::string strFix)
{
    if (Count(strFile, severity))
        m_findings.push_back(Finding{ strFile, nLine, nColumn, severity, std::move(strMessage), std::move(strFix),
                                      nullptr });
}

void CFindings::Add(const std::string& strFile, uint32_t nLine, uint32_t nColumn, Severity severity,
                    const char* pszRule, const char* pszMessage, const char* pszFix, RuleValues values)
{
    // Past the cap a finding is only counted: its texts are never made.
    if (!Count(strFile, severity))
        return;
    bool bEmpty = false;
    std::string strFix = pszFix ? FillTemplate(pszFix, values, &bEmpty) : std::string();
    if (bEmpty)
        strFix.clear();                   // no fix is clear
    m_findings.push_back(Finding{ strFile, nLine, nColumn, severity, FillTemplate(pszMessage, values),
                                  std::move(strFix), pszRule });
}

void CFindings::Add(Finding finding)
{
    if (Count(finding.strFile, finding.severity))
        m_findings.push_back(std::move(finding));
}

size_t CFindings::FileIndex(const std::string& strFile) const
{
    // Findings come file by file: the last one's file is nearly always the one.
    if (m_nLastFile < m_perFile.size() && m_perFile[m_nLastFile].first == strFile)
        return m_nLastFile;
    for (size_t i = 0; i < m_perFile.size(); ++i)
        if (m_perFile[i].first == strFile)
            return m_nLastFile = i;
    return m_perFile.size();
}

bool CFindings::Keeps(const std::string& strFile) const
{
    size_t i = FileIndex(strFile);
    return i == m_perFile.size() || m_perFile[i].second < kMaxPerFile;
}

bool CFindings::Count(const std::string& strFile, Severity severity)
{
    if (severity == Severity::Error)
        ++m_nErrors;
    else if (severity == Severity::Warning)
        ++m_nWarnings;
    size_t i = FileIndex(strFile);
    if (i == m_perFile.size())
        m_perFile.emplace_back(strFile, 0);
    // A file of millions of broken lines must not give millions of lines.
    return ++m_perFile[i].second <= kMaxPerFile;
}

std::vector<Finding> CFindings::Sorted() const
{
    std::vector<Finding> sorted = m_findings;
    auto fileRank = [&](const std::string& strFile) {
        for (size_t i = 0; i < m_perFile.size(); ++i)
            if (m_perFile[i].first == strFile)
                return i;
        return m_perFile.size();
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Finding& a, const Finding& b) {
        size_t ra = fileRank(a.strFile);
        size_t rb = fileRank(b.strFile);
        if (ra != rb)
            return ra < rb;
        if (a.nLine != b.nLine)
            return a.nLine < b.nLine;
        return a.nColumn < b.nColumn;
    });
    return sorted;
}

std::vector<std::pair<std::string, size_t>> CFindings::Omitted() const
{
    std::vector<std::pair<std::string, size_t>> omitted;
    for (const auto& p : m_perFile)
        if (p.second > kMaxPerFile)
            omitted.emplace_back(p.first, p.second - kMaxPerFile);
    return omitted;
}

std::string EscapeControls(const std::string& str)
{
    std::string out;
    for (size_t i = 0; i < str.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(str[i]);
        if ((c >= 0x20 && c != 0x7F) || (c == '\n' && i + 1 < str.size() && str[i + 1] == ' '))
            out += static_cast<char>(c);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else {
            char sz[8];
            snprintf(sz, sizeof sz, "\\x%02X", c);
            out += sz;
        }
    }
    return out;
}

std::string FormatFinding(const Finding& f)
{
    std::string str = EscapeControls(f.strFile);
    if (f.nLine) {
        str += ':' + std::to_string(f.nLine);
        if (f.nColumn)
            str += ':' + std::to_string(f.nColumn);
    }
    str += ": ";
    str += SeverityName(f.severity);
    str += ": ";
    str += EscapeControls(f.strMessage);
    if (!f.strFix.empty())
        str += "; " + EscapeControls(f.strFix);
    return str;
}

std::string FindingsText(const CFindings& findings)
{
    std::string out;
    for (const Finding& f : findings.Sorted())
        out += FormatFinding(f) + "\n";
    for (const auto& o : findings.Omitted())
        out += EscapeControls(o.first) + ": note: " + std::to_string(o.second) + " more findings in this file are not shown\n";
    return out;
}

std::string Escape(const std::string& str, size_t nMax)
{
    std::string out;
    size_t n = 0;
    for (unsigned char c : str) {
        if (n++ == nMax) {
            out += "...";
            break;
        }
        if (c < 0x20 || c > 0x7E || c == '"') {
            if (c == '"') {
                out += "\\\"";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else {
                char sz[8];
                snprintf(sz, sizeof sz, "\\x%02X", c);
                out += sz;
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Quote(const std::string& str)
{
    return "\"" + Escape(str, 60) + "\"";
}
