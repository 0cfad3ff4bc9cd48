#pragma once
#include "RzError.h"

// The budget book cannot be printed: its template is missing or damaged.
class TBudgetBookError : public RzError
{
public:
    using RzError::RzError;
};
