/*
 * Splits the arguments into named values and positional ones, and reads decimal numbers. ParseArgs
 * makes one pass and files each value in ParsedArgs under its option's name, in the order given.
 * Get and All then look the values up there without changing anything.
 */
#include "tools/publish/command_line.h"

#include <algorithm>

namespace publish {

std::string ParsedArgs::Get(std::string_view name, std::string_view fallback) const {
  const auto found = values.find(name);
  return found == values.end() ? std::string(fallback) : found->second.back();
}

const std::vector<std::string>& ParsedArgs::All(std::string_view name) const {
  // A static empty list, so that the returned reference outlives the call when the option is
  // absent.
  static const std::vector<std::string> kNone;
  const auto found = values.find(name);
  return found == values.end() ? kNone : found->second;
}

bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, ParsedArgs& parsed,
               std::string& error) {
  parsed = ParsedArgs();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Anything shorter than three characters is positional, "--" and "-k" included.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      parsed.positional.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const auto spec = std::find_if(specs.begin(), specs.end(), [&name](const OptionSpec& s) { return name == s.name; });
    if (spec == specs.end()) {
      error = "unknown option --" + name;
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      // The split is at the first equals sign: "--a=b=c" gives "b=c", and "--a=" gives an empty
      // value that still counts as given.
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, and the index moves past it.
      value = args[++i];
    } else {
      error = "--" + name + " needs a value";
      return false;
    }
    std::vector<std::string>& values = parsed.values[name];
    if (!values.empty() && !spec->repeatable) {
      error = "--" + name + " is given twice";
      return false;
    }
    values.push_back(std::move(value));
  }
  return true;
}

bool ParseDecimal(std::string_view text, std::uint64_t max, std::uint64_t& value) {
  // The largest 64-bit value has 20 digits; leading zeros count towards the limit.
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t parsed = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so nothing overflows. With max 255 and "256", parsed is 25 and
    // (255 - 6) / 10 is 24, so the 6 is refused; for "255" the bound is 25 and the digit passes.
    // The digit > max test keeps the subtraction from wrapping.
    if (digit > max || parsed > (max - digit) / 10) return false;
    parsed = parsed * 10 + digit;
  }
  value = parsed;
  return true;
}

}  // namespace publish
