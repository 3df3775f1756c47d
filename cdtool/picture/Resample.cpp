// Lanczos-3 scaling through pixman, a band of rows at a time (see Resample.h).
#include "cdtool/picture/Resample.h"
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <math.h>
#include <mutex>
#include <string.h>
#include <new>
#include <thread>
#include <pixman.h>
#include <stdlib.h>

namespace {

struct ImageUnref
{
    void operator()(pixman_image_t* p) const { pixman_image_unref(p); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

struct ParamsFree
{
    void operator()(pixman_fixed_t* p) const { free(p); }
};

// 64 positions between two pixels: the filter lands within 1/128 of a
// pixel of where it belongs.
const int kSubsampleBits = 6;

// Input rows that go through the horizontal pass together, and output rows
// made by one vertical pass: enough to make pixman's per-call cost vanish.
const int kBandRows = 32;
const int kOutRowsPerPass = 64;

// Threads for the horizontal pass, which is most of the work: a few, on a
// machine that may be doing other things.
const unsigned kMaxWorkers = 3;

// pixman's filter is a reconstruction kernel, between the source pixels,
// convolved with a sampling kernel stretched by the step. Shrinking samples
// with Lanczos-3 widened to the step, so that every source pixel it passes
// counts; enlarging reconstructs with Lanczos-3 between the source pixels.
// An axis left alone gets a one-pixel box: the pixel itself.
pixman_kernel_t Reconstruction(const ScaleAxis& a)
{
    return a.bScaled && a.dStep <= 1.0 ? PIXMAN_KERNEL_LANCZOS3 : PIXMAN_KERNEL_IMPULSE;
}

pixman_kernel_t Sampling(const ScaleAxis& a)
{
    if (!a.bScaled)
        return PIXMAN_KERNEL_BOX;
    return a.dStep > 1.0 ? PIXMAN_KERNEL_LANCZOS3 : PIXMAN_KERNEL_IMPULSE;
}

// pixman's fast paths for this filter read 32-bit pixels.
void ToPixman(const uint8_t* pRgb, int cx, uint32_t* pOut)
{
    for (int x = 0; x < cx; ++x, pRgb += 3)
        pOut[x] = 0xFF000000u | static_cast<uint32_t>(pRgb[0]) << 16 | static_cast<uint32_t>(pRgb[1]) << 8 | pRgb[2];
}

void FromPixman(const uint32_t* pIn, int cx, uint8_t* pRgb)
{
    for (int x = 0; x < cx; ++x, pRgb += 3) {
        pRgb[0] = static_cast<uint8_t>(pIn[x] >> 16);
        pRgb[1] = static_cast<uint8_t>(pIn[x] >> 8);
        pRgb[2] = static_cast<uint8_t>(pIn[x]);
    }
}

}  // namespace

// One axis scaled, the other kept. pixman convolves with the whole
// two-dimensional filter at each pixel, so each pass scales one axis: the
// cost is then the sum of the filters' widths, not their product.
class RowScaler::Pass
{
public:
    Pass(const ScaleAxis& across, const ScaleAxis& down) : m_across(across), m_down(down)
    {
        m_params.reset(pixman_filter_create_separable_convolution(
            &m_nParams, pixman_double_to_fixed(across.dStep), pixman_double_to_fixed(down.dStep),
            Reconstruction(across), Reconstruction(down), Sampling(across), Sampling(down),
            across.bScaled ? kSubsampleBits : 0, down.bScaled ? kSubsampleBits : 0));
    }
    bool Ok() const { return m_params != nullptr; }
    // The filter's height in rows.
    int Height() const { return pixman_fixed_to_int(m_params.get()[1]); }

