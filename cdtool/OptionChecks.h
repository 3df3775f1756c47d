// Checks of the commands' arguments, shared by the commands, whose messages
// read as the rest of portico-cd's: "NAME: what is wrong".
#pragma once
#include <CLI/CLI.hpp>

// The ANSI code pages the launcher can meet: 874, 932, 936, 949, 950 and
// 1250 to 1258. Others (the OEM code page 437, UTF-8's 65001) are never a
// Windows ANSI code page, so no user runs the launcher in them.
bool IsAnsiCodePage(unsigned nCodePage);
CLI::Validator AnsiCodePageCheck();

// A file that exists and is no folder.
CLI::Validator ExistingFileCheck();
