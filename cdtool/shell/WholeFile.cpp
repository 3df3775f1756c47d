// Reading a whole file, bounded (see WholeFile.h).
#include "cdtool/shell/WholeFile.h"
#include <algorithm>
#include <errno.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif
#include "cdtool/shell/NativePath.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
// O_NONBLOCK: should a fifo take the file's place after its type was
// looked at, the open does not wait for a writer, and fstat refuses it.
const int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

std::string MegabytesText(uintmax_t cb)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%.1f MB", static_cast<double>(cb) / (1024.0 * 1024.0));
    return sz;
}

std::string TooLargeText(uintmax_t cb, size_t cbMax, bool bCut)
{
    return "it is " + (cb > cbMax ? MegabytesText(cb) + ", more" : std::string("more")) + " than the "
        + MegabytesText(cbMax) + " that a file of its kind can sensibly be; "
        + (bCut ? "only its first " + MegabytesText(cbMax) + " were read" : std::string("it was not read"));
}

const char* NotAFileText(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory: return "is a folder, not a file";
    case fs::file_type::fifo: return "is a fifo, not a file";
    case fs::file_type::socket: return "is a socket, not a file";
    case fs::file_type::block:
    case fs::file_type::character: return "is a device, not a file";
    default: return "is not a file";
    }
}

}  // namespace

bool ReadWholeFile(const std::string& strPath, std::vector<uint8_t>* pData, std::string* pstrError, size_t cbMax,
                   bool* pbCut)
{
    pData->clear();
    if (pbCut)
        *pbCut = false;
    std::error_code ec;
    fs::path path = NativePath(strPath);
    fs::file_status status = fs::status(path, ec);
    if (ec) {
        *pstrError = ec.message();
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        *pstrError = NotAFileText(status.type());
        return false;
    }
    uintmax_t cbFile = fs::file_size(path, ec);
    if (!ec && cbFile > cbMax && !pbCut) {
        *pstrError = TooLargeText(cbFile, cbMax, false);
        return false;
    }
#ifdef _WIN32
    // The wide call: a narrow one would read the name in the ANSI code page.
    int fd = _wopen(path.c_str(), kReadFlags);
#else
    int fd = open(path.c_str(), kReadFlags);
#endif
    if (fd < 0) {
        *pstrError = strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *pstrError = "is not a file";
        close(fd);
        return false;
    }
    // The size is what it was; a file that grows is read to cbMax and no further.
    pData->reserve(static_cast<size_t>(std::min(cbFile, static_cast<uintmax_t>(cbMax))));
    uint8_t buf[65536];
    for (;;) {
        int cb = static_cast<int>(read(fd, buf, sizeof buf));
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb < 0) {
            *pstrError = strerror(errno);
            close(fd);
            return false;
        }
        if (cb == 0)
            break;
        if (pData->size() + static_cast<size_t>(cb) > cbMax) {
            *pstrError = TooLargeText(ec ? 0 : cbFile, cbMax, pbCut != nullptr);
            if (!pbCut) {
                pData->clear();
                close(fd);
                return false;
            }
            pData->insert(pData->end(), buf, buf + (cbMax - pData->size()));
            *pbCut = true;
            break;
        }
        pData->insert(pData->end(), buf, buf + cb);
    }
    close(fd);
    return true;
}