    // Filters the cyIn rows at pIn, which are the source's rows from
    // nFirstIn on, into the cyOut rows at pOut, the output's from nFirstOut
    // on. pixman maps each output pixel's centre through the transform into
    // the source and centres the filter there; the rows given must hold all
    // that the filter reaches, or the picture's edge where it passes one.
    bool Run(uint32_t* pIn, int cxIn, int cyIn, int nFirstIn, int cxOut, int cyOut, int nFirstOut,
             uint32_t* pOut) const
    {
        PixmanImage source(pixman_image_create_bits(PIXMAN_x8r8g8b8, cxIn, cyIn, pIn, cxIn * 4));
        PixmanImage target(pixman_image_create_bits(PIXMAN_x8r8g8b8, cxOut, cyOut, pOut, cxOut * 4));
        if (!source || !target)
            return false;
        // The rows' offset is taken off in whole fixed-point units, so each
        // pixel lands exactly where it would in the whole picture.
        pixman_transform_t transform = { { { pixman_double_to_fixed(m_across.dStep), 0,
                                             pixman_double_to_fixed(m_across.dStart) },
                                           { 0, pixman_double_to_fixed(m_down.dStep),
                                             pixman_double_to_fixed(m_down.dStart) - pixman_int_to_fixed(nFirstIn) },
                                           { 0, 0, pixman_fixed_1 } } };
        if (!pixman_image_set_transform(source.get(), &transform)
            || !pixman_image_set_filter(source.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, m_params.get(), m_nParams))
            return false;
        // Past the edges the edge pixels repeat.
        pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, target.get(), 0, nFirstOut, 0, 0, 0, 0,
                                 cxOut, cyOut);
        return true;
    }

private:
    ScaleAxis m_across;
    ScaleAxis m_down;
    int m_nParams = 0;
    std::unique_ptr<pixman_fixed_t, ParamsFree> m_params;
};

// A band of input rows and what the horizontal pass made of them.
struct RowScaler::Band
{
    std::vector<uint8_t> rows;               // as they came
    std::vector<uint32_t> in;
    std::vector<uint32_t> out;
    int nRows = 0;
    bool bDone = false;                      // under the workers' lock
    bool bOk = false;
};

// The threads behind the caller's decoding, which is the longest part of a
// large picture: a few run the horizontal pass on the bands they are given,
// and one more takes the finished bands, in the rows' order, through the
// vertical pass. The caller only fills bands, and waits only while all of
// them are out.
class RowScaler::Workers
{
public:
    Workers(RowScaler& scaler, unsigned nAcross) : m_scaler(scaler)
    {
        for (unsigned i = 0; i < nAcross; ++i)
            m_threads.emplace_back([this] { Across(); });
        m_threads.emplace_back([this] { Down(); });
    }
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_cvWork.notify_all();
        m_cvDone.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // An empty band: a spare one, a new one while fewer than kMaxBands are
    // out, or else the next one the vertical pass lets go. Null when a band
    // has failed or there is no memory for a new one.
    std::unique_ptr<Band> Spare()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cvSpare.wait(lock, [this] { return m_bFailed || !m_spare.empty() || m_nBands < kMaxBands; });
            if (m_bFailed)
                return nullptr;
            if (!m_spare.empty()) {
                std::unique_ptr<Band> pBand = std::move(m_spare.back());
                m_spare.pop_back();
                pBand->nRows = 0;
                return pBand;
            }
            ++m_nBands;
        }
        try {
            std::unique_ptr<Band> pBand(new Band);
            pBand->rows.resize(kBandRows * m_scaler.m_cbRow);
            return pBand;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    void Add(std::unique_ptr<Band> pBand)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pBand->bDone = false;
            m_pending.push_back(pBand.get());
            m_order.push_back(std::move(pBand));
        }
        m_cvWork.notify_one();
    }
    // Waits until every band given has been through both passes; false if
    // any failed.
    bool Finish()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cvSpare.wait(lock, [this] { return m_order.empty(); });
        return !m_bFailed;
    }

