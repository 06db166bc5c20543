// What a result says went wrong, as one string: empty when it holds a value,
// so that a test compares a whole outcome in one expression.
#pragma once

#include <string>

#include "common/result.h"

namespace quiltest {

template <typename T>
std::string FailureMessage(const common::Result<T>& result) {
    return result ? std::string() : result.error().message;
}

}  // namespace quiltest
