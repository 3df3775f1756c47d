// An output file that appears whole or not at all: it is written in a
// private temporary folder beside its place, then renamed into it, so that a
// failed run leaves no partial file and the old file stays until the new one
// is complete.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

class AtomicOutput
{
public:
    AtomicOutput() = default;
    ~AtomicOutput();                          // removes what was not committed
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // Makes the temporary folder beside strPath. False, with the reason in
    // the author's terms, when the folder is missing or cannot be written.
    bool Begin(const std::string& strPath, std::string* pstrError);
    // Where the new file is to be written (by us or by a tool); nothing is
    // there until someone writes it.
    const std::string& TempPath() const { return m_strTempFile; }
    bool Write(const std::vector<uint8_t>& bytes, std::string* pstrError);
    // Puts the written file in place, with nMode as its permissions when
    // nMode is not -1 (else as it was created).
    bool Commit(std::string* pstrError, int nMode = -1);

private:
    std::string m_strPath;
    std::string m_strTempDir;
    std::string m_strTempFile;
};
