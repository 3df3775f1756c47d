// portico-cd: the authors' command, with subcommands in the manner of git.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctype.h>
#include <new>
#include <stdio.h>
#include <string>
#include <vector>
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/WindowsUtf8.h"
#include "PorticoVersion.h"

namespace {

struct Command
{
    const char* pszName;
    void (*pfnAdd)(CLI::App& app, int* pnStatus);
};

const Command kCommands[] = {
    { "check", AddCheckCommand },
#ifdef PORTICO_CD_NATIVE_COMMANDS
    // Native only: Wine, the image libraries and the disc tools are Debian's.
    { "preview", AddPreviewCommand },
    { "picture", AddPictureCommand },
    { "master", AddMasterCommand },
    { "sign", AddSignCommand },
    { "init", AddInitCommand },
#endif
};

// What the Linux build has and this one may lack, so that the Windows
// build answers them as missing rather than as typos.
const char* const kLinuxCommands[] = { "check", "preview", "picture", "master", "sign", "init" };

bool IsCommand(const std::string& str)
{
    for (const Command& c : kCommands)
        if (str == c.pszName)
            return true;
    return false;
}

// "check, preview, picture, master, sign and init"
std::string CommandList()
{
    std::string str;
    size_t n = sizeof kCommands / sizeof kCommands[0];
    for (size_t i = 0; i < n; ++i) {
        if (i)
            str += i + 1 == n ? " and " : ", ";
        str += kCommands[i].pszName;
    }
    return str;
}

// Edits (insertion, deletion, change, or swap of neighbours) from a to b.
size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t nChange = d[i - 1][j - 1] + (a[i - 1] != b[j - 1]);
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, nChange });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The one of names that a typo of strWord would be: two edits away at
// most, as git's guesses, and fewer than the word has letters; or "".
std::string Nearest(const std::string& strWord, const std::vector<std::string>& names)
{
    std::string strNearest;
    size_t nNearest = 3;
    for (const std::string& strName : names) {
        size_t n = EditDistance(strWord, strName);
        if (n < nNearest && n < strWord.size()) {
            nNearest = n;
            strNearest = strName;
        }
    }
    return strNearest;
}

// The answer to a first argument that names no command of this build: the
// command it is about (a command of the Linux build only) and the text.
struct Misnamed
{
    std::string strCommand;
    std::string strText;
};

Misnamed UnknownCommand(const std::string& strWord)
{
    for (const char* psz : kLinuxCommands)
        if (strWord == psz)
            return { strWord, "not in the Windows build, which has only " + CommandList()
                                  + "; " + strWord + " runs in the Linux build" };
    std::vector<std::string> names;
    for (const Command& c : kCommands)
        names.push_back(c.pszName);
    std::string strNearest = Nearest(strWord, names);
    std::string str = "'" + strWord + "' is not a portico-cd command; ";
    if (!strNearest.empty())
        return { "", str + "did you mean " + strNearest + "?" };
    return { "", str + "the commands are " + CommandList() };
}

// The first word the command did not take, when it looks like an option; or "".
std::string UnknownOption(const CLI::App& command)
{
    for (const std::string& str : command.remaining())
        if (str.size() > 1 && str[0] == '-')
            return str;
    return std::string();
}

// "unknown option --pasword; did you mean --password-file?": a guess when
// the word starts one option's name, as git takes "--dry" for "--dry-run",
// or is a typo of one. A value given with '=' is left out, for it may be a
// password.
std::string UnknownOptionText(const CLI::App& command, const std::string& strWord)
{
    std::string strName = strWord.substr(0, strWord.find('='));
    std::vector<std::string> names;
    for (const CLI::Option* pOption : command.get_options())
        for (const std::string& strLong : pOption->get_lnames())
            names.push_back("--" + strLong);
    std::vector<std::string> starts;
    for (const std::string& str : names)
        if (strName.size() >= 3 && str.size() > strName.size() && str.compare(0, strName.size(), strName) == 0)
            starts.push_back(str);
    std::string strGuess = starts.size() == 1 ? starts[0] : Nearest(strName, names);
    return "unknown option " + strName + (strGuess.empty() ? "" : "; did you mean " + strGuess + "?");
}

