// The Serial of the update.cfg being published. An installer refuses an
// update.cfg whose Serial is lower than one it has taken, so a folder's
// Serial never goes down.
#pragma once

#include <cstdint>
#include <string>

namespace publish {

// requested: --serial, 0 when not given; current: the Serial of the
// update.cfg in the folder, 0 when there is none (or none that is a Serial).
// Without a request the next one, current + 1 (1 for a new folder); a request
// below current is refused, error set.
bool ChooseSerial(std::uint64_t requested, std::uint64_t current, std::uint64_t& serial, std::string& error);

}  // namespace publish
