// Result<T>: what a loader returns, either its value or the located errors (file, JSON pointer or line
// and column, message) that kept it from making one. Callers decide what an error means: the check
// lists them all, a run refuses to start on the first.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ContentError.h"

namespace engine {

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to a success
    Result(std::vector<ContentError> errors) : errors_(std::move(errors)) {
        if (errors_.empty()) throw std::logic_error("Result: a failure needs at least one error");
    }
    Result(ContentError error) : errors_{std::move(error)} {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only on success.
    T& value() { return Checked(); }
    const T& value() const { return const_cast<Result*>(this)->Checked(); }
    T* operator->() { return &Checked(); }
    T& operator*() { return Checked(); }

    const std::vector<ContentError>& errors() const { return errors_; }
    std::vector<ContentError> TakeErrors() { return std::move(errors_); }
    // The first error as one line ("file: /pointer: message"); empty on success.
    std::string FirstError() const { return errors_.empty() ? std::string() : errors_.front().ToString(); }

private:
    T& Checked() {
        if (!value_) throw std::logic_error("Result: no value (" + FirstError() + ")");
        return *value_;
    }

    std::optional<T> value_;
    std::vector<ContentError> errors_;
};

}  // namespace engine
