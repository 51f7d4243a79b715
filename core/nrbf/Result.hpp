#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zibu::nrbf {

// What a decode or encode gives back: a value, or an English message saying what went wrong and where.
template <class T>
struct Result {
    std::optional<T> value;
    std::string error;

    static Result success(T v) { return Result{std::move(v), {}}; }
    static Result failure(std::string message) { return Result{std::nullopt, std::move(message)}; }

    explicit operator bool() const noexcept { return value.has_value(); }
};

}  // namespace zibu::nrbf
