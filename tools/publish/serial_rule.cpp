/*
 * Settles the Serial to publish from the one asked for and the one in place. A request is taken
 * unless it is lower; without one the next number is used, as long as there is one.
 */
#include "tools/publish/serial_rule.h"

#include "trust/update_trust.h"

namespace publish {

bool ChooseSerial(std::uint64_t requested, std::uint64_t current, std::uint64_t& serial, std::string& error) {
  if (requested != 0) {
    // Equal is allowed: with 7 in place, --serial 7 and 8 are taken and 6 is refused.
    if (requested < current) {
      error = "--serial " + std::to_string(requested) + " is lower than the Serial " + std::to_string(current) +
              " of the update.cfg in place: installers that took that one refuse it";
      return false;
    }
    serial = requested;
    return true;
  }
  if (current >= trust::kMaxSerial) {
    error = "the update.cfg in place has the largest Serial, " + std::to_string(current) + "; there is no next one";
    return false;
  }
  serial = current + 1;
  return true;
}

}  // namespace publish
