// Picture decoding: the format known by its first bytes (see PictureDecode.h).
#include "cdtool/picture/PictureDecode.h"
#include <errno.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include "cdtool/picture/BmpReader.h"
#include "cdtool/picture/JpegReader.h"
#include "cdtool/picture/PngReader.h"

std::unique_ptr<PictureReader> OpenPicture(const std::string& strPath, Rgb crBackground, std::string* pstrError)
{
    File file(fopen(strPath.c_str(), "rb"));
    if (!file) {
        *pstrError = std::string("cannot open the picture: ") + strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
        *pstrError = "not a picture file";
        return nullptr;
    }
    if (st.st_size == 0) {
        *pstrError = "the file is empty";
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
        return OpenBmp(file.get(), strPath, static_cast<uint64_t>(st.st_size), crBackground, pstrError);
    }
    *pstrError = "not a PNG, JPEG or BMP picture";
    return nullptr;
}
