// A ZipSink that keeps what an entry decodes to, for the ZIP tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zip/zip_entry_decoder.h"

namespace zip_test {

class StringSink final : public zip::ZipSink {
 public:
  bool Write(const std::uint8_t* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  std::string bytes;
};

}  // namespace zip_test
