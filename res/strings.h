// Texts shared by the resource script and the code: the launcher's messages
// as its string table holds them (portico-cd quotes them), the title both
// faces show when the information file names none, and the chooser's texts
// where the information file gives none.
#pragma once

#define TEXT_NO_INFO_FILE       "Unable to find CD information file (xxx.CD)."
#define TEXT_NO_START           "No program (SETUP=) or file (OPEN=) defined in CD information file."
#define TEXT_START_FAILED       "Unable to start setup program."
#define TEXT_TOO_MANY           "Too many products defined - 'Count=' is wrong."
#define TEXT_ONE_PRODUCT        "Only 1 product defined.  Portico is not needed."

#define TEXT_DEFAULT_TITLE      "Velmar Setup"
#define TEXT_CHOOSER_BUTTON     "??"
// "<< missing product n >>", n from 1 to 6
#define TEXT_MISSING_HEAD       "<< missing product "
#define TEXT_MISSING_TAIL       " >>"
