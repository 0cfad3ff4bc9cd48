#pragma once
// Ends a GUI test program at once, with a clear message, when its main thread
// stops handling events (a loop that never ends), instead of leaving it to run
// into the time-out: a thread of its own watches a heartbeat that a timer of
// the main thread keeps, and the processor time the process uses meanwhile.
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

// Processor time of the whole process so far, in seconds.
inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class HangWatch
{
public:
    explicit HangWatch(std::chrono::seconds limit) : m_limit(limit)
    {
        QObject::connect(&m_beat, &QTimer::timeout, [this] { ++m_beats; });
        m_beat.start(100);
        m_thread = std::thread([this] { watch(); });
    }
    ~HangWatch()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    HangWatch(const HangWatch &) = delete;
    HangWatch &operator=(const HangWatch &) = delete;

private:
    void watch()
    {
        using namespace std::chrono;
        std::unique_lock lock(m_mutex);
        long seen = m_beats;
        auto since = steady_clock::now();
        double cpu = ProcessCpuSeconds();
        while (!m_wake.wait_for(lock, milliseconds(250), [this] { return m_stop; })) {
            if (const long beats = m_beats; beats != seen) {
                seen = beats;
                since = steady_clock::now();
                cpu = ProcessCpuSeconds();
                continue;
            }
            const double stalled = duration<double>(steady_clock::now() - since).count();
            if (stalled < duration<double>(m_limit).count())
                continue;
            const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::fprintf(stderr,
                         "\n%s: the program hangs: its main thread has handled no event for %.0f s and used %.0f%% "
                         "of a processor meanwhile.\n",
                         test ? test->name() : "(between tests)", stalled, 100 * (ProcessCpuSeconds() - cpu) / stalled);
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    std::chrono::seconds m_limit;
    QTimer m_beat;
    std::atomic<long> m_beats{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
