// What portico-cd init writes: a commented information file with example
// products, whose setup programs are placeholders for the author's own.
#pragma once
#include <string>
#include <vector>

struct CdTemplate
{
    int nProducts = 3;                    // 2 to 6: the launcher needs two at least
    std::string strCaption;               // in the users' code page, as the file holds it
    std::string strBitmap;                // "BACKDROP.BMP", or "" for the chooser face alone
};

// The placeholder setup program of product n (1 to 6): "PRODUCT1\SETUP.EXE".
std::string PlaceholderSetup(int nProduct);

// The information file's text, with CRLF line ends as Notepad writes them.
std::string CdTemplateText(const CdTemplate& cd);
