// libFuzzer target: arbitrary bytes as an author's picture (PNG, JPEG or BMP,
// told apart by their first bytes as picture does), decoded, turned by their
// EXIF orientation and scaled into a small area, fitted or filled, then
// reduced to the launcher's 8-bit bitmap and read back by the launcher's own
// bitmap reader: the scaled picture lies inside its area, the bitmap has
// its size, 256 colours and the 20 static colours in their places.
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"
#include "cdtool/picture/BmpWrite.h"
#include "cdtool/picture/Picture.h"
#include "cdtool/picture/PictureDecode.h"
#include "cdtool/picture/Quantise.h"
#include "platform/StaticColors.h"

namespace {

// Fuzzing wants many runs a second: larger pictures are left to the tests.
const long long kMaxFuzzPixels = 1 << 20;

void Require(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

// The file the readers open: one per process, rewritten for each input.
const std::string& InputPath()
{
    static std::string strPath;
    if (strPath.empty()) {
        const char* pszTmp = getenv("TMPDIR");
        std::string strDir = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/picture-fuzz-XXXXXX";
        Require(mkdtemp(strDir.data()) != nullptr);
        strPath = strDir + "/input";
        atexit([] {
            unlink(strPath.c_str());
            rmdir(strPath.substr(0, strPath.rfind('/')).c_str());
        });
    }
    return strPath;
}

void WriteInput(const uint8_t* pData, size_t cbData)
{
    int fd = open(InputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0);
    Require(write(fd, pData, cbData) == static_cast<ssize_t>(cbData));
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    WriteInput(pData, cbData);
    // The options come from the input's length, so that the seeds are plain
    // picture files: an area of 1 to 48 pixels each way, fitted or filled,
    // over a background taken from the middle byte.
    PictureOptions options;
    options.strInput = InputPath();
    options.fit = (cbData & 1) ? PictureFit::kFill : PictureFit::kFit;
    options.cxArea = 1 + static_cast<int>(cbData * 7 % 48);
    options.cyArea = 1 + static_cast<int>(cbData * 13 % 48);
    uint8_t nMiddle = cbData ? pData[cbData / 2] : 0;
    options.crBackground = Rgb{ nMiddle, static_cast<uint8_t>(255 - nMiddle), static_cast<uint8_t>(nMiddle ^ 0x5A) };

    std::string strError;
    {
        std::unique_ptr<PictureReader> pReader = OpenPicture(options.strInput, options.crBackground, &strError);
        if (!pReader) {
            Require(!strError.empty());
            return 0;
        }
        Require(pReader->Width() > 0 && pReader->Height() > 0);
        Require(pReader->Orientation() >= 1 && pReader->Orientation() <= 8);
        if (static_cast<long long>(pReader->Width()) * pReader->Height() > kMaxFuzzPixels)
            return 0;
    }
    RgbImage scaled;
    Rect rcPicture;
    PictureReport report;
    if (!ScalePicture(options, options.cxArea, options.cyArea, &scaled, &rcPicture, &report, &strError)) {
        Require(!strError.empty());
        return 0;
    }
    Require(scaled.nWidth == rcPicture.Width() && scaled.nHeight == rcPicture.Height());
    Require(scaled.nWidth >= 1 && scaled.nHeight >= 1);
    Require(scaled.pixels.size() == static_cast<size_t>(scaled.nWidth) * scaled.nHeight * 3);
    Require(rcPicture.left >= 0 && rcPicture.top >= 0 && rcPicture.right <= options.cxArea
            && rcPicture.bottom <= options.cyArea);
    if (options.fit == PictureFit::kFill)
        Require(scaled.nWidth == options.cxArea && scaled.nHeight == options.cyArea);

    IndexedImage indexed;
    Require(QuantiseWithStaticColors(scaled, &indexed, &strError));
    Require(indexed.nWidth == scaled.nWidth && indexed.nHeight == scaled.nHeight);
    std::vector<uint8_t> file = Bitmap8FileBytes(indexed);
    DibStdIo io(file.data(), file.size());
    uint32_t cbBlock = 0;
    uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    Require(pBlock != nullptr);
    Require(GetLE32(pBlock + kBiWidth) == static_cast<uint32_t>(scaled.nWidth));
    Require(GetLE32Signed(pBlock + kBiHeight) == scaled.nHeight);
    Require(GetLE16(pBlock + kBiBitCount) == 8 && GetLE32(pBlock + kBiClrUsed) == 256);
    for (const StaticColor& c : kStaticColors) {
        const uint8_t* pEntry = pBlock + 40 + 4 * c.nIndex;      // blue, green, red, 0
        Require(pEntry[0] == c.b && pEntry[1] == c.g && pEntry[2] == c.r);
    }
    return 0;
}
