// Result<T>: what every reader of outside input gives back (files, pictures,
// INI text, MP3 frames): a value, or the reason there is none as one line of
// text. Nothing in those paths throws or signals failure another way.
//
//   Result<Bitmap> r = ReadSomething(bytes);
//   if (!r) return r.Failure();        // pass the failure on, any T
//   Use(*r);
//
// Result<void> carries only success or the reason. A failed operation
// leaves the objects it was given as they were.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orbel {

// Why an input could not be used: one line, for the tool's messages and the
// tests (the saver itself shows none).
struct Error {
  std::string Message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // The value; only on success.
  T& Value() & { return std::get<0>(v_); }
  const T& Value() const& { return std::get<0>(v_); }
  T&& Value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T&& operator*() && { return std::move(*this).Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  // The failure; only on failure.
  const Error& Failure() const { return std::get<1>(v_); }
  const std::string& Message() const { return Failure().Message; }

  // A success holding exactly value (for checks and tests).
  friend bool operator==(const Result& r, const T& value) { return r.Ok() && r.Value() == value; }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  bool Ok() const { return !error_; }
  explicit operator bool() const { return Ok(); }
  const Error& Failure() const { return *error_; }
  const std::string& Message() const { return error_->Message; }

 private:
  std::optional<Error> error_;
};

// Success of a Result<void>.
inline Result<void> Success() { return {}; }

}  // namespace orbel
