// A stepper for code-page-932 text, standing in for CharNextA on a Japanese
// system: lead bytes 0x81-0x9F and 0xE0-0xFC take the next byte with them.
#pragma once

inline const char* StepCp932(const char* p)
{
    if (!*p)
        return p;
    unsigned char c = static_cast<unsigned char>(*p);
    bool bLead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    return (bLead && p[1]) ? p + 2 : p + 1;
}
