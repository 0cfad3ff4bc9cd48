#pragma once
#include "RzError.h"

// Failure of a shared helper routine: a file that cannot be read, a picture
// that cannot be decoded or scaled.
class HelperError : public RzError
{
public:
    using RzError::RzError;
};
