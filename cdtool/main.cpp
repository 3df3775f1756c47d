// portico-cd: the authors' command, with subcommands in the manner of git.
#include <CLI/CLI.hpp>
#include <new>
#include <stdio.h>
#include <string>
#include "cdtool/Commands.h"

namespace {

// "portico-cd COMMAND", as the command's own errors begin.
std::string CommandName(const CLI::App& app)
{
    std::vector<const CLI::App*> commands = app.get_subcommands([](const CLI::App* p) { return p->parsed(); });
    return commands.empty() ? std::string("portico-cd") : "portico-cd " + commands[0]->get_name();
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"portico-cd: check, preview, make the picture for, master and sign a CD "
                 "with the Portico launcher at its top."};
    app.require_subcommand(1);
    int nStatus = 0;
    AddCheckCommand(app, &nStatus);
    AddPreviewCommand(app, &nStatus);
#ifdef PORTICO_CD_NATIVE_COMMANDS
    // Native only: their image libraries and disc tools are Debian's.
    AddPictureCommand(app, &nStatus);
    AddMasterCommand(app, &nStatus);
    AddSignCommand(app, &nStatus);
#endif
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Misuse exits 2, as grep and shellcheck do.
        app.exit(e);
        return 2;
    } catch (const std::bad_alloc&) {
        fprintf(stderr, "%s: error: out of memory\n", CommandName(app).c_str());
        return 1;
    } catch (const std::exception& e) {
        // A library's exception (nlohmann, std::filesystem) ends the run with one line, not a core dump.
        fprintf(stderr, "%s: error: %s\n", CommandName(app).c_str(), e.what());
        return 1;
    }
    return nStatus;
}