private:
    // Enough for every thread to have one at hand and the caller to fill one.
    static const size_t kMaxBands = 2 * kMaxWorkers + 2;

    void Across()
    {
        for (;;) {
            Band* pBand = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cvWork.wait(lock, [this] { return m_bStop || !m_pending.empty(); });
                if (m_bStop)
                    return;
                pBand = m_pending.front();
                m_pending.pop_front();
            }
            bool bOk = m_scaler.ScaleAcross(*pBand);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                pBand->bOk = bOk;
                pBand->bDone = true;
            }
            m_cvDone.notify_one();
        }
    }

    // After a failure the bands still come back, unused, so that Finish
    // returns.
    void Down()
    {
        bool bFailed = false;
        for (;;) {
            Band* pBand = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cvDone.wait(lock, [this] { return m_bStop || (!m_order.empty() && m_order.front()->bDone); });
                if (m_bStop)
                    return;
                pBand = m_order.front().get();
            }
            if (!bFailed)
                bFailed = !pBand->bOk || !m_scaler.ScaleDown(*pBand);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bFailed = bFailed;
                m_spare.push_back(std::move(m_order.front()));
                m_order.pop_front();
            }
            m_cvSpare.notify_one();
        }
    }

    RowScaler& m_scaler;
    std::mutex m_mutex;
    std::condition_variable m_cvWork;        // for the horizontal pass
    std::condition_variable m_cvDone;        // for the vertical pass
    std::condition_variable m_cvSpare;       // for the caller
    std::deque<Band*> m_pending;             // waiting for the horizontal pass
    std::deque<std::unique_ptr<Band>> m_order;   // every band out, in the rows' order
    std::vector<std::unique_ptr<Band>> m_spare;
    size_t m_nBands = 0;
    bool m_bFailed = false;
    bool m_bStop = false;
    std::vector<std::thread> m_threads;
};

RowScaler::RowScaler() = default;
RowScaler::~RowScaler() = default;

bool RowScaler::Begin(int cxIn, int cyIn, const SourceRect& rcSource, int cx, int cy, std::string* pstrError)
{
    m_cxIn = cxIn;
    m_cyIn = cyIn;
    m_cx = cx;
    m_cy = cy;
    m_out.Reset(cx, cy, Rgb{ 0, 0, 0 });
    if (!m_toRgb)
        m_cbRow = static_cast<size_t>(cxIn) * 3;
    m_bCopy = rcSource.x == 0 && rcSource.y == 0 && rcSource.cx == cxIn && rcSource.cy == cyIn
        && cx == cxIn && cy == cyIn;
    if (m_bCopy) {
        if (m_toRgb)
            m_copyRow.resize(m_cbRow);
        return true;
    }
    if (std::max({ cxIn, cyIn, cx, cy }) > kMaxScaledSide) {
        *pstrError = "the picture is " + std::to_string(cxIn) + " x " + std::to_string(cyIn)
            + " pixels, and portico-cd scales no side longer than " + std::to_string(kMaxScaledSide)
            + "; scale it down first";
        return false;
    }
    ScaleAxis unscaled;
    m_down = ScaleAxis{ rcSource.y, rcSource.cy / cy, true };
    m_pAcross.reset(new Pass(ScaleAxis{ rcSource.x, rcSource.cx / cx, true }, unscaled));
    m_pDown.reset(new Pass(unscaled, m_down));
    if (!m_pAcross->Ok() || !m_pDown->Ok()) {
        *pstrError = "not enough memory to scale the picture";
        return false;
    }
    // Two rows more than half the filter each way cover pixman's rounding
    // of the filter's position.
    m_nReach = m_pDown->Height() / 2 + 2;
    m_rowsOut.resize(static_cast<size_t>(kOutRowsPerPass) * cx);
    unsigned nThreads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    m_pWorkers.reset(new Workers(*this, nThreads));
    m_pFilling = m_pWorkers->Spare();
    if (!m_pFilling) {
        *pstrError = "not enough memory to scale the picture";
        return false;
    }
    return true;
}

void RowScaler::TakeRowsAs(size_t cbRow, std::function<void(const uint8_t*, uint8_t*)> toRgb)
{
    m_cbRow = cbRow;
    m_toRgb = std::move(toRgb);
}

uint8_t* RowScaler::NextRow()
{
    if (m_bCopy)
        return m_toRgb ? m_copyRow.data() : m_out.Row(m_nRowsIn);
    return &m_pFilling->rows[static_cast<size_t>(m_pFilling->nRows) * m_cbRow];
}

bool RowScaler::RowDone()
{
    if (m_bCopy && m_toRgb)
        m_toRgb(m_copyRow.data(), m_out.Row(m_nRowsIn));
    ++m_nRowsIn;
    if (m_bCopy)
        return true;
    if (++m_pFilling->nRows < kBandRows && m_nRowsIn < m_cyIn)
        return true;
    m_pWorkers->Add(std::move(m_pFilling));
    if (m_nRowsIn == m_cyIn)
        return m_pWorkers->Finish();
    m_pFilling = m_pWorkers->Spare();
    return m_pFilling != nullptr;
}

