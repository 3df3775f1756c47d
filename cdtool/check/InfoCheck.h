// portico-cd check of one information file: its lines by the platform's
// profile rules, its Count, products, picture and texts, and its launcher's
// plan worked out with the launcher's own decision code.
#pragma once
#include <string>
#include <vector>
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CheckPlan.h"

class CCdFolder;
class CLauncherCopies;
class CProfileFile;

// Reads and checks the information file strInfo (stored name) of the
// launcher strExe (bAutorun: the one autorun.inf opens), adding findings and filling *pPlan (its launcher and information file named); false when the file
// could not be read as text at all.
bool CheckInfoFile(const CCdFolder& folder, const std::string& strExe, const std::string& strInfo,
                   const CheckOptions& options, bool bAutorun, CLauncherCopies& copies, CFindings* pFindings,
                   LauncherPlan* pPlan);

// The languages whose variants of [Products] or of a product's section the
// file holds, as the platform writes their tags ("ja", "pt-BR"), in the
// file's order: the languages the launcher can show it in.
std::vector<std::string> VariantLanguages(const CProfileFile& file);
