// Findings of portico-cd check, printed the way compilers print theirs:
// FILE:LINE:COLUMN: error|warning|note: text, or as JSON for pipelines.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

enum class Severity { Error, Warning, Note };

// The values of a rule's slots, by slot name.
using RuleValues = std::initializer_list<std::pair<const char*, std::string>>;

// The template with each {slot} replaced by its value (a slot without a
// value is left as it stands); *pbEmpty tells whether a slot got "".
std::string FillTemplate(const char* pszTemplate, RuleValues values, bool* pbEmpty = nullptr);

struct Finding
{
    std::string strFile;                  // as shown: the CD folder as given, then the name
    uint32_t nLine;                       // 0: the file as a whole
    uint32_t nColumn;                     // 0: the line as a whole
    Severity severity;
    std::string strMessage;
    std::string strFix;                   // empty when no fix is clear
    const char* pszRule;                  // the rule's id; null for a finding of no rule
};

class CFindings
{
public:
    void Add(const std::string& strFile, uint32_t nLine, uint32_t nColumn, Severity severity,
             std::string strMessage, std::string strFix = std::string());
    // A finding of the rule pszRule whose message and fix are templates, filled
    // with the values; a fix with an empty slot is dropped (no fix is clear).
    void Add(const std::string& strFile, uint32_t nLine, uint32_t nColumn, Severity severity, const char* pszRule,
             const char* pszMessage, const char* pszFix, RuleValues values);
    // A finding as it was made elsewhere, its rule kept.
    void Add(Finding finding);
    // Whether the next finding of that file is kept. A rule whose values
    // cost work can skip making them when not: Add only counts it then.
    bool Keeps(const std::string& strFile) const;

    size_t Errors() const { return m_nErrors; }
    size_t Warnings() const { return m_nWarnings; }
    // In file order, each file's findings by line and column.
    std::vector<Finding> Sorted() const;
    // Findings past this many in one file are counted, not kept.
    static const size_t kMaxPerFile = 100;
    // How many were left out, per file, in Sorted()'s file order.
    std::vector<std::pair<std::string, size_t>> Omitted() const;

private:
    // Counts a finding of the file; true when it is to be kept.
    bool Count(const std::string& strFile, Severity severity);
    size_t FileIndex(const std::string& strFile) const;

    std::vector<Finding> m_findings;
    std::vector<std::pair<std::string, size_t>> m_perFile;   // file, findings seen
    size_t m_nErrors = 0;
    size_t m_nWarnings = 0;
    mutable size_t m_nLastFile = 0;      // m_perFile's entry of the last finding
};

const char* SeverityName(Severity severity);

// A name or text for a line of output: control characters written as \n,
// \r, \t or \xNN, the rest as it is, so that no name starts a line of its
// own. A line break followed by a blank (a tool's output quoted, indented,
// under an error) stays: the line it starts cannot pass for one of ours.
std::string EscapeControls(const std::string& str);

// One line: FILE:LINE:COLUMN: severity: message; fix, each escaped
std::string FormatFinding(const Finding& finding);

// The text output of check: each finding on a line of its own in Sorted()'s
// order, then a note for each file whose findings were not all kept.
std::string FindingsText(const CFindings& findings);


// A value quoted for a message: in double quotes, with control characters
// and bytes above 0x7E written as \xNN, cut to about 60 characters.
std::string Quote(const std::string& str);
// The same without the quotes, for a value that follows its "KEY=".
std::string Escape(const std::string& str, size_t nMax = 60);
