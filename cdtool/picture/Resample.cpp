// Lanczos-3 scaling through pixman, a band of rows at a time (see Resample.h).
#include "cdtool/picture/Resample.h"
#include <algorithm>
#include <math.h>
#include <string.h>
#include <thread>
#include <pixman.h>
#include "cdtool/picture/ScaleWorkers.h"
#include <stdlib.h>

namespace {

// Input rows that go through the horizontal pass together, and output rows
// made by one vertical pass: enough to make pixman's per-call cost vanish.
const int kBandRows = 32;
const int kOutRowsPerPass = 64;

}  // namespace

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
    m_pAcross.reset(new ScalePass(ScaleAxis{ rcSource.x, rcSource.cx / cx, true }, unscaled));
    m_pDown.reset(new ScalePass(unscaled, m_down));
    if (!m_pAcross->Ok() || !m_pDown->Ok()) {
        *pstrError = "not enough memory to scale the picture";
        return false;
    }
    // Two rows more than half the filter each way cover pixman's rounding
    // of the filter's position.
    m_nReach = m_pDown->Height() / 2 + 2;
    m_rowsOut.resize(static_cast<size_t>(kOutRowsPerPass) * cx);
    unsigned nThreads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxScaleWorkers);
    m_pWorkers.reset(new ScaleWorkers(nThreads, kBandRows * m_cbRow, [this](ScaleBand& b) { return ScaleAcross(b); },
                                      [this](const ScaleBand& b) { return ScaleDown(b); }));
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
bool RowScaler::ScaleAcross(ScaleBand& b) const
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
bool RowScaler::ScaleDown(const ScaleBand& b)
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
    double dCenter = m_down.dStart + (j + 0.5) * m_down.dStep;
    return std::clamp(static_cast<int>(floor(dCenter)) - m_nReach, 0, m_cyIn - 1);
}

int RowScaler::NeededLast(int j) const
{
    double dCenter = m_down.dStart + (j + 0.5) * m_down.dStep;
    return std::clamp(static_cast<int>(floor(dCenter)) + m_nReach, 0, m_cyIn - 1);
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
