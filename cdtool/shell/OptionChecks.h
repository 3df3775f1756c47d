// Checks of the commands' arguments, shared by the commands, whose messages
// read as the rest of portico-cd's: "NAME: what is wrong".
#pragma once
#include <CLI/CLI.hpp>

// The ANSI code pages the launcher can meet on users' machines, which check
// models: 874, 932, 936, 949, 950 and 1250 to 1258. Others, such as the OEM
// code page 437 that DOS windows use, are refused as misuse.
bool IsAnsiCodePage(unsigned nCodePage);
CLI::Validator AnsiCodePageCheck();

// A file that exists and is no folder.
CLI::Validator ExistingFileCheck();
