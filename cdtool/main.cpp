// portico-cd: the authors' command, with subcommands in the manner of git.
#include <CLI/CLI.hpp>
#include "cdtool/Commands.h"
#include "PorticoVersion.h"

int main(int argc, char** argv)
{
    CLI::App app{"portico-cd: check, preview, make the picture for, master and sign a CD "
                 "with the Portico launcher at its top."};
    app.require_subcommand(1);
    app.set_version_flag("-V,--version", "portico-cd " PORTICO_VERSION, "Print the version and exit");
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
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Misuse exits 2, as grep and shellcheck do.
        app.exit(e);
        return 2;
    }
    return nStatus;
}