bool RowScaler::AddRow(const uint8_t* pRgb)
{
    memcpy(NextRow(), pRgb, m_cbRow);
    return RowDone();
}

// In a worker thread: an exception must not leave it, as it would end the
// process. Out of memory fails the band, and so the picture.
bool RowScaler::ScaleAcross(Band& b) const
{
    try {
        b.in.resize(static_cast<size_t>(m_cxIn) * b.nRows);
        std::vector<uint8_t> rgb(m_toRgb ? static_cast<size_t>(m_cxIn) * 3 : 0);
        for (int y = 0; y < b.nRows; ++y) {
            const uint8_t* pRgb = &b.rows[static_cast<size_t>(y) * m_cbRow];
            if (m_toRgb) {
                m_toRgb(pRgb, rgb.data());
                pRgb = rgb.data();
            }
            ToPixman(pRgb, m_cxIn, &b.in[static_cast<size_t>(y) * m_cxIn]);
        }
        b.out.resize(static_cast<size_t>(m_cx) * b.nRows);
        // The band's own rows, so the vertical axis starts at 0 in it.
        return m_pAcross->Run(b.in.data(), m_cxIn, b.nRows, 0, m_cx, b.nRows, 0, b.out.data());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// In the vertical pass's thread, the bands in the rows' order: the band
// joins the window and the output rows it completes are made.
bool RowScaler::ScaleDown(const Band& b)
{
    try {
        m_window.insert(m_window.end(), b.out.begin(), b.out.end());
        m_nWindowRows += b.nRows;
        return EmitReadyRows();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int RowScaler::NeededFirst(int j) const
{
    double dCentre = m_down.dStart + (j + 0.5) * m_down.dStep;
    return std::clamp(static_cast<int>(floor(dCentre)) - m_nReach, 0, m_cyIn - 1);
}

int RowScaler::NeededLast(int j) const
{
    double dCentre = m_down.dStart + (j + 0.5) * m_down.dStep;
    return std::clamp(static_cast<int>(floor(dCentre)) + m_nReach, 0, m_cyIn - 1);
}

bool RowScaler::EmitReadyRows()
{
    int nLastIn = m_nWindowFirst + m_nWindowRows - 1;
    while (m_nNextOut < m_cy) {
        int jEnd = m_nNextOut;
        while (jEnd < m_cy && jEnd - m_nNextOut < kOutRowsPerPass && NeededLast(jEnd) <= nLastIn)
            ++jEnd;
        if (jEnd == m_nNextOut)
            break;
        int nFirst = NeededFirst(m_nNextOut);
        int nLast = NeededLast(jEnd - 1);
        int cyOut = jEnd - m_nNextOut;
        if (!m_pDown->Run(&m_window[static_cast<size_t>(nFirst - m_nWindowFirst) * m_cx], m_cx, nLast - nFirst + 1,
                          nFirst, m_cx, cyOut, m_nNextOut, m_rowsOut.data()))
            return false;
        for (int j = 0; j < cyOut; ++j)
            FromPixman(&m_rowsOut[static_cast<size_t>(j) * m_cx], m_cx, m_out.Row(m_nNextOut + j));
        m_nNextOut = jEnd;
    }
    // Rows no output row needs any more go, half the window at a time so
    // that each row is moved only a few times. Where the part shown starts
    // far down, the first row needed may not have come yet: all go.
    int nKeep = m_nNextOut < m_cy ? NeededFirst(m_nNextOut) : m_nWindowFirst + m_nWindowRows;
    int nDrop = std::min(nKeep - m_nWindowFirst, m_nWindowRows);
    if (nDrop > 0 && 2 * nDrop >= m_nWindowRows) {
        m_window.erase(m_window.begin(), m_window.begin() + static_cast<ptrdiff_t>(nDrop) * m_cx);
        m_nWindowFirst += nDrop;
        m_nWindowRows -= nDrop;
    }
    return true;
}
