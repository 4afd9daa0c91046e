// The one way quenlay-check's parts (sources, sinks, the workbook reader and
// writer, the options) answer a step that may fail: a value, or the words
// that tell the user why not, in Chinese and ready to print.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace quenlay::checker {

// Why a step failed, in the user's words.
struct Failure {
  std::string Message;
};

// A step that has nothing to hand back but may fail.
struct Done {};

// A value of type T, or the Failure that took its place.
template <class T = Done>
class [[nodiscard]] Result {
 public:
  Result() requires std::is_same_v<T, Done> : value_(Done{}) {}
  Result(T value) : value_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
  Result(Failure failure) : value_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  bool Ok() const { return value_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // The value; only when Ok().
  T& operator*() { return std::get<0>(value_); }
  const T& operator*() const { return std::get<0>(value_); }
  T* operator->() { return &std::get<0>(value_); }
  const T* operator->() const { return &std::get<0>(value_); }

  // The words of the failure; only when not Ok().
  const std::string& Error() const { return std::get<1>(value_).Message; }

 private:
  std::variant<T, Failure> value_;
};

}  // namespace quenlay::checker
