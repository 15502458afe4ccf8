// Entry names: decoding and the rules that keep every entry inside the target
// directory. UTF-16 code units, as Windows counts path lengths.
#pragma once

#include <cstddef>
#include <string>

namespace zip {

// Longest name and longest full path, in UTF-16 units, that are extracted.
constexpr std::size_t kMaxPathChars = 259;

// The stored bytes as UTF-8 whatever the language-encoding flag says; invalid
// sequences become U+FFFD. The name ends at a NUL byte, as the file system
// would end it.
std::u16string DecodeName(const std::string& stored);

// Drops drive prefixes, leading separators and parent references, repeating
// the first rule that applies until none does.
std::u16string MakeSafeName(std::u16string name);

// Second line of defence after MakeSafeName: true when base + name, resolved
// component by component, stays inside base. Components made only of dots and
// spaces other than "." and ".." are refused, because Windows trims trailing
// dots and spaces and would read them as something else.
bool StaysInsideBase(const std::u16string& name);

}  // namespace zip
