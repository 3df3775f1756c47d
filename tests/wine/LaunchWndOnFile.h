// The in-process tests' launcher window, made over an information file as
// the launcher makes it: its face read by the platform's profile calls.
#pragma once
#include <string>
#include "app/LaunchApp.h"
#include "launcher/LaunchWnd.h"
#include "model/FacePlans.h"

inline const FaceCalls kNoCalls = { nullptr, [](void*, int) {}, [](void*, unsigned) {} };

// Reads strInfoFile's bitmap face into *pFace and makes the window over it
// at the launcher's rectangle, the object in *ppWnd even when its window
// fails. The window deletes itself (and its buttons) when it is destroyed.
inline bool CreateLaunchWndOn(const std::string& strInfoFile, BitmapFaceSettings* pFace, CLaunchWnd** ppWnd)
{
    lstrcpyA(theApp.m_szInfoFile, strInfoFile.c_str());
    StartReads reads;
    ReadStartReads(CLaunchApp::Settings(), &reads);
    ReadBitmapFace(CLaunchApp::Settings(), reads, true, GetACP(), StepCharNextA, pFace);
    *ppWnd = new CLaunchWnd(*pFace, kNoCalls);
    RECT rc = { 0, 0, 649, 468 };
    return *ppWnd && (*ppWnd)->Create(nullptr, pFace->szTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, rc,
                                      GetDesktopWindow());
}
