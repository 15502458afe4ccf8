// update.cfg.sig comes from the server: its line, its base64 and its DER
// signature. Whatever decodes must be the one canonical spelling of what it
// decodes to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "trust/base64.h"
#include "trust/der_signature.h"
#include "trust/signature_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  trust::SignatureLine line;
  if (trust::ParseSignatureLine(input, line) && line.keyId.size() != trust::kKeyIdDigits) std::abort();

  trust::EcdsaSignature rs = {};
  if (trust::DecodeDerSignature(input, rs) && trust::EncodeDerSignature(rs) != input) std::abort();

  std::string bytes;
  if (trust::DecodeBase64(input, bytes) && trust::EncodeBase64(bytes) != input) std::abort();
  return 0;
}
