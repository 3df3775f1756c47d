// Picture decoding: the format known by its first bytes (see PictureDecode.h).
#include "cdtool/picture/PictureDecode.h"
#include <errno.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "cdtool/picture/BmpReader.h"
#include "cdtool/picture/JpegReader.h"
#include "cdtool/picture/PngReader.h"
#include "cdtool/shell/WholeFile.h"

std::unique_ptr<PictureReader> OpenPicture(const std::string& strPath, Rgb crBackground, std::string* pstrError)
{
    // Read at once by the bounded reader: a fifo or a device is refused
    // before it is opened, and a huge file before it fills the memory.
    auto pBytes = std::make_shared<std::vector<uint8_t>>();
    std::string strWhy;
    if (!ReadWholeFile(strPath, pBytes.get(), &strWhy, kMaxPictureBytes)) {
        *pstrError = "cannot read the picture: " + strWhy;
        return nullptr;
    }
    if (pBytes->empty()) {
        *pstrError = "the file is empty";
        return nullptr;
    }
    File file(fmemopen(pBytes->data(), pBytes->size(), "rb"), FileCloser{ pBytes });
    if (!file) {
        *pstrError = std::string("cannot read the picture: ") + strerror(errno);
        return nullptr;
    }
    unsigned char magic[8] = {};
    size_t cbMagic = fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    if (cbMagic == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) {
        return OpenPng(std::move(file), crBackground, pstrError);
    }
    if (cbMagic >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        return OpenJpeg(std::move(file), pstrError);
    }
    if (cbMagic >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        return OpenBmp(file.get(), pBytes, crBackground, pstrError);
    }
    *pstrError = "not a PNG, JPEG or BMP picture";
    return nullptr;
}
