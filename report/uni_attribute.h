// UniAttribute: the named arguments or results of a TAF call. Each value is a
// complete JCE stream holding one value at tag 0; on the wire the whole set is
// a map at tag 0 from name (string) to value (bytes).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "report/jce_reader.h"
#include "report/jce_writer.h"

namespace taf {

class TafPacket;

class UniAttribute {
 public:
  using Attributes = std::map<std::string, JceBytes>;

  // Stores value as a struct at tag 0 under name, replacing an earlier value.
  template <typename T>
  void put(const std::string& name, const T& value) {
    writer_.reset();
    writer_.write(value, 0);
    attributes_[name] = writer_.bytes();
  }

  // Raises runtime_error "UniAttribute not found key:<name>" when absent,
  // and the reader's errors when the stored value is not an int at tag 0.
  void get(const std::string& name, std::int32_t& value);

  const Attributes& attributes() const { return attributes_; }

 private:
  friend class TafPacket;  // shares the scratch writer and reader

  Attributes attributes_;
  JceWriter writer_;
  JceReader reader_;
};

}  // namespace taf
