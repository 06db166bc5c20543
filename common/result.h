// A value, or what went wrong: the one way the importer, the converter's
// options and outputs, and the virtual PC's command line report a failure to
// the edge that shows it. The shape is std::expected's (which the compilers
// here lack): test it, then take the value or the failure.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace common {

enum class FailureKind {
    Usage,        // a command line or a script that cannot be carried out
    Input,        // an input that cannot be read or makes no sense
    Output,       // an output that cannot be written
    OutOfMemory,  // the memory a step needs is not there
};

struct Failure {
    FailureKind kind = FailureKind::Input;
    std::string message;  // one line, for a person

    // The same failure said of something: "NAME: message".
    Failure about(const std::string& name) const { return Failure{kind, name + ": " + message}; }
};

inline Failure usageFailure(std::string message) { return Failure{FailureKind::Usage, std::move(message)}; }
inline Failure inputFailure(std::string message) { return Failure{FailureKind::Input, std::move(message)}; }
inline Failure outputFailure(std::string message) { return Failure{FailureKind::Output, std::move(message)}; }

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Failure& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

// Done, or what went wrong.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const Failure& error() const { return failure_; }

private:
    Failure failure_;
    bool failed_ = false;
};

}  // namespace common
