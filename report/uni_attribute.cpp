/*
 * Finds an attribute by name and decodes its stored bytes as a required integer at tag 0, raising
 * runtime_error for an unknown name.
 */
#include "report/uni_attribute.h"

#include <stdexcept>

namespace taf {

void UniAttribute::get(const std::string& name, std::int32_t& value) {
  const auto found = attributes_.find(name);
  if (found == attributes_.end()) throw std::runtime_error("UniAttribute not found key:" + name);
  reader_.setBuffer(found->second.data(), static_cast<std::uint32_t>(found->second.size()));
  reader_.read(value, 0, true);
}

}  // namespace taf
