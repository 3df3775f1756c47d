// Time of the bitmap reader against plain loops of read() calls that put the
// same file into one buffer, for a 640 x 480 8-bit and a 4000 x 3000 24-bit
// file, measured in pairs.
//   bitmap_bench [PAIRS]        (default 31)
// Every comparison runs its two sides alternately, sample by sample, and
// prints the median time of each side per load and the median and quartiles
// of the per-pair ratios; a side against itself shows how far the method
// scatters. Memory blocks of 64 KB and more always come fresh from the
// system (mallopt), for the reader and the loops alike: a load has to touch
// new pages, as the launcher's reader does with its movable global block.
// The comparisons that name what the reader pays that a loop does not:
//   fresh memory   a loop into new memory against one into a buffer reused warm
//   growth         a loop that first allocates the header's block and grows it
//   pieces         a loop of 0x8000-byte reads against one asking for the rest
//   header calls   a loop that reads the headers and the table in the reader's
//                  calls before the bits
//   stdio          the reader's stdio stream against a plain descriptor
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"
#include "tests/BitmapBytes.h"
#include "tests/TempFiles.h"

namespace {

struct BenchFile
{
    const char* pszName;
    int32_t nWidth;
    int32_t nHeight;
    uint16_t nBitCount;
    std::string path;
    size_t cbFile;
    uint32_t cbTable;
};

// Writes the file once into the temporary folder: file header, info header,
// the table of a palette bit count, and rows of changing bytes.
bool WriteBenchFile(BenchFile& file)
{
    uint32_t nColors = file.nBitCount <= 8 ? 1u << file.nBitCount : 0;
    uint32_t cbRow = (uint32_t(file.nBitCount) * file.nWidth + 31) / 32 * 4;
    uint32_t cbImage = cbRow * file.nHeight;
    uint32_t nOffBits = 14 + 40 + 4 * nColors;
    Bytes data = FileHeader(nOffBits, nOffBits + cbImage);
    data.Add(InfoHeader(file.nWidth, file.nHeight, file.nBitCount));
    for (size_t i = 14 + 40; i < nOffBits + cbImage; ++i)
        data.U8(static_cast<uint8_t>(i * 31 + i / 4093));
    file.path = TempPath(std::string("portico-bench-") + file.pszName + ".bmp");
    file.cbFile = data.size();
    file.cbTable = 4 * nColors;
    return WriteFileBytes(file.path, data.Str());
}

bool g_bFailed;

// One load by the reader, through its stdio binding.
void LoadWithReader(const BenchFile& file)
{
    FILE* pFile = fopen(file.path.c_str(), "rb");
    if (!pFile) {
        g_bFailed = true;
        return;
    }
    uint8_t* pBlock;
    {
        DibStdIo io(pFile);
        uint32_t cbBlock = 0;
        pBlock = ReadBitmapFile(io, &cbBlock) ? io.Detach() : nullptr;
    }
    fclose(pFile);
    if (!pBlock)
        g_bFailed = true;
    free(pBlock);
}

// Reads cb bytes in pieces of cbPiece (0: the whole rest in one call).
size_t ReadPieces(int fd, uint8_t* p, size_t cb, size_t cbPiece)
{
    size_t cbDone = 0;
    ssize_t cbGot;
    while (cbDone < cb &&
           (cbGot = read(fd, p + cbDone, cbPiece ? std::min(cbPiece, cb - cbDone) : cb - cbDone)) > 0)
        cbDone += static_cast<size_t>(cbGot);
    return cbDone;
}

struct LoopOptions
{
    size_t cbPiece = kReadChunkBytes;
    bool bWarm = false;                   // into one buffer reused from load to load
    bool bGrow = false;                   // allocate the header's block, then grow it
    bool bHeaderCalls = false;            // 14, 40 and the table in calls of their own
    bool bStdio = false;                  // through an unbuffered stdio stream
};

std::vector<uint8_t> g_warm;

// One load by a plain loop.
void LoadWithLoop(const BenchFile& file, const LoopOptions& opt)
{
    FILE* pFile = nullptr;
    int fd;
    if (opt.bStdio) {
        pFile = fopen(file.path.c_str(), "rb");
        fd = pFile ? fileno(pFile) : -1;
        if (pFile)
            setvbuf(pFile, nullptr, _IONBF, 0);
    } else {
        fd = open(file.path.c_str(), O_RDONLY);
    }
    if (fd < 0) {
        g_bFailed = true;
        return;
    }
    uint8_t* p;
    if (opt.bWarm) {
        p = g_warm.data();
    } else if (opt.bGrow) {
        p = static_cast<uint8_t*>(malloc(40 + file.cbTable));
        uint8_t* pGrown = p ? static_cast<uint8_t*>(realloc(p, file.cbFile)) : nullptr;
        if (!pGrown)
            free(p);
        p = pGrown;
    } else {
        p = static_cast<uint8_t*>(malloc(file.cbFile));
    }
    size_t cbDone = 0;
    if (p) {
        if (opt.bHeaderCalls) {
            cbDone += ReadPieces(fd, p, 14, 0);
            cbDone += ReadPieces(fd, p + cbDone, 40, 0);
            if (file.cbTable)
                cbDone += ReadPieces(fd, p + cbDone, file.cbTable, 0);
        }
        if (opt.bStdio) {
            size_t cbGot;
            while (cbDone < file.cbFile &&
                   (cbGot = fread(p + cbDone, 1, std::min(opt.cbPiece, file.cbFile - cbDone), pFile)) > 0)
                cbDone += cbGot;
        } else
            cbDone += ReadPieces(fd, p + cbDone, file.cbFile - cbDone, opt.cbPiece);
    }
    if (pFile)
        fclose(pFile);
    else
        close(fd);
    if (cbDone != file.cbFile)
        g_bFailed = true;
    if (!opt.bWarm)
        free(p);
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    double pos = q * static_cast<double>(v.size() - 1);
    size_t i = static_cast<size_t>(pos);
    double frac = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] + frac * (v[i + 1] - v[i]) : v[i];
}

