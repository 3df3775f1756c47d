// The languages preview shoots a launcher in: the plain sections in a
// locale of the users' code page, then each language the information file's
// variants name, in a locale of that language.
#pragma once
#include <string>
#include <vector>
#include "cdtool/preview/Preview.h"

// The runs for the information file's text. A language whose locale is not
// generated here is left out with a note in *pLines; false, with the error
// in *pstrError, when no generated locale has nCodePage.
bool PreviewRunsOf(const std::string& strInfoText, unsigned nCodePage, std::vector<PreviewRun>* pRuns,
                   std::vector<std::string>* pLines, std::string* pstrError);
