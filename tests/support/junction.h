// Junctions, as a program without administrator rights can make them.
#pragma once

#include <string>

namespace testing_support {

// A junction at link that leads to target. False when the system cannot make
// one: Wine 8.0 answers FSCTL_SET_REPARSE_POINT with ERROR_NOT_SUPPORTED
// (and its CreateSymbolicLinkW reports success without making anything), so
// tests that need one skip there and run on Windows.
bool MakeJunction(const std::wstring& link, const std::wstring& target);
// Turns the existing empty folder into a junction to target, through a
// handle that asks for no more than setting a reparse point takes (write
// attributes, every sharing): as anybody could while the installer holds the
// folder without write sharing.
bool TurnIntoJunction(const std::wstring& folder, const std::wstring& target);

}  // namespace testing_support
