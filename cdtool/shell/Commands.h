// The subcommands of portico-cd; each file adds its own to the command line.
#pragma once

namespace CLI { class App; }

// Each adds its subcommand, with its options and the code that runs it, and
// stores the exit status there into *pnStatus: 0, 1 for findings or
// failures, 2 for misuse or a missing tool.
void AddCheckCommand(CLI::App& app, int* pnStatus);
void AddPreviewCommand(CLI::App& app, int* pnStatus);
void AddPictureCommand(CLI::App& app, int* pnStatus);
void AddMasterCommand(CLI::App& app, int* pnStatus);
void AddSignCommand(CLI::App& app, int* pnStatus);
void AddInitCommand(CLI::App& app, int* pnStatus);
