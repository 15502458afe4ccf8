// Whether the tests run under Wine rather than on Windows: some behaviour of
// the system (links, the desktop shell) exists only on the latter.
#pragma once

namespace testing_support {

bool RunningUnderWine();

}  // namespace testing_support
