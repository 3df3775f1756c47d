// check's line breaking of captions against the launcher's own: the lines
// that DrawText with the button's flags draws in the system font, read
// back from an enhanced metafile, and WrapWords's lines with the same font's
// widths, for long words and for every byte beside each kind of mark.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cdtool/check/TextFit.h"

namespace {

const UINT kDrawFlags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;   // the product button's

int CALLBACK AddLine(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    if (pRecord->iType != EMR_EXTTEXTOUTW)
        return 1;
    const EMREXTTEXTOUTW* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
    const WCHAR* pwsz = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(pRecord)
                                                      + pText->emrtext.offString);
    int cch = static_cast<int>(pText->emrtext.nChars);
    std::string str(cch * 2 + 1, '\0');
    int cb = WideCharToMultiByte(1252, 0, pwsz, cch, &str[0], static_cast<int>(str.size()), nullptr, nullptr);
    str.resize(cb > 0 ? cb : 0);
    reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(str);
    return 1;
}

// The lines DrawText draws (an empty line draws nothing, so has none).
std::vector<std::string> DrawnLines(const std::string& str, int nWidth)
{
    std::vector<std::string> lines;
    HDC hdc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (!hdc)
        return lines;
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT rc = { 0, 0, nWidth, 400 };
    DrawTextA(hdc, str.c_str(), -1, &rc, kDrawFlags);
    HENHMETAFILE hemf = CloseEnhMetaFile(hdc);
    EnumEnhMetaFile(nullptr, hemf, AddLine, &lines, nullptr);
    DeleteEnhMetaFile(hemf);
    return lines;
}

class SystemFontWidth
{
public:
    SystemFontWidth() : m_hdc(GetDC(nullptr)) { SelectObject(m_hdc, GetStockObject(SYSTEM_FONT)); }
    ~SystemFontWidth() { ReleaseDC(nullptr, m_hdc); }
    int operator()(const std::string& str) const
    {
        SIZE size = {};
        GetTextExtentPoint32A(m_hdc, str.c_str(), static_cast<int>(str.size()), &size);
        return size.cx;
    }
private:
    HDC m_hdc;
};

std::vector<std::string> Wrapped(const std::string& str, const SystemFontWidth& width, int nWidth)
{
    std::vector<std::string> lines;
    for (const std::string& s : WrapWords(str, [&width](const std::string& s) { return width(s); }, nWidth, 1252))
        if (!s.empty())
            lines.push_back(s);
    return lines;
}

}  // namespace

TEST(TextFitUnderWine, CaptionsWrapAsDrawn)
{
    SystemFontWidth width;
    const char* const kCaptions[] = {
        "www.espresso-studio-example.invalid",
        "Install the espresso-studio-example now",
        "Install     espresso-studio-example.invalid-aaaaaaaaaaaaaaaaaaaa",
        "wwwwwwwwwwwwwww-abc def",
        "wwwwwwwwwwwwwww   abc def",
        "   leading spaces here",
        "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t-u-v-w-x-y-z-aaaa-bbbb-cccc",
        "x,y;z/q.w.e.r.t.y.u.i.o.p.a.s.d.f.g.h.j.k.l.z.x.c.v.b.n.m.q.w.e.r.t.y.u.i.o.p",
        "Call 555-1234-5678 or write to sales@example.invalid (\"Sales\")",
        "Setup\r\nof the\rstudio\nnow",
    };
    for (const char* psz : kCaptions)
        for (int nWidth : { 60, 100, 196 })
            EXPECT_EQ(DrawnLines(psz, nWidth), Wrapped(psz, width, nWidth)) << psz << " in " << nWidth;
}

// Each byte before and after one of each class of marks, cut just after the
// first of the pair, so that the line shows whether a break lies between
// them: every byte's place in the table is checked against the platform.
TEST(TextFitUnderWine, EveryByteBesideEachMark)
{
    SystemFontWidth width;
    const char kMarks[] = "a0$\"()},!-/|\x85\x97\xa0\xb4\x81";
    const std::string strLeft = "xxxxxxxxxx";
    const std::string strRight = "yyyyyyyyyy";
    int nDiffer = 0;
    for (int c = 0x21; c < 0x100; ++c) {
        if (c == 0x7f)
            continue;
        for (const char* p = kMarks; *p; ++p) {
            for (int nOrder = 0; nOrder < 2; ++nOrder) {
                std::string strPair = nOrder ? std::string(1, *p) + char(c) : std::string(1, char(c)) + *p;
                std::string str = strLeft + strPair + strRight;
                int nWidth = width(str.substr(0, strLeft.size() + 1));
                std::vector<std::string> drawn = DrawnLines(str, nWidth);
                if (drawn != Wrapped(str, width, nWidth) && ++nDiffer <= 20)
                    ADD_FAILURE() << "bytes " << std::hex << (static_cast<int>(strPair[0]) & 0xff) << " "
                                  << (static_cast<int>(strPair[1]) & 0xff) << ": drawn first line \""
                                  << (drawn.empty() ? "" : drawn[0]) << "\"";
            }
        }
    }
    EXPECT_EQ(0, nDiffer);
}
