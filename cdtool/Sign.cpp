// Signing through osslsigncode (see Sign.h).
#include "cdtool/Sign.h"
#include <sys/stat.h>
#include "cdtool/AtomicOutput.h"
#include "cdtool/ExternalTool.h"

SignResult SignLauncher(const SignOptions& options)
{
    SignResult result;
    std::string strTool = FindTool(kOsslsigncode);
    if (strTool.empty()) {
        result.nStatus = 2;
        result.strText = MissingToolText(kOsslsigncode);
        return result;
    }
    result.nStatus = 1;
    result.strFile = options.strExe;
    struct stat st;
    if (stat(options.strExe.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.strText = "no such program";
        return result;
    }
    AtomicOutput output;
    if (!output.Begin(options.strExe, &result.strText))
        return result;

    // The password reaches osslsigncode only as the name of the file that
    // holds it, never on a command line that other users can list.
    std::vector<std::string> args = { "sign", "-pkcs12", options.strPfx, "-h", "sha256" };
    if (!options.strPasswordFile.empty())
        args.insert(args.end(), { "-readpass", options.strPasswordFile });
    if (!options.strTimestampUrl.empty())
        args.insert(args.end(), { "-ts", options.strTimestampUrl });
    args.insert(args.end(), { "-in", options.strExe, "-out", output.TempPath() });
    ToolRun run = RunTool(strTool, args);
    if (run.nExit != 0) {
        result.strText = "osslsigncode could not sign it" + TailOfOutput(run.strOutput);
        if (options.strPasswordFile.empty() && run.strOutput.find("password") != std::string::npos)
            result.strText += "\n    (a .pfx file with a password needs --password-file)";
        return result;
    }
    if (!output.Commit(&result.strText, static_cast<int>(st.st_mode & 07777)))
        return result;
    result.nStatus = 0;
    return result;
}
