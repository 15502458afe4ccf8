// Errors of the JCE format: malformed input while reading, misuse while
// writing. Messages are fixed texts the way the protocol's peers print them.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace taf {

class JceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The range ends inside a head or payload.
class JceDecodeException : public JceException {
 public:
  using JceException::JceException;
};

// A field's type is not one the requested kind accepts, or cannot be skipped.
class JceDecodeMismatch : public JceDecodeException {
 public:
  using JceDecodeException::JceDecodeException;
};

// A required tag is absent.
class JceDecodeRequireNotExist : public JceDecodeException {
 public:
  using JceDecodeException::JceDecodeException;
};

// A length or count is out of range.
class JceDecodeInvalidValue : public JceDecodeException {
 public:
  using JceDecodeException::JceDecodeException;
};

// Messages are formatted into fixed buffers of these sizes; longer texts are cut.
inline constexpr std::size_t kShortMessage = 64;
inline constexpr std::size_t kLongMessage = 128;

// printf-style text cut to bufferSize - 1 characters.
std::string FormatJceMessage(std::size_t bufferSize, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace taf
