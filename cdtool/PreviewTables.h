// Which window looks and which displays portico-cd preview shows, with what
// Wine needs to show each: preview's one table of them.
#pragma once
#include <stdint.h>

// The two window looks, chosen by the launcher from the Windows version that
// Wine reports to it. Wine draws the same frame in both; the launcher
// window's size and its buttons' right edge differ.
struct PreviewLook
{
    const char* pszTag;                   // in the pictures' names
    const char* pszWineVersion;           // HKCU\Software\Wine Version
    uint32_t dwVersion;                   // what GetVersion then reports: minor << 8 | major
    const char* pszText;
};
inline constexpr PreviewLook kPreviewLooks[] = {
    { "new", "winxp", 0x0105, "new look (Windows XP)" },
    { "old", "nt351", 0x3303, "old look (Windows NT 3.51)" },
};

// The displays, each an Xvfb of its own.
struct PreviewDisplay
{
    const char* pszDepth;                 // bits per pixel of the Xvfb
    const char* pszTag;                   // the pictures' names begin with it
    const char* pszText;
};
inline constexpr PreviewDisplay kTrueColour = { "24", "truecolour", "true colour" };
inline constexpr PreviewDisplay k256Colours = { "8", "256colours", "256 colours" };

// Wine's default metrics (SM_CXBORDER, SM_CYBORDER, SM_CYCAPTION), which
// the launcher sizes its window from, and the frame Wine draws around the
// client area: 3 pixels, and the client edge's 2 more in the new look.
inline constexpr int kWineBorder = 1;
inline constexpr int kWineCaption = 19;
inline constexpr int kWineFrame = 3;
inline constexpr int kWineClientEdge = 2;
