// The information file that portico-cd init writes (see CdTemplate.h).
#include "cdtool/init/CdTemplate.h"

std::string PlaceholderSetup(int nProduct)
{
    return "PRODUCT" + std::to_string(nProduct) + "\\SETUP.EXE";
}

std::string CdTemplateText(const CdTemplate& cd)
{
    // Written with LF here, made CRLF at the end.
    std::string str =
        "; The CD information file of the launcher beside it: the launcher's own name\n"
        "; with .CD. A ';' starts a comment only at the start of a line: after a\n"
        "; value it is part of the value, so comments go on lines of their own.\n"
        "; portico-cd check tells what will go wrong; portico-cd preview shows it.\n"
        "[Products]\n"
        "; The number of products, 2 to 6; ProductN names the section of each.\n"
        "Count=" + std::to_string(cd.nProducts) + "\n";
    if (!cd.strBitmap.empty())
        str += "; The background picture (portico-cd picture makes it from a photo). Without\n"
               "; it, or on displays of 16 colours, the launcher shows its chooser dialog.\n"
               "Bitmap=" + cd.strBitmap + "\n";
    str += "; The window's title.\n"
           "Caption=" + cd.strCaption + "\n"
           "; The chooser's Cancel button; & marks the letter of its Alt key.\n"
           "Cancel=E&xit\n"
           "; The colour of the focused button's caption, red, green and blue, 0 to 255.\n"
           "r=255\n"
           "g=200\n"
           "b=64\n";
    for (int n = 1; n <= cd.nProducts; ++n)
        str += "Product" + std::to_string(n) + "=Product" + std::to_string(n) + "\n";
    for (int n = 1; n <= cd.nProducts; ++n) {
        const std::string strN = std::to_string(n);
        str += "\n[Product" + strN + "]\n";
        if (n == 1)
            str += "; The chooser's button caption and its line of description.\n";
        str += "Button=Product &" + strN + "\n"
               "Description=Installs product " + strN + ".\n";
        if (n == 1)
            str += "; The button over the picture; \\n breaks the line.\n";
        str += "Button2=Install\\nProduct " + strN + "\n";
        if (n == 1)
            str += "; The setup program, relative to the launcher's folder, a placeholder:\n"
                   "; put your product's there, or name it here. The launcher's own\n"
                   "; arguments follow it. For a file to open instead, write Open=FILE.\n";
        str += "Setup=" + PlaceholderSetup(n) + "\n";
    }
    std::string crlf;
    for (char c : str) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}
