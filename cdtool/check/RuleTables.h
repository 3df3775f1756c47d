// The list of check's rules is kept in a table per family, each in the
// order of RuleId, so that no file of texts grows too long to read.
#pragma once
#include <stddef.h>
#include "cdtool/check/CheckRules.h"

struct RuleTable
{
    const RuleInfo* pRules;
    size_t nRules;
};

extern const RuleTable kCdRules;             // cd., autorun. and disc.
extern const RuleTable kFileRules;           // file., line., section. and key.
extern const RuleTable kStartRules;          // count., products. and start.
extern const RuleTable kTextRules;           // text. and bitmap.
extern const RuleTable kLanguageRules;       // language.
