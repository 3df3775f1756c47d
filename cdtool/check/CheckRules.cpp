// Finding a rule in the list, and the findings of rules.
#include "cdtool/check/CheckRules.h"
#include "cdtool/check/RuleTables.h"

const RuleInfo& RuleInfoOf(RuleId id)
{
    static const RuleTable* const kTables[] = { &kCdRules, &kFileRules, &kStartRules, &kTextRules, &kLanguageRules };
    size_t n = static_cast<size_t>(id);
    for (const RuleTable* pTable : kTables) {
        size_t nFirst = static_cast<size_t>(pTable->pRules[0].id);
        if (n >= nFirst && n < nFirst + pTable->nRules)
            return pTable->pRules[n - nFirst];
    }
    static const RuleInfo kNone = { RuleId::Count_, "", Severity::Note, "", "", "" };
    return kNone;                             // RuleId::Count_ only: every rule is in a table
}

void AddFinding(CFindings& findings, const std::string& strFile, uint32_t nLine, uint32_t nColumn, const Rule& rule,
                RuleValues values)
{
    const RuleInfo& info = RuleInfoOf(rule.id);
    findings.Add(strFile, nLine, nColumn, info.level, info.pszId, rule.pszMessage, rule.pszFix, values);
}
