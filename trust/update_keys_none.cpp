// A build without keys: update.cfg is taken unsigned.
#include "trust/update_keys.h"

namespace trust {

UpdateKeySet BuildUpdateKeys() { return {}; }

}  // namespace trust
