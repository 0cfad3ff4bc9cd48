#pragma once
#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <gtest/gtest.h>
#include <random>

// A fuzz run's number of cases: `usual`, or RZ_FUZZ_ROUNDS when that is more
// (a longer run, under the sanitizers for one). The same seed gives the same
// first cases either way.
inline int FuzzRounds(int usual)
{
    return std::max(usual, qEnvironmentVariableIntValue("RZ_FUZZ_ROUNDS"));
}

// Runs FuzzRounds(usual) seeded cases, case(i) for i = 0, 1, ..., the same on
// every machine and under the sanitizers. A failure, or an exception that
// escapes a case, names the seed and the case's index, so that the run can be
// replayed up to it; an escaped exception ends the run.
template <typename Case> void FuzzCases(unsigned seed, int usual, Case &&fuzzCase)
{
    for (int i = 0, count = FuzzRounds(usual); i < count; ++i) {
        SCOPED_TRACE(::testing::Message() << "fuzz seed " << seed << ", case " << i);
        try {
            fuzzCase(i);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "exception: " << e.what();
            return;
        }
    }
}

// Seeded mutations of a valid input for bounded fuzz runs: bytes flipped,
// dropped, repeated or swapped for interesting ones, spans cut or copied. The
// same seed gives the same inputs, so a failure can be replayed.
class MutationFuzz
{
public:
    explicit MutationFuzz(unsigned seed) : m_rng(seed) {}

    QByteArray mutate(const QByteArray &input)
    {
        QByteArray out = input;
        const int edits = 1 + pick(4);
        for (int i = 0; i < edits && !out.isEmpty(); ++i) {
            const int at = pick(out.size());
            switch (pick(6)) {
            case 0: out[at] = char(out[at] ^ (1 << pick(8))); break;
            case 1: out.remove(at, 1 + pick(std::min<qsizetype>(16, out.size() - at))); break;
            case 2: out.insert(at, out.mid(pick(out.size()), 1 + pick(64))); break;
            case 3: out[at] = interesting(); break;
            case 4: out.insert(at, QByteArray(1 + pick(8), interesting())); break;
            default: {
                // A span repeated: deep nesting, many objects.
                const QByteArray span = out.mid(at, 1 + pick(200));
                for (int n = pick(20); n > 0; --n)
                    out.insert(at, span);
            }
            }
        }
        return out;
    }

private:
    int pick(qsizetype n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<qsizetype>(0, n - 1)(m_rng)); }
    char interesting()
    {
        static const char chars[] = {'<', '>', '"', '[', ']', '/', '=', '0', '9', '-', '.', '&', '\0', '\xff'};
        return chars[pick(sizeof chars)];
    }

    std::mt19937 m_rng;
};
