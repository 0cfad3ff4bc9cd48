#pragma once
#include "RzError.h"

// A report that cannot be read, laid out or written: a damaged template, a
// field its data lacks, a file that cannot be written.
class ERmError : public RzError
{
public:
    using RzError::RzError;
};
