// The tool's command line: a command, options "--name VALUE" (or
// "--name=VALUE") and positional arguments. No Windows API.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace publish {

struct OptionSpec {
  const char* name;  // without "--"
  bool repeatable = false;
};

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>, std::less<>> values;

  bool Has(std::string_view name) const { return values.find(name) != values.end(); }
  // The option's (last) value, or fallback.
  std::string Get(std::string_view name, std::string_view fallback = {}) const;
  const std::vector<std::string>& All(std::string_view name) const;
};

// False, error set, for an option not in specs, one without its value, or a
// second one of an option that is not repeatable.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, ParsedArgs& parsed,
               std::string& error);

// Decimal digits only, at most max; false otherwise.
bool ParseDecimal(std::string_view text, std::uint64_t max, std::uint64_t& value);

}  // namespace publish
