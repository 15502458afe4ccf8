// Junctions for the tests that run where the system can make them (Windows;
// they skip under Wine).
#pragma once

#include <string>

namespace testing_support {

// A junction at link that leads to target, made the way a user without
// rights can. False when the system cannot make one.
bool MakeJunction(const std::wstring& link, const std::wstring& target);

}  // namespace testing_support
