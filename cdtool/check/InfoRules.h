// What the rules over one information file share: the file as the platform
// reads it, where it lies on the CD, and the launcher's reading of it; and
// the rules' entry points, one file per concern.
#pragma once
#include <set>
#include <stdint.h>
#include <string>
#include <unordered_map>
#include <vector>
#include "model/LaunchFlow.h"
#include "model/LauncherKeys.h"
#include "platform/ProfileFile.h"
#include "model/Settings.h"
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CheckRules.h"
#include "cdtool/check/CheckPlan.h"

class CCdFolder;
class CLauncherCopies;
struct ChooserPlan;
struct ProductColumn;

// A current folder that the launcher runs in on users' computers, and how
// it comes to run there.
struct LauncherStart
{
    std::string strFolder;                // stored; "" for the CD's top
    std::string strHow;                   // "when AutoPlay starts the launcher from the CD's top"
    std::string strWhere;                 // "the CD's top", as a folder to start it from
};

struct InfoFileCheck
{
    InfoFileCheck(const CCdFolder& folder, const std::string& strExe, const std::string& strInfo,
                  const CheckOptions& options, bool bAutorun, CLauncherCopies& copies, CFindings* pFindings);

    void Add(uint32_t nLine, uint32_t nColumn, const Rule& rule, RuleValues values = {})
    {
        AddFinding(findings, strShown, nLine, nColumn, rule, values);
    }
    // Whether a next finding is kept: past the cap, rules skip making its values.
    bool Keeps() const { return findings.Keeps(strShown); }
    uint32_t NameColumn(const ProfileKey& key) const { return key.name.nOffset - key.nLineStart + 1; }
    uint32_t ValueColumn(const ProfileKey& key) const { return key.value.nOffset - key.nLineStart + 1; }
    std::string Name(const ProfileKey& key) const { return profile.TextOf(key.name); }
    std::string Value(const ProfileKey& key) const { return profile.TextOf(key.value); }
    std::string SectionName(const ProfileSection& s) const { return profile.TextOf(s.name); }
    // The first key of that name with a value, as the platform finds it.
    const ProfileKey* Key(const char* pszSection, const char* pszKey) const;
    // The value as the launcher reads it: at most 254 characters.
    std::string Read(const char* pszSection, const char* pszKey) const;
    // The key of [Products] that names product n's section, named as the launcher names it.
    const ProfileKey* ProductKey(int nProduct) const;
    std::string ProductSection(int nProduct) const;

    const CCdFolder& folder;
    std::string strExe;
    std::string strInfo;                  // stored name
    const CheckOptions& options;
    CLauncherCopies& copies;              // which programs on the CD are the launcher
    CFindings& findings;
    std::string strShown;                 // the information file as findings name it
    std::string strBase;                  // the launcher's folder, stored
    // The current folders it runs in, AutoPlay's first: names of the
    // information file that the platform finds from there are found in each.
    std::vector<LauncherStart> starts;
    CProfileFile profile;
    SettingsSource settings = {};
    std::set<std::string> productSections;   // upper-cased names that Product1-6 give
    // The nearest known key to each unknown upper-cased name, of [Products]
    // and of a product's section.
    std::unordered_map<std::string, std::string> nearestKeys[2];
    bool bMarkBreaksProducts = false;
    bool bOtherPagesNoted = false;        // the note on other code pages is given once per file
    bool bHasBitmap = false;              // Bitmap is set: the bitmap face, where colours allow (the model's)
    int nCount = 6;                       // Count as the launcher reads it (the model's)
    // The language variants: the tags they name as the platform writes them
    // ("ja", "pt-BR"), in the file's order; each variant section (upper-cased)
    // with the kind of the section it stands for; and the sections whose
    // finding the language rules made, which are then no "unread section".
    std::vector<std::string> languages;
    std::unordered_map<std::string, SectionKind> variants;
    std::set<std::string> languageSections;
};

// The lines of the file (LineRules.cpp). CheckNotText is true, with its
// finding, when the file is no text at all.
bool CheckNotText(InfoFileCheck& info, const std::vector<uint8_t>& data);
void CheckEncoding(InfoFileCheck& info);
void CheckLines(InfoFileCheck& info);
// A file without [Products]: the header meant for it, if one is near enough.
void CheckNoProducts(InfoFileCheck& info);
// The count (CountRules.cpp) and the products' sections (ProductRules.cpp).
void CheckCount(InfoFileCheck& info);
void CheckProducts(InfoFileCheck& info);
// r, g and b, the focus colour (ProductRules.cpp).
void CheckFocusColor(InfoFileCheck& info);
// The bitmap (BitmapRules.cpp): what the face shows of it, and the larger
// pictures it names.
void CheckBitmap(InfoFileCheck& info, const BitmapFaceSettings& face, BitmapShown* pBitmap);
// The texts (TextRules.cpp): a value's bytes in the code pages, and the
// texts against their controls.
void CheckValueText(InfoFileCheck& info, const ProfileKey& key, const std::string& strName,
                    const std::string& strValue);
void CheckColumnTexts(InfoFileCheck& info, const ProductColumn& column);
void CheckChooserTexts(InfoFileCheck& info, const ChooserPlan& plan);
// What a click starts (StartRules.cpp): the command and what is found on the CD.
void CheckStart(InfoFileCheck& info, ClickShown* pClick);
// What the other rules need of the launcher's reading: the products'
// sections, and the CD model into the plan, whose reads say whether a
// bitmap is named and the count (InfoCheck.cpp).
void ReadInfoFacts(InfoFileCheck& info, LauncherPlan* pPlan);
// What each display shows and each click does, each part checked (InfoCheck.cpp).
void PlanDisplays(InfoFileCheck& info, LauncherPlan* pPlan);
// The language variants (LanguageRules.cpp): which sections are variants,
// before the lines are checked; then a plan per language, its texts read in
// its code page from the file's bytes.
void FindLanguageVariants(InfoFileCheck& info);
void PlanLanguages(InfoFileCheck& info, const std::vector<uint8_t>& data, LauncherPlan* pPlan);
