// The page of portico-cd preview --watch (see WatchPage.h).
#include "cdtool/preview/WatchPage.h"
#include "cdtool/check/CiFindings.h"

std::string HtmlText(const std::string& str)
{
    std::string out;
    for (char c : str) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string WatchStateScript(unsigned nRound)
{
    return "porticoWatch(" + std::to_string(nRound) + ");\n";
}

std::string WatchPageHtml(const std::vector<WatchPicture>& pictures, unsigned nRound, const std::string& strTitle)
{
    const std::string strRound = std::to_string(nRound);
    std::string str =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>" + HtmlText(strTitle) + "</title>\n"
        "<style>body{background:#404040;color:#fff;font:14px sans-serif}"
        "figure{display:inline-block;margin:8px;vertical-align:top}img{display:block}</style>\n"
        "<script>\n"
        "const round = " + strRound + ";\n"
        "let shown = 0;\n"
        // state.js calls this; a later round reloads the page.
        "function porticoWatch(latest) { if (latest !== round) location.reload(); }\n"
        "function ask() {\n"
        "  const s = document.createElement('script');\n"
        "  s.src = 'state.js?t=' + Date.now();\n"
        "  s.onload = s.onerror = () => s.remove();\n"
        "  document.head.appendChild(s);\n"
        "}\n"
        "function loaded() {\n"
        "  shown++;\n"
        "  document.title = document.title.replace(/ \\(round .*$/, '') + ' (round ' + round + ', ' + shown + ' of '\n"
        "    + document.images.length + ' pictures shown)';\n"
        "}\n"
        "setInterval(ask, 500);\n"
        "</script>\n</head>\n<body>\n"
        "<h1>" + HtmlText(strTitle) + "</h1>\n";
    for (const WatchPicture& p : pictures)
        str += "<figure><img src=\"" + PathUri(p.strFile) + "?round=" + strRound + "\" alt=\"" + HtmlText(p.strFile)
               + "\" onload=\"loaded()\"><figcaption>" + HtmlText(p.strFile) + ": " + HtmlText(p.strText)
               + "</figcaption></figure>\n";
    return str + "</body>\n</html>\n";
}
