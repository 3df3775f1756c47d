// What each face shows, read from the CD information file as plain values:
// the launcher hands them to its window or dialog, portico-cd checks them.
#pragma once
#include "model/Settings.h"
#include "classlib/CharStep.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/BitmapFace.h"
#include "launcher/ProductColumn.h"

// What start-up reads to choose a face, once per start: each face is given
// these instead of reading them again.
struct StartReads
{
    int nCount;                           // Count, with its default of six products
    bool bBitmap;                         // Bitmap is present and not empty
    char szBitmap[256];
};

void ReadStartReads(const SettingsSource& settings, StartReads* pReads);

// Reads the focus colour, and each product's key and Button2 (its line
// breaks converted for the code page) for nCount products (Count). A
// product gets a button when its key and its Button2 are both present. The
// places are not laid out.
void ReadProductColumn(const SettingsSource& settings, int nCount, unsigned nCodePage, CharStepper step,
                       ProductColumn* pColumn);

// ReadProductColumn, then the rows laid out for a client area nClientWidth wide.
void PlanProductColumn(const SettingsSource& settings, int nCount, int nClientWidth, bool bNewLook,
                       unsigned nCodePage, CharStepper step, ProductColumn* pColumn);

// Everything the bitmap face shows: the bitmap's name, the title and the
// column, its places not laid out.
void ReadBitmapFace(const SettingsSource& settings, const StartReads& reads, bool bNewLook, unsigned nCodePage,
                    CharStepper step, BitmapFaceSettings* pFace);

// What the chooser shows for nCount products (Count): Cancel, the title and
// each row's texts.
void PlanChooser(const SettingsSource& settings, int nCount, ChooserPlan* pPlan);
