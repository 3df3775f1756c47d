// Scales pictures with pixman's separable-convolution filter and its
// Lanczos-3 kernel, in the picture's own sRGB values, as the rows arrive:
// the horizontal pass runs on bands of rows in worker threads, and the
// vertical pass over a window of the rows it needs in one more, while the
// caller decodes the next rows; memory follows the output, not the input.
#pragma once
#include <functional>
#include <memory>
#include <stdint.h>
#include <string>
#include <vector>
#include "cdtool/picture/RgbImage.h"
#include "cdtool/picture/ScalePass.h"

struct ScaleBand;
class ScaleWorkers;

// A part of a picture in its own pixel coordinates: (x, y) is the top-left
// corner; pixel i covers i to i + 1. The numbers may have fractions.
struct SourceRect
{
    double x;
    double y;
    double cx;
    double cy;
};

// pixman places pixels in 16.16 fixed point: no side may be longer.
inline constexpr int kMaxScaledSide = 32767;

// Scales the part rcSource of a cxIn x cyIn picture to cx x cy pixels. A
// part that is the whole picture at its own size is copied unchanged.
class RowScaler
{
public:
    RowScaler();
    ~RowScaler();
    RowScaler(const RowScaler&) = delete;
    RowScaler& operator=(const RowScaler&) = delete;

    // Rows that come in another form than RGB: cbRow bytes each, which
    // toRgb turns into RGB pixels in the worker threads, off the caller's.
    // Before Begin.
    void TakeRowsAs(size_t cbRow, std::function<void(const uint8_t*, uint8_t*)> toRgb);
    // False, with the reason for the author, when a side is longer than
    // kMaxScaledSide or pixman cannot make the filter.
    bool Begin(int cxIn, int cyIn, const SourceRect& rcSource, int cx, int cy, std::string* pstrError);
    // The next of the cyIn rows, top to bottom, cxIn RGB pixels (or as
    // TakeRowsAs says). False when
    // there is no memory for the rows or pixman's images.
    bool AddRow(const uint8_t* pRgb);
    // The same without a copy: the caller writes the row at NextRow(),
    // then calls RowDone().
    uint8_t* NextRow();
    bool RowDone();
    // After the last row: the scaled picture.
    RgbImage& Result() { return m_out; }

private:
    bool ScaleAcross(ScaleBand& band) const;
    bool ScaleDown(const ScaleBand& band);
    bool EmitReadyRows();
    int NeededFirst(int j) const;
    int NeededLast(int j) const;

    int m_cxIn = 0, m_cyIn = 0, m_cx = 0, m_cy = 0;
    bool m_bCopy = false;
    size_t m_cbRow = 0;
    std::function<void(const uint8_t*, uint8_t*)> m_toRgb;   // empty: the rows are RGB
    std::vector<uint8_t> m_copyRow;          // a row to turn, when copying
    ScaleAxis m_down;
    int m_nReach = 0;                        // rows the vertical filter reaches each way
    std::unique_ptr<ScalePass> m_pAcross;
    std::unique_ptr<ScalePass> m_pDown;
    std::unique_ptr<ScaleBand> m_pFilling;        // input rows the caller is writing
    int m_nRowsIn = 0;
    std::vector<uint32_t> m_window;          // horizontally scaled rows from m_nWindowFirst on
    int m_nWindowFirst = 0;
    int m_nWindowRows = 0;
    int m_nNextOut = 0;
    std::vector<uint32_t> m_rowsOut;
    RgbImage m_out;
    std::unique_ptr<ScaleWorkers> m_pWorkers;     // last: stopped before what they use goes
};
