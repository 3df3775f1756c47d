// The rules of the CD folder, its autorun.inf and what goes on the disc.
#include "cdtool/check/RuleTables.h"

namespace {

const char kLinkReplaced[] = "Replace the link by the files it should show, or remove it.";

const RuleInfo kRules[] = {
    { RuleId::CdNoInfoFile, "cd.no-info-file", Severity::Error, "The launcher has no information file beside it",
      "A launcher reads the information file of its own name with the extension .CD, from its own folder. "
      "Without it the launcher shows only its error message and offers no products.",
      "Put the information file beside the launcher, named as the launcher with .CD (SETUP.CD beside SETUP.EXE)." },
    { RuleId::CdInfoFileFolder, "cd.info-file-folder", Severity::Error,
      "The information file's name is taken by a folder",
      "Where the launcher looks for its information file there is a folder of that name, so it finds nothing to "
      "read and shows its error message.",
      "Rename or move the folder, and put the information file in its place." },
    { RuleId::CdNoLauncher, "cd.no-launcher", Severity::Error, "No launcher on the CD reads the information file",
      "An information file is read only by the launcher of its name beside it. There is none, and no copy of the "
      "launcher anywhere on the CD, so nothing on the CD offers its products.",
      "Copy the launcher (portico.exe) beside the information file, named as the file with .EXE." },
    { RuleId::CdNothing, "cd.nothing", Severity::Error, "The folder holds neither a launcher nor an information file",
      "The folder has no launcher and no .CD information file, so nothing on it would offer products.",
      "Copy the launcher into the folder as SETUP.EXE and write its information file SETUP.CD beside it." },
    { RuleId::CdInfoFileUnread, "cd.info-file-unread", Severity::Warning, "No launcher reads this information file",
      "An information file is read by the launcher whose name it shares. No launcher of its name is beside it, so "
      "its settings are never used.",
      "Copy the launcher beside it under its name with .EXE, or rename the file after the launcher that should "
      "read it." },
    { RuleId::CdFolderUnreadable, "cd.folder-unreadable", Severity::Error, "The CD folder cannot be read",
      "The folder's files could not be listed, so nothing in it can be checked.",
      "Check that the folder exists and that you have the right to read it." },

    { RuleId::AutorunMissing, "autorun.missing", Severity::Warning, "The CD has no autorun.inf",
      "Without autorun.inf Windows does not offer the launcher when the CD is inserted; users must find and start "
      "it themselves.",
      "Add autorun.inf at the top of the CD with the lines [autorun] and open= the launcher's name." },
    { RuleId::AutorunMisnamed, "autorun.misnamed", Severity::Warning, "autorun.inf is saved under a near name",
      "Windows reads a file named autorun.inf and no other, so a near name such as autorun.inf.txt offers nothing "
      "when the CD is inserted.",
      "Rename the file to autorun.inf." },
    { RuleId::AutorunUnknownKey, "autorun.unknown-key", Severity::Warning, "autorun.inf has a key Windows does not know",
      "Windows ignores a key of [autorun] that it does not know; often it is a misspelling of one it does.",
      "Correct the key's name, or remove it." },
    { RuleId::AutorunUnreadable, "autorun.unreadable", Severity::Error, "autorun.inf cannot be read",
      "autorun.inf is there but could not be read, so what it offers cannot be checked.",
      "Check that it is a file and that you have the right to read it." },
    { RuleId::AutorunNoOpen, "autorun.no-open", Severity::Warning, "autorun.inf starts no program",
      "autorun.inf has no open= in [autorun], so Windows offers no program when the CD is inserted.",
      "Add the lines [autorun] and open= the launcher's name." },
    { RuleId::AutorunNotOnCd, "autorun.not-on-cd", Severity::Error, "autorun.inf starts a program that is not on the CD",
      "Windows cannot start the program that open= names, since the CD does not hold it.",
      "Name the launcher in open=." },
    { RuleId::AutorunOtherProgram, "autorun.other-program", Severity::Warning,
      "autorun.inf starts another program than the launcher",
      "When the CD is inserted Windows offers the program that open= names, not the launcher.",
      "Name the launcher in open=, if the CD should offer it." },

    { RuleId::DiscLinkLoop, "disc.link-loop", Severity::Error, "A link goes round in a loop",
      "A link that leads back to a folder holding it, or round a loop of links, would put a folder inside itself "
      "without end. It is left off the disc.",
      kLinkReplaced },
    { RuleId::DiscLinkBroken, "disc.link-broken", Severity::Error, "A link points to nothing",
      "A link whose target is missing or cannot be followed has nothing to put on the disc. It is left off.",
      kLinkReplaced },
    { RuleId::DiscLinkOutside, "disc.link-outside", Severity::Error, "A link points outside the CD folder",
      "Nothing outside the CD folder goes on the disc, so a link there is left off it.",
      "Copy what the link should show into the CD folder in its place." },
    { RuleId::DiscSpecialFile, "disc.special-file", Severity::Error, "The CD folder holds a special file",
      "A disc holds only files and folders; a pipe, socket or device in the folder is left off.",
      "Remove it from the CD folder." },
    { RuleId::DiscUnreadable, "disc.unreadable", Severity::Error, "Part of the CD folder cannot be read",
      "What cannot be read cannot go on the disc, so it is left off.",
      "Give yourself the right to read it." },
    { RuleId::DiscTemporary, "disc.temporary", Severity::Warning, "A folder left by a portico-cd run that was stopped",
      "portico-cd works in temporary folders whose names start with .portico-cd-; one left by a stopped run is "
      "left off the disc.",
      "Remove it." },
    { RuleId::DiscPathWindows, "disc.path-windows", Severity::Warning, "A path is too long for Windows on the disc",
      "Windows reads a disc's Joliet names, whose paths hold at most 120 characters. It does not see a file past "
      "that, nor anything in such a folder. It is an error when the launcher names it.",
      "Shorten the names of its folders, or move it nearer the top of the CD." },
    { RuleId::DiscNameWindows, "disc.name-windows", Severity::Warning, "Windows sees a name changed on the disc",
      "A disc's Joliet names hold at most 64 characters and none of \\ / : * ? ;, so Windows sees such a name cut "
      "or changed. It is an error when the launcher names it: the launcher then cannot find it.",
      "Rename it, and its mention in the information file, to a name of at most 64 characters without "
      "\\ / : * ? ;." },
};

}   // namespace

const RuleTable kCdRules = { kRules, sizeof kRules / sizeof kRules[0] };
