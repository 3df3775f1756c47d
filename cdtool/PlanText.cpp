// The plans of portico-cd check as text: what each display shows and what
// each click does.
#include "cdtool/CdCheck.h"

using nlohmann::json;

std::string FormatPlans(const json& plans)
{
    std::string out;
    for (const json& plan : plans) {
        out += plan.value("launcher", std::string()) + " reads " + plan.value("infoFile", std::string("nothing")) + "\n";
        for (const json& d : plan.value("displays", json::array())) {
            std::string strFace = d.value("face", std::string());
            out += "  on " + d.value("display", std::string()) + ": ";
            if (strFace == "message") {
                out += "message " + std::to_string(d.value("report", 0)) + " \"" + d.value("reportText", std::string()) + "\", nothing else\n";
                continue;
            }
            if (d.contains("reportFirst"))
                out += "first message " + std::to_string(d.value("reportFirst", 0)) + " \"" + d.value("reportText", std::string()) + "\", then ";
            out += "the " + strFace + " face, titled \"" + d.value("title", std::string()) + "\"";
            if (strFace == "bitmap") {
                const json& b = d["bitmap"];
                out += ", over " + b.value("file", std::string());
                if (b.value("shows", std::string()) == "picture")
                    out += " (" + std::to_string(b.value("width", 0)) + " x " + std::to_string(b.value("height", 0)) +
                           ", " + std::to_string(b.value("bitsPerPixel", 0)) + " bits)";
                else
                    out += " (shown " + b.value("shows", std::string()) + ")";
                out += ", focus colour " + d.value("focusColour", std::string()) + "\n";
                for (const json& button : d["buttons"]) {
                    const json& rc = button["rect"];
                    out += "    product " + std::to_string(button.value("product", 0)) + " at " +
                           std::to_string(rc[0].get<int>()) + "," + std::to_string(rc[1].get<int>()) + " to " +
                           std::to_string(rc[2].get<int>()) + "," + std::to_string(rc[3].get<int>()) + ": ";
                    out += button.contains("caption") ? "button " + Quote(button.value("caption", std::string()))
                                                      : std::string("empty place");
                    out += "\n";
                }
            } else {
                out += ", template " + std::to_string(d.value("template", 0)) + "\n";
                for (const json& row : d["rows"]) {
                    out += "    product " + std::to_string(row.value("product", 0)) + ": ";
                    if (row.value("shown", false))
                        out += "button " + Quote(row.value("button", std::string())) + ", " +
                               Quote(row.value("description", std::string())) + "\n";
                    else
                        out += "hidden\n";
                }
                out += "    Cancel: " + d.value("cancel", std::string()) + "\n";
            }
        }
        for (const json& click : plan.value("clicks", json::array())) {
            out += "  a click on product " + std::to_string(click.value("product", 0)) + " ";
            std::string strAction = click.value("action", std::string());
            if (strAction == "setup")
                out += "starts " + Quote(click.value("command", std::string())) + " " + click.value("show", std::string()) +
                       ", in " + click.value("folder", std::string()) + "\n";
            else if (strAction == "open")
                out += "opens " + Quote(click.value("file", std::string())) + " with its program, in " +
                       click.value("folder", std::string()) + "; the launcher stays\n";
            else if (strAction == "report")
                out += "shows message " + std::to_string(click.value("report", 0)) + " \"" +
                       click.value("reportText", std::string()) + "\"\n";
            else
                out += "does nothing\n";
        }
    }
    return out;
}
