#pragma once

class TDemoContext;

// The style models' sample budgets, the customers with their favourites and
// budgets, the budget-book settings and the fee items.
class TDemoBudgets
{
public:
    static void Write(TDemoContext &ctx);
};
