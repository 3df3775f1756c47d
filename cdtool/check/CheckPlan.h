// What portico-cd check works out for each launcher on a CD: the CD model
// of its information file, as the launcher's own code plans it, and beside
// it what the checker found on the CD for it. The JSON (PlanJson.cpp) and
// the text (PlanText.cpp) are printed from it, and master reads it.
#pragma once
#include <memory>
#include <stdint.h>
#include <string>
#include <vector>
#include "model/CdModel.h"
#include "classlib/Rect.h"

// The bitmap face's picture (the model's face names it) as the checker found it.
struct BitmapShown
{
    std::string strPath;                  // as findings name it; empty when not on the CD
    bool bPicture = false;                // drawn; otherwise the area is grey
    bool bRead = false;                   // read: the size and bit count below hold
    int cx = 0;
    int cy = 0;
    int nBits = 0;
    Rect rc = { 0, 0, 0, 0 };             // where it is drawn in the client area
};

// One display of the model, with what the checker found for it.
struct DisplayShown
{
    const CommonDisplay* pDisplay = nullptr;
    const DisplayModel* pModel = nullptr; // in the plan's model; null: no information file is read
    BitmapShown bitmap;                   // the bitmap face: its picture as found on the CD
    uint32_t crFocusText = 0;             // the bitmap face: the caption's colour while its button has the focus
    int nTemplate = 0;                    // the chooser: its dialog template

    StartupAction Action() const { return pModel ? pModel->action : StartupAction::ReportNoInfoFile; }
    bool ShowsFace() const { return !StartupMessage(Action()); }
    // The message shown in place of a face, or before the bitmap face; 0 for none.
    unsigned Report() const;
};

// One click of the model, with what the checker found for it.
struct ClickShown
{
    int nProduct;
    const LaunchPlan* pLaunch;            // in the plan's model
    std::string strCommand;               // StartSetup: the command, ARGUMENTS for the launcher's
    std::string strFolder;                // OpenFile: the folder it opens in, in words
    std::string strFound;                 // the program or file found on the CD; empty when not
    unsigned nReport = 0;                 // StartSetup: the message the launcher shows instead, or 0
    std::string strCaveat;                // StartSetup: where it starts nothing after all, or empty
};

struct LauncherPlan
{
    std::string strLauncher;              // as findings name it
    std::string strInfoFile;              // empty when there is none to read
    std::shared_ptr<const CdModel> pModel;   // of the information file; null when it is not read
    std::vector<DisplayShown> displays;
    bool bClicks = false;                 // some display shows a face: the model's clicks were worked out
    std::vector<ClickShown> clicks;
    std::string strLanguage;              // a language's plan: its tag ("ja"); empty for the plain one
    unsigned nCodePage = 0;               // a language's plan: the code page of its texts
    std::vector<LauncherPlan> languages;  // the plain plan: one per language the variants name
};

// Message 1000 on each of the common displays: no information file is read.
void ShowNoInfoFile(LauncherPlan* pPlan);

// A COLORREF as "#RRGGBB".
std::string ColorText(uint32_t cr);

// The plans as text, one launcher after the other, their texts read in the
// code page (and as JSON: PlanJson.h).
std::string FormatPlans(const std::vector<LauncherPlan>& plans, unsigned nCodePage);
