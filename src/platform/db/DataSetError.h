#pragma once
#include "RzError.h"

// Misuse of an in-memory dataset: a field it lacks, a write outside an edit,
// a value of the wrong kind, deleting from an empty table.
class DataSetError : public RzError
{
public:
    using RzError::RzError;
};
