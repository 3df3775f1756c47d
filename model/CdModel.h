// The CD model: what an information file makes each common display show and
// each click do, computed by the launcher's own plain rules. The launcher
// builds only the part its display needs (StartReads, then one face's plan);
// portico-cd computes the whole to check, print, master and preview it.
#pragma once
#include <stdint.h>
#include "model/FacePlans.h"
#include "model/LaunchFlow.h"
#include "model/Startup.h"
#include "res/Products.h"

// A display as the launcher measures it, and how preview makes it under Xvfb.
struct CommonDisplay
{
    const char* pszName;                  // "true colour", as findings and plans name it
    bool bPalette;                        // the GetDeviceCaps facts
    int nSizePalette;
    int nBits;
    int nNumColors;
    const char* pszXvfbDepth;             // null: Xvfb cannot make it
    const char* pszTag;                   // in preview's file names
    bool bHighContrast;                   // the user has turned high contrast on
};

enum { kCommonDisplays = 4 };
extern const CommonDisplay kCommonDisplayTable[kCommonDisplays];

// The two window looks, which the launcher picks by the Windows version.
struct WindowLook
{
    const char* pszTag;                   // "new" or "old"
    const char* pszWineVersion;           // the Wine version setting that gives it
    uint32_t dwVersion;                   // what GetVersion then returns
    const char* pszText;
};

enum { kWindowLooks = 2 };
extern const WindowLook kWindowLookTable[kWindowLooks];

// What one display gets.
struct DisplayModel
{
    StartupAction action;
    BitmapFaceSettings face;              // ShowBitmapFace: its column laid out
    ChooserPlan chooser;                  // ShowDialogFace
};

struct CdModel
{
    StartReads reads;
    DisplayModel displays[kCommonDisplays];
    int nClicks;                          // Count's products, at most six (all six for a negative
                                          // Count); none where no display shows a face
    LaunchPlan clicks[kMaxProducts];      // product n's at n - 1
};

// One display's part of the model: what start-up does there (bFound: the
// information file was found; nColors: the display's colours, 0 when they
// could not be measured) and the plan of the face it shows, the bitmap
// face's column not laid out. The launcher plans its own display with it and
// carries that out; PlanCdModel plans each common display with it.
void PlanDisplay(const SettingsSource& settings, bool bFound, const StartReads& reads, uint32_t nColors,
                 bool bNewLook, unsigned nCodePage, CharStepper step, DisplayModel* pDisplay,
                 bool bHighContrast = false);

// The model of a found information file (pszInfoFile: its Windows path, for
// the folder an Open= document opens in), with the newer window look; text
// steps as CharNextA steps in the code page.
void PlanCdModel(const SettingsSource& settings, const char* pszInfoFile, unsigned nCodePage, CharStepper step,
                 CdModel* pModel);
