// Reading a whole file of an author's, bounded: a text file or a picture,
// never a folder, a fifo or a device.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

// The most ReadWholeFile reads of a text file (an information file,
// autorun.inf) and of a picture; real ones are far smaller.
inline constexpr size_t kMaxTextFileBytes = 4 << 20;
inline constexpr size_t kMaxPictureBytes = 64 << 20;

// Reads a whole regular file of at most cbMax bytes; false with a one-line
// reason for a folder or a special file (which is never opened, so that a
// fifo cannot stop the reader), and for a larger file unless pbCut is
// given: then its first cbMax bytes, with *pbCut set and the reason in
// *pstrError.
bool ReadWholeFile(const std::string& strPath, std::vector<uint8_t>* pData, std::string* pstrError,
                   size_t cbMax = kMaxTextFileBytes, bool* pbCut = nullptr);
