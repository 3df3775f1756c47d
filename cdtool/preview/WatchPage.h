// The page that portico-cd preview --watch keeps in its output folder: the
// latest pictures, and a script that reloads the page when they change.
#pragma once
#include <string>
#include <vector>

struct WatchPicture
{
    std::string strFile;                  // "SETUP-truecolour-new.png", beside the page
    std::string strText;                  // what it shows
};

// index.html for the pictures of round nRound. The page reads state.js
// (WatchStateScript) again every half second, which works from a file:
// URL as from a server, and reloads itself when the round has moved on;
// each picture's address carries its round, so that the browser shows the
// new one, not the one it holds.
std::string WatchPageHtml(const std::vector<WatchPicture>& pictures, unsigned nRound, const std::string& strTitle);
std::string WatchStateScript(unsigned nRound);

// The text with &, <, > and " written as HTML's character references.
std::string HtmlText(const std::string& str);
