// An output file that appears whole or not at all: it is written in a
// private temporary folder beside its place, then renamed into it, so that a
// failed run leaves no partial file and the old file stays until the new one
// is complete. The folder is locked while its run lives; one whose run was
// killed is removed by the next run that writes beside it.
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
    // The temporary folder, for more of the run's scratch files; all of it
    // goes with the object.
    const std::string& TempDir() const { return m_strTempDir; }
    bool Write(const std::vector<uint8_t>& bytes, std::string* pstrError);
    // Puts the written file in place, with nMode as its permissions when
    // nMode is not -1 (else as it was created).
    bool Commit(std::string* pstrError, int nMode = -1);

private:
    std::string m_strPath;
    std::string m_strTempDir;
    std::string m_strTempFile;
    int m_fdLock = -1;                        // holds the lock on the temporary folder
    int m_nSlot = -1;                         // its entry among those a signal removes
};

// While one lives, SIGINT, SIGTERM and SIGHUP end the process as they
// would, but first remove the temporary file and folder of every
// AtomicOutput alive: for a command that runs no tool and stages nothing
// else (picture), so that a stop during a long picture leaves nothing.
class CSignalRemovesTemporaries
{
public:
    CSignalRemovesTemporaries();
    ~CSignalRemovesTemporaries();
    CSignalRemovesTemporaries(const CSignalRemovesTemporaries&) = delete;
    CSignalRemovesTemporaries& operator=(const CSignalRemovesTemporaries&) = delete;
};

// Removes the temporary folders of killed runs from strFolder.
void RemoveStaleTemporaries(const std::string& strFolder);
// The temporary folders' names: the prefix, then mkdtemp's six characters.
inline constexpr char kTemporaryPrefix[] = ".portico-cd-";
inline bool IsTemporaryName(const std::string& strName)
{
    size_t cbPrefix = sizeof kTemporaryPrefix - 1;
    return strName.size() == cbPrefix + 6 && strName.compare(0, cbPrefix, kTemporaryPrefix) == 0;
}
