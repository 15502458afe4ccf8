/*
 * Formats printf-style arguments into a string through a stack buffer.
 */
#include "report/jce_exceptions.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace taf {

std::string FormatJceMessage(std::size_t bufferSize, const char* format, ...) {
  char buffer[kLongMessage] = {};
  va_list args;
  va_start(args, format);
  // The smaller size wins, so bufferSize cannot exceed the buffer.
  std::vsnprintf(buffer, std::min(bufferSize, sizeof(buffer)), format, args);
  va_end(args);
  return std::string(buffer);
}

}  // namespace taf
