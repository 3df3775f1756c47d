// What portico-cd check works out for each launcher on a CD: the CD model
// of its information file and what the checker found on the CD for it. The
// JSON (PlanJson.cpp) and the text (PlanText.cpp) are printed from it, and
// master reads it.
#pragma once
#include <nlohmann/json.hpp>
#include <stdint.h>
#include <string>
#include <vector>
#include "model/CdModel.h"
#include "classlib/Rect.h"

// The bitmap face's picture as the checker found it.
struct BitmapShown
{
    std::string strFile;                  // the Bitmap value
    std::string strPath;                  // as findings name it; empty when not on the CD
    bool bPicture = false;                // drawn; otherwise the area is grey
    bool bRead = false;                   // read: the size and bit count below hold
    int cx = 0;
    int cy = 0;
    int nBits = 0;
    Rect rc = { 0, 0, 0, 0 };             // where it is drawn in the client area
};

enum class FaceShown { Message, Bitmap, Chooser };

struct DisplayShown
{
    const CommonDisplay* pDisplay = nullptr;
    FaceShown face = FaceShown::Message;
    unsigned nReport = 0;                 // Message: its message; Bitmap: a message first, or 0
    BitmapFaceSettings bitmapFace = {};   // Bitmap: the title and the laid-out column
    BitmapShown bitmap;
    uint32_t crFocusText = 0;             // Bitmap: the caption's colour while its button has the focus
    ChooserPlan chooser;                  // Chooser
    int nTemplate = 0;                    // Chooser: its dialog template
};

struct ClickShown
{
    int nProduct;
    LaunchPlan launch;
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
    std::vector<DisplayShown> displays;
    bool bClicks = false;                 // the clicks were worked out (Count other than 1)
    std::vector<ClickShown> clicks;
    std::string strLanguage;              // a language's plan: its tag ("ja"); empty for the plain one
    unsigned nCodePage = 0;               // a language's plan: the code page of its texts
    std::vector<LauncherPlan> languages;  // the plain plan: one per language the variants name
};

// The same message on each of the common displays.
void ShowOnEveryDisplay(unsigned nId, LauncherPlan* pPlan);

// A COLORREF as "#RRGGBB".
std::string ColourText(uint32_t cr);

// The plans as JSON, their texts read in the code page, and as text, one
// launcher after the other.
nlohmann::json PlansJson(const std::vector<LauncherPlan>& plans, unsigned nCodePage);
std::string FormatPlans(const std::vector<LauncherPlan>& plans);
