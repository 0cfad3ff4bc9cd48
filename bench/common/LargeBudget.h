#pragma once
#include <QString>
#include <algorithm>
#include <vector>
#include <QElapsedTimer>

class Database;

// The budget every budget benchmark measures: 20 sections of 100 items with
// 10 material lines each (2,000 items, 20,000 lines), in one customer's budget.
// Item ids are section x 1000 + n; every item uses materials 1..10, one of each
// class-mix, so a material occurs in every item.
namespace LargeBudget {

constexpr int kCustomer = 1;
constexpr int kSections = 20;
constexpr int kItemsPerSection = 100;
constexpr int kLinesPerItem = 10;

// A new main database file in dir with the schema and the budget.
void Create(Database &db, const QString &file);
// Writes the budget into an open database with the schema.
void Fill(const Database &db);

// The floor of the budget benchmarks: every section's item rows and line rows
// read with no arithmetic at all. Returns the number of rows read.
qint64 BareScan(const Database &db);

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

} // namespace LargeBudget
