// Error types of the core. Exceptions report I/O failures and conversion errors to the routine
// that shows them; they are never used for control flow in a hot loop.
#pragma once

#include <stdexcept>
#include <string>

namespace tickwise {

// A text that should be a number or a date is not one (its message is shown to the user).
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened, read or written.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tickwise

namespace tickwise {

// A floating-point fault inside a computation (division by zero, invalid operation, overflow).
// The chart drawing pass catches it and shows its message.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tickwise
