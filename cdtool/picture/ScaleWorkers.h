// ScaleWorkers: the scaler's threads, which take bands of rows through the
// horizontal pass and then, in the rows' order, through the vertical one.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

// Threads for the horizontal pass, which is most of the work: a few, on a
// machine that may be doing other things.
inline constexpr unsigned kMaxScaleWorkers = 3;

// A band of input rows and what the horizontal pass made of them.
struct ScaleBand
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
class ScaleWorkers
{
public:
    ScaleWorkers(unsigned nAcross, size_t cbBand, std::function<bool(ScaleBand&)> across,
                 std::function<bool(const ScaleBand&)> down)
        : m_cbBand(cbBand), m_across(std::move(across)), m_down(std::move(down))
    {
        for (unsigned i = 0; i < nAcross; ++i)
            m_threads.emplace_back([this] { Across(); });
        m_threads.emplace_back([this] { Down(); });
    }
    ~ScaleWorkers()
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
    std::unique_ptr<ScaleBand> Spare()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cvSpare.wait(lock, [this] { return m_bFailed || !m_spare.empty() || m_nBands < kMaxBands; });
            if (m_bFailed)
                return nullptr;
            if (!m_spare.empty()) {
                std::unique_ptr<ScaleBand> pBand = std::move(m_spare.back());
                m_spare.pop_back();
                pBand->nRows = 0;
                return pBand;
            }
            ++m_nBands;
        }
        try {
            std::unique_ptr<ScaleBand> pBand(new ScaleBand);
            pBand->rows.resize(m_cbBand);
            return pBand;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    void Add(std::unique_ptr<ScaleBand> pBand)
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
    static const size_t kMaxBands = 2 * kMaxScaleWorkers + 2;

    void Across()
    {
        for (;;) {
            ScaleBand* pBand = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cvWork.wait(lock, [this] { return m_bStop || !m_pending.empty(); });
                if (m_bStop)
                    return;
                pBand = m_pending.front();
                m_pending.pop_front();
            }
            bool bOk = m_across(*pBand);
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
            ScaleBand* pBand = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cvDone.wait(lock, [this] { return m_bStop || (!m_order.empty() && m_order.front()->bDone); });
                if (m_bStop)
                    return;
                pBand = m_order.front().get();
            }
            if (!bFailed)
                bFailed = !pBand->bOk || !m_down(*pBand);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bFailed = bFailed;
                m_spare.push_back(std::move(m_order.front()));
                m_order.pop_front();
            }
            m_cvSpare.notify_one();
        }
    }

    size_t m_cbBand;                         // the bytes of a band's rows
    std::function<bool(ScaleBand&)> m_across;
    std::function<bool(const ScaleBand&)> m_down;
    std::mutex m_mutex;
    std::condition_variable m_cvWork;        // for the horizontal pass
    std::condition_variable m_cvDone;        // for the vertical pass
    std::condition_variable m_cvSpare;       // for the caller
    std::deque<ScaleBand*> m_pending;             // waiting for the horizontal pass
    std::deque<std::unique_ptr<ScaleBand>> m_order;   // every band out, in the rows' order
    std::vector<std::unique_ptr<ScaleBand>> m_spare;
    size_t m_nBands = 0;
    bool m_bFailed = false;
    bool m_bStop = false;
    std::vector<std::thread> m_threads;
};
