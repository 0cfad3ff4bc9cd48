#pragma once
#include "RzError.h"

// The one error type of the database layer; it carries the database's own message.
class DbError : public RzError
{
public:
    using RzError::RzError;
};
