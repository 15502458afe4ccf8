/*
 * Turns the text of a signature file into a key id and an ECDSA signature, and back into text.
 * Parsing fills a local value and assigns it to the caller's line only at the end, so a refused
 * text leaves that line as it was.
 */
#include "trust/signature_line.h"

#include "trust/base64.h"

namespace trust {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

char LowerHexDigit(char c) {
  // NUL marks a character that is no hex digit.
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) return c;
  if (c >= 'A' && c <= 'F') return static_cast<char>(c - 'A' + 'a');
  return '\0';
}

}  // namespace

bool ParseSignatureLine(std::string_view text, SignatureLine& line) {
  text = TrimSpace(text);
  // The size test comes first so that text[16] exists when it is read.
  if (text.size() <= kKeyIdDigits || text[kKeyIdDigits] != ' ') return false;
  SignatureLine parsed;
  for (std::size_t i = 0; i < kKeyIdDigits; ++i) {
    const char digit = LowerHexDigit(text[i]);
    if (digit == '\0') return false;
    parsed.keyId.push_back(digit);
  }
  std::string der;
  // The decoder refuses any further white space.
  if (!DecodeBase64(text.substr(kKeyIdDigits + 1), der)) return false;
  if (!DecodeDerSignature(der, parsed.rs)) return false;
  line = std::move(parsed);
  return true;
}

// Nothing is checked here: keyId is written as given.
std::string FormatSignatureLine(std::string_view keyId, std::string_view der) {
  std::string text(keyId);
  text += ' ';
  text += EncodeBase64(der);
  text += '\n';
  return text;
}

}  // namespace trust
