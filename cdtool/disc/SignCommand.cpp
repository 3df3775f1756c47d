// portico-cd sign EXE --pfx FILE [--password-file F] [--timestamp URL]
#include <CLI/CLI.hpp>
#include <memory>
#include <stdio.h>
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/ExternalTool.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/OptionChecks.h"
#include "cdtool/disc/Sign.h"

void AddSignCommand(CLI::App& app, int* pnStatus)
{
    CLI::App* pCommand = app.add_subcommand("sign", "Sign the launcher with your code-signing certificate");
    pCommand->footer(
        "Signs it (Authenticode, through osslsigncode), so that Windows names you as its publisher.\n"
        "The file is replaced only once it is signed. The certificate is read first (with openssl):\n"
        "one that is not for code signing, has expired or is not yet valid is refused, and one that\n"
        "expires within 30 days is warned of.");
    auto pOptions = std::make_shared<SignOptions>();
    pCommand->add_option("EXE", pOptions->strExe, "The launcher, as it goes on the disc")
        ->required()->check(ExistingFileCheck());
    pCommand->add_option("--pfx", pOptions->strPfx, "The certificate with its private key, a PKCS#12 (.pfx) file")
        ->required()->check(ExistingFileCheck());
    pCommand->add_option("--password-file", pOptions->strPasswordFile,
        "A file holding the .pfx file's password on its first line (it is never put on a command line)")
        ->check(ExistingFileCheck());
    pCommand->add_option("--timestamp", pOptions->strTimestampUrl,
        "The URL of an RFC 3161 time-stamping service, so that the signature outlives the certificate");
    pCommand->callback([pOptions, pnStatus] {
        // Ctrl-C fails the run like any error, so that its temporaries go.
        CInterruptScope interrupts;
        SignResult result = SignLauncher(*pOptions);
        for (const std::string& strWarning : result.warnings)
            printf("%s: warning: %s\n", pOptions->strPfx.c_str(), strWarning.c_str());
        if (result.nStatus != 0 && result.strFile.empty())
            PrintCommandError("sign", result.strText);
        else if (result.nStatus != 0)
            PrintFileError(result.strFile, result.strText);
        else
            printf("%s: note: %s\n", result.strFile.c_str(), result.strText.c_str());
        *pnStatus = result.nStatus;
    });
}
