#pragma once
// Ends a GUI test program at once, with a clear message, when its main thread
// stops handling events (a loop that never ends), instead of leaving it to run
// into the time-out: a thread of its own watches a heartbeat that a timer of
// the main thread keeps, and the processor time the main thread uses
// meanwhile. A loop that never ends is told by that time, not by the clock:
// on a machine busy with other work, a long step of a test that handles no
// event by design (building a large picture) may take many times its
// processor time. A main thread that waits for ever is called a hang after
// six times the limit on the clock.
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <gtest/gtest.h>

// Processor time of a clock (a thread's, the process's) so far, in seconds.
inline double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Processor time of the whole process so far, in seconds.
inline double ProcessCpuSeconds()
{
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

class HangWatch
{
public:
    // Made on the main thread, whose processor time it reads.
    explicit HangWatch(std::chrono::seconds limit) : m_limit(limit)
    {
        if (pthread_getcpuclockid(pthread_self(), &m_mainClock) != 0)
            m_mainClock = CLOCK_PROCESS_CPUTIME_ID;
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
        double cpu = CpuSeconds(m_mainClock);
        const double limit = duration<double>(m_limit).count();
        while (!m_wake.wait_for(lock, milliseconds(250), [this] { return m_stop; })) {
            if (const long beats = m_beats; beats != seen) {
                seen = beats;
                since = steady_clock::now();
                cpu = CpuSeconds(m_mainClock);
                continue;
            }
            const double stalled = duration<double>(steady_clock::now() - since).count();
            const double busy = CpuSeconds(m_mainClock) - cpu;
            if (busy < limit && stalled < 6 * limit)
                continue;
            const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::fprintf(stderr,
                         "\n%s: the program hangs: its main thread has handled no event for %.0f s and was busy "
                         "for %.0f s of them.\n",
                         test ? test->name() : "(between tests)", stalled, busy);
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    std::chrono::seconds m_limit;
    clockid_t m_mainClock = CLOCK_PROCESS_CPUTIME_ID;
    QTimer m_beat;
    std::atomic<long> m_beats{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
