/*
 * Looks up a key by exact, case-sensitive id; the first match wins.
 */
#include "trust/update_keys.h"

namespace trust {

const UpdateKey* UpdateKeySet::Find(std::string_view id) const {
  for (std::size_t i = 0; i < count; ++i) {
    if (id == keys[i].id) return &keys[i];
  }
  return nullptr;
}

}  // namespace trust
