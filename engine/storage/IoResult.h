#pragma once
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The outcome of a storage operation: a value, or a message that names what failed and where.
template <class T>
class [[nodiscard]] IoResult {
 public:
  static IoResult Ok(T value) { return IoResult(std::in_place_index<0>, std::move(value)); }
  static IoResult Fail(std::string message) { return IoResult(std::in_place_index<1>, std::move(message)); }

  bool ok() const { return _state.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only valid when ok().
  const T& value() const& { return std::get<0>(_state); }
  T& value() & { return std::get<0>(_state); }
  T&& value() && { return std::get<0>(std::move(_state)); }
  // The failure message; empty when ok().
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(_state);
  }

 private:
  template <size_t I, class A>
  IoResult(std::in_place_index_t<I> i, A&& a) : _state(i, std::forward<A>(a)) {}
  std::variant<T, std::string> _state;
};

template <>
class [[nodiscard]] IoResult<void> {
 public:
  static IoResult Ok() { return IoResult(std::string(), true); }
  static IoResult Fail(std::string message) { return IoResult(std::move(message), false); }

  bool ok() const { return _ok; }
  explicit operator bool() const { return _ok; }
  const std::string& error() const { return _error; }

 private:
  IoResult(std::string e, bool ok) : _error(std::move(e)), _ok(ok) {}
  std::string _error;
  bool _ok;
};

}  // namespace engine