// Microseconds per load over nLoads loads.
double TimeLoads(const std::function<void()>& load, int nLoads)
{
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < nLoads; ++i)
        load();
    std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - t0;
    return d.count() / nLoads;
}

void Compare(const BenchFile& file, const char* pszWhat, const std::function<void()>& a,
             const std::function<void()>& b, int nPairs)
{
    // Enough loads per sample for about 5 ms, after a few to warm up.
    double tOne = std::max(1.0, TimeLoads(a, 3));
    int nLoads = std::max(1, static_cast<int>(5000.0 / tOne));
    TimeLoads(b, 3);
    std::vector<double> va, vb, ratios;
    for (int i = 0; i < nPairs; ++i) {
        double ta, tb;
        if (i % 2) {
            tb = TimeLoads(b, nLoads);
            ta = TimeLoads(a, nLoads);
        } else {
            ta = TimeLoads(a, nLoads);
            tb = TimeLoads(b, nLoads);
        }
        va.push_back(ta);
        vb.push_back(tb);
        ratios.push_back(ta / tb);
    }
    printf("%-13s %-44s %10.1f %10.1f %8.3f  %.3f-%.3f\n", file.pszName, pszWhat, Quantile(va, 0.5),
                Quantile(vb, 0.5), Quantile(ratios, 0.5), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    int nPairs = argc > 1 ? std::max(3, atoi(argv[1])) : 31;
    // Fresh pages for every block of 64 KB or more, whatever was freed
    // before: without this, glibc would hand a freed 300 KB block back warm
    // to the next load, and only the 36 MB one would pay its page faults.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);

    BenchFile files[] = {
        {"640x480x8", 640, 480, 8, "", 0, 0},
        {"4000x3000x24", 4000, 3000, 24, "", 0, 0},
    };
    for (BenchFile& file : files)
        if (!WriteBenchFile(file)) {
            std::fprintf(stderr, "cannot write %s\n", file.path.c_str());
            return 1;
        }
    printf("%d pairs; times in microseconds a load, medians; ratio A/B with its quartiles\n", nPairs);
    printf("%-13s %-44s %10s %10s %8s  %s\n", "file", "A against B", "A", "B", "ratio", "quartiles");
    for (const BenchFile& file : files) {
        g_warm.assign(file.cbFile, 0);
        LoopOptions fair, warm, grow, rest, calls, stdio;
        warm.bWarm = true;
        grow.bGrow = true;
        rest.cbPiece = 0;
        calls.bHeaderCalls = true;
        stdio.bStdio = true;
        auto reader = [&] { LoadWithReader(file); };
        auto loop = [&](const LoopOptions& o) { return [&file, o] { LoadWithLoop(file, o); }; };
        Compare(file, "reader / loop (fresh memory, 32K pieces)", reader, loop(fair), nPairs);
        Compare(file, "spread: reader / reader", reader, reader, nPairs);
        Compare(file, "spread: loop / loop", loop(fair), loop(fair), nPairs);
        Compare(file, "fresh memory: loop / loop into warm buffer", loop(fair), loop(warm), nPairs);
        Compare(file, "growth: growing loop / loop", loop(grow), loop(fair), nPairs);
        Compare(file, "pieces: loop / loop asking for the rest", loop(fair), loop(rest), nPairs);
        Compare(file, "header calls: loop with them / loop", loop(calls), loop(fair), nPairs);
        Compare(file, "stdio: loop through stdio / loop", loop(stdio), loop(fair), nPairs);
    }
    for (const BenchFile& file : files)
        remove(file.path.c_str());
    if (g_bFailed) {
        std::fprintf(stderr, "a load failed\n");
        return 1;
    }
    return 0;
}
