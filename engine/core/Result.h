#pragma once
#include <string>
#include <utility>
#include <variant>

#include "engine/core/Assert.h"

namespace engine {

// What a fallible engine call gives back: its value, or the reason it failed (a message that
// names what and where, for the log). Reading the value of a failure, or the error of a
// success, is a bug (an assertion in the dev build).
//
//   Result<VideoInfo> probe = WebmProbe::Read(bytes);
//   if (!probe) PlatformLog::Error("clip: " + probe.error());
//   else Use(*probe);
template <class T>
class [[nodiscard]] Result {
 public:
  // A value converts to a success, so that a fallible call returns its value as it is.
  Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
  static Result Failure(std::string error) { return Result(std::in_place_index<1>, std::move(error)); }

  bool ok() const { return _state.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() {
    ENGINE_ASSERT(ok(), "the value of a failed result");
    return std::get<0>(_state);
  }
  const T& value() const {
    ENGINE_ASSERT(ok(), "the value of a failed result");
    return std::get<0>(_state);
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const {
    ENGINE_ASSERT(!ok(), "the error of a successful result");
    return std::get<1>(_state);
  }

 private:
  template <class... A>
  explicit Result(std::in_place_index_t<1> failed, A&&... a) : _state(failed, std::forward<A>(a)...) {}
  std::variant<T, std::string> _state;
};

// A fallible call with nothing to give back but success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  static Result Failure(std::string error) {
    Result r;
    r._failed = true;
    r._error = std::move(error);
    return r;
  }

  bool ok() const { return !_failed; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const {
    ENGINE_ASSERT(!ok(), "the error of a successful result");
    return _error;
  }

 private:
  bool _failed = false;
  std::string _error;
};

}  // namespace engine