// CLI11's message in the form of the rest: an unknown option first, as what
// follows it (a value taken for an argument, a required option missed) is
// its consequence; a positional argument's name left out before what is
// wrong with it (the value names itself); and lower case at the start, as
// compilers write.
std::string ParseErrorText(const CLI::App& command, const CLI::ParseError& e)
{
    std::string str = e.what();
    std::string strUnknown = UnknownOption(command);
    if (!strUnknown.empty())
        return UnknownOptionText(command, strUnknown);
    // "--size: 1 required TEXT:WxH missing"
    size_t nColon = str.find(": 1 required ");
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && nColon != std::string::npos
        && str.size() > 8 && str.compare(str.size() - 8, 8, " missing") == 0)
        return str.substr(0, nColon) + " needs a value";
    if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        for (const CLI::Option* pOption : command.get_options()) {
            std::string strPrefix = pOption->get_name() + ": ";
            if (!pOption->nonpositional() && str.compare(0, strPrefix.size(), strPrefix) == 0) {
                str.erase(0, strPrefix.size());
                break;
            }
        }
    }
    if (str.size() > 1 && isupper(static_cast<unsigned char>(str[0]))
        && islower(static_cast<unsigned char>(str[1])))
        str[0] = static_cast<char>(tolower(static_cast<unsigned char>(str[0])));
    return str;
}

// The command being run, for the one line of an unexpected failure; "" before one is known.
std::string CommandName(const CLI::App& app)
{
    std::vector<const CLI::App*> commands = app.get_subcommands([](const CLI::App* p) { return p->parsed(); });
    return commands.empty() ? std::string() : commands[0]->get_name();
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    Utf8Arguments(&argc, &argv);
    Utf8Console();
#endif
    CLI::App app{"portico-cd: the authors' kit for a CD with the Portico launcher at its top.", "portico-cd"};
    app.require_subcommand(1);
    app.set_version_flag("-V,--version", "portico-cd " PORTICO_VERSION, "Print the version and exit");
#ifdef PORTICO_CD_NATIVE_COMMANDS
    app.footer("portico-cd COMMAND --help tells more about each command.");
#else
    app.footer("This is the Windows build of portico-cd: it has check only. preview, picture, master,\n"
               "sign and init run in the Linux build. portico-cd check --help tells more.");
#endif
    int nStatus = 0;
    for (const Command& c : kCommands)
        c.pfnAdd(app, &nStatus);

    // The first word that is no option is the command.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        if (IsCommand(argv[i]))
            break;
        Misnamed misnamed = UnknownCommand(argv[i]);
        PrintCommandError(misnamed.strCommand, misnamed.strText);
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);                  // the help, printed by CLI11
    } catch (const CLI::ParseError& e) {
        // Misuse exits 2, as grep and shellcheck do.
        std::vector<CLI::App*> commands = app.get_subcommands();
        std::string strUnknown = UnknownOption(app);
        if (!strUnknown.empty()) {
            PrintCommandError("", UnknownOptionText(app, strUnknown));
        } else if (commands.empty()) {
            // Options are read before the missing command is found.
            const char* pszOption = nullptr;
            for (int i = argc - 1; i > 0; --i)
                if (argv[i][0] == '-')
                    pszOption = argv[i];
            if (pszOption)
                PrintCommandError("", UnknownOptionText(app, pszOption));
            else if (dynamic_cast<const CLI::RequiredError*>(&e))
                PrintCommandError("", "no command given; the commands are " + CommandList()
                                          + " (portico-cd --help says what each does)");
            else
                PrintCommandError("", ParseErrorText(app, e));
        } else {
            PrintCommandError(commands.back()->get_name(), ParseErrorText(*commands.back(), e));
        }
        return 2;
    } catch (const std::bad_alloc&) {
        PrintCommandError(CommandName(app), "out of memory");
        return 1;
    } catch (const std::exception& e) {
        // A library's exception (nlohmann, std::filesystem) ends the run with one line, not a core dump.
        PrintCommandError(CommandName(app), e.what());
        return 1;
    }
    return nStatus;
}
