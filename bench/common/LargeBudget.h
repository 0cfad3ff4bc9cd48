#pragma once
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>
#include <QElapsedTimer>

class Database;

// The budget every budget benchmark measures: 20 sections of 100 items with
// 10 material lines each (2,000 items, 20,000 lines), in one customer's budget;
// the benchmarks of growth also take one ten times that size (20 sections of
// 1,000 items). Item ids are section x 10000 + n; every item uses materials
// 1..10, one of each class-mix, so a material occurs in every item.
namespace LargeBudget {

constexpr int kCustomer = 1;
constexpr int kSections = 20;
constexpr int kItemsPerSection = 100;
constexpr int kLinesPerItem = 10;
// The large case: ten times the items of every section.
constexpr int kLargeItemsPerSection = 1000;
// A growth target: at most this many times the time for ten times the items.
constexpr double kGrowthTarget = 11;

// A new main database file in dir with the schema and the budget.
void Create(Database &db, const QString &file, int itemsPerSection = kItemsPerSection);
// Writes the budget into an open database with the schema, for customer khId.
void Fill(const Database &db, int itemsPerSection = kItemsPerSection, int khId = kCustomer);

// The floor of the budget benchmarks: every section's item rows and line rows
// read with no arithmetic at all. Returns the number of rows read.
qint64 BareScan(const Database &db, int khId = kCustomer);

// The fastest of several runs, in milliseconds.
template <class F> double BestOf(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

// Rounds of several measures in turn, so that each meets the same load on a
// busy machine; each keeps its fastest run. Add the measures, then run.
class Rounds
{
public:
    // Returns the measure's index for Best.
    size_t add(std::function<void()> f)
    {
        m_measures.push_back(std::move(f));
        m_best.push_back(1e300);
        return m_best.size() - 1;
    }
    void run(int rounds)
    {
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < m_measures.size(); ++i)
                m_best[i] = std::min(m_best[i], BestOf(1, m_measures[i]));
    }
    double best(size_t i) const { return m_best[i]; }

private:
    std::vector<std::function<void()>> m_measures;
    std::vector<double> m_best;
};

// One line of a growth: the times of both sizes, their growth and its target.
void PrintGrowth(const char *what, double small, double large);

} // namespace LargeBudget
