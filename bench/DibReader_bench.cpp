// Time of the bitmap reader against a plain loop of read() calls that puts the
// same file into one buffer, for a 640 x 480 8-bit and a 4000 x 3000 24-bit
// file. Both sides allocate their buffer on every run, as a load must. The
// loop runs with the reader's piece size of 0x8000 bytes, which shows the
// reader's own cost, and asking for the whole rest each time, which shows what
// the pieces cost on top.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"

namespace {

struct BenchFile
{
    const char* pszName;
    int32_t nWidth;
    int32_t nHeight;
    uint16_t nBitCount;
    std::string path;
};

BenchFile g_files[] = {
    {"640x480x8", 640, 480, 8, ""},
    {"4000x3000x24", 4000, 3000, 24, ""},
};

// Writes the file once into the temporary folder: file header, info header,
// the table of a palette bit count, and rows of changing bytes.
bool WriteBenchFile(BenchFile& file)
{
    uint32_t nColors = file.nBitCount <= 8 ? 1u << file.nBitCount : 0;
    uint32_t cbRow = (uint32_t(file.nBitCount) * file.nWidth + 31) / 32 * 4;
    uint32_t cbImage = cbRow * file.nHeight;
    uint32_t nOffBits = 14 + 40 + 4 * nColors;
    std::vector<uint8_t> data(nOffBits + cbImage);
    uint8_t* p = data.data();
    p[0] = 'B';
    p[1] = 'M';
    PutLE32(p + 2, static_cast<uint32_t>(data.size()));
    PutLE32(p + 10, nOffBits);
    uint8_t* pInfo = p + 14;
    PutLE32(pInfo + kBiSize, 40);
    PutLE32(pInfo + kBiWidth, file.nWidth);
    PutLE32(pInfo + kBiHeight, file.nHeight);
    PutLE16(pInfo + kBiPlanes, 1);
    PutLE16(pInfo + kBiBitCount, file.nBitCount);
    for (size_t i = 14 + 40; i < data.size(); ++i)
        p[i] = static_cast<uint8_t>(i * 31 + i / 4093);
    const char* pszTmp = std::getenv("TMPDIR");
    file.path = std::string(pszTmp ? pszTmp : "/tmp") + "/portico-bench-" + file.pszName + ".bmp";
    std::FILE* pFile = std::fopen(file.path.c_str(), "wb");
    if (!pFile)
        return false;
    bool bOk = std::fwrite(p, 1, data.size(), pFile) == data.size();
    return std::fclose(pFile) == 0 && bOk;
}

void BM_ReadBitmapFile(benchmark::State& state)
{
    const BenchFile& file = g_files[state.range(0)];
    uint32_t cbBlock = 0;
    for (auto _ : state)
    {
        std::FILE* pFile = std::fopen(file.path.c_str(), "rb");
        if (!pFile)
        {
            state.SkipWithError("cannot open the file");
            return;
        }
        DibStdIo io(pFile);
        uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
        benchmark::DoNotOptimize(pBlock);
        std::fclose(pFile);
        if (!pBlock)
        {
            state.SkipWithError("the reader refused the file");
            return;
        }
    }
    state.SetLabel(file.pszName);
    state.counters["block_bytes"] = cbBlock;
    state.SetBytesProcessed(int64_t(state.iterations()) * cbBlock);
}

void BM_PlainReadLoop(benchmark::State& state)
{
    const BenchFile& file = g_files[state.range(0)];
    const size_t cbPiece = state.range(1) ? static_cast<size_t>(state.range(1)) : SIZE_MAX;
    size_t cbFile = 0;
    for (auto _ : state)
    {
        int fd = open(file.path.c_str(), O_RDONLY);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0)
        {
            state.SkipWithError("cannot open the file");
            return;
        }
        cbFile = static_cast<size_t>(st.st_size);
        uint8_t* pBuffer = static_cast<uint8_t*>(std::malloc(cbFile));
        size_t cbDone = 0;
        ssize_t cbGot;
        while (cbDone < cbFile &&
               (cbGot = read(fd, pBuffer + cbDone, std::min(cbPiece, cbFile - cbDone))) > 0)
            cbDone += static_cast<size_t>(cbGot);
        benchmark::DoNotOptimize(pBuffer);
        close(fd);
        std::free(pBuffer);
    }
    state.SetLabel(file.pszName);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cbFile));
}

BENCHMARK(BM_ReadBitmapFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Second argument: the piece size, 0 for the whole rest.
BENCHMARK(BM_PlainReadLoop)->Args({0, kReadChunkBytes})->Args({0, 0})
    ->Args({1, kReadChunkBytes})->Args({1, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    for (BenchFile& file : g_files)
    {
        if (!WriteBenchFile(file))
        {
            std::fprintf(stderr, "cannot write %s\n", file.path.c_str());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const BenchFile& file : g_files)
        std::remove(file.path.c_str());
    return 0;
}
