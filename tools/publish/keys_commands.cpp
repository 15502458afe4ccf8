// keygen, keyid and sign: the key pair and the signature line.
#include <cstdint>

#include "app/update_cfg.h"
#include "tools/publish/cfg_text.h"
#include "tools/publish/command_line.h"
#include "tools/publish/commands.h"
#include "tools/publish/host_files.h"
#include "trust/openssl_crypto.h"
#include "trust/signature_line.h"
#include "trust/update_trust.h"

namespace publish {
namespace {

// ReadSmallFile refuses a larger key file before reading any of it.
constexpr std::size_t kPemMaxBytes = 64 * 1024;

}  // namespace

// A missing file is not told apart here: it fails like any other, with its reason in error.
bool ReadPem(const std::string& path, std::string& pem, std::string& error) {
  bool missing = false;
  return ReadSmallFile(path, kPemMaxBytes, pem, missing, error);
}

// Signs bytes exactly as given. The key id comes from the key that SignMessage reports, so the
// caller does not supply it; line and keyId are left alone when signing fails.
bool SignatureLineFor(const std::string& privatePem, std::string_view bytes, std::string& line, std::string& keyId,
                      std::string& error) {
  std::string der;
  trust::UpdateKey key = {};
  if (!trust::SignMessage(privatePem, bytes, der, key, error)) return false;
  keyId = key.id;
  line = trust::FormatSignatureLine(keyId, der);
  return true;
}

int RunKeygen(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {{"out"}}, parsed, error)) return UsageError(error);
  if (!parsed.positional.empty() || !parsed.Has("out")) return UsageError("keygen --out PREFIX");
  const std::string prefix = parsed.Get("out");
  const std::string privatePath = prefix + ".key.pem";
  const std::string publicPath = prefix + ".pub.pem";
  // Neither is overwritten: a key pair in use must not be lost to a typo.
  for (const std::string& path : {privatePath, publicPath}) {
    // An early answer, before any key is made. A file that appears after this test is still
    // refused by WriteNewFile, which creates exclusively.
    if (PathExists(path)) return Failed(path + ": exists already, and is not overwritten");
  }
  trust::PemKeyPair pair;
  if (!trust::GenerateKeyPair(pair)) return Failed("OpenSSL could not make an ECDSA P-256 key pair");
  trust::UpdateKey key = {};
  // The new public key is loaded back to get its id. This comes before the first write, so a
  // failure here leaves nothing on the disk.
  if (!trust::LoadUpdateKey(pair.publicPem, key, error)) return Failed(error);
  // The private key is written first, readable by its owner alone where the system has file modes.
  if (!WriteNewFile(privatePath, pair.privatePem, true, error)) return Failed(error);
  if (!WriteNewFile(publicPath, pair.publicPem, false, error)) {
    // Half a pair must not stay behind: the private file left alone would also make the next
    // keygen with this prefix refuse to run.
    RemoveFile(privatePath);
    return Failed(error);
  }
  PrintLine(key.id);
  PrintLine(privatePath + ": the private key; it signs update.cfg and stays with the publisher");
  PrintLine(publicPath + ": the public key, for LANQI_UPDATE_PUBLIC_KEYS");
  return kExitOk;
}

int RunKeyId(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {}, parsed, error)) return UsageError(error);
  if (parsed.positional.size() != 1) return UsageError("keyid KEY.pem");
  std::string pem;
  trust::UpdateKey key = {};
  if (!ReadPem(parsed.positional[0], pem, error)) return Failed(error);
  // The path is put in front here because the loader is given the text and not the file's name;
  // ReadPem's errors carry it already.
  if (!trust::LoadUpdateKey(pem, key, error)) return Failed(parsed.positional[0] + ": " + error);
  PrintLine(key.id);
  return kExitOk;
}

int RunSign(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {{"key"}}, parsed, error)) return UsageError(error);
  if (parsed.positional.size() != 1 || !parsed.Has("key")) return UsageError("sign --key PRIVATE.pem FILE");
  const std::string& path = parsed.positional[0];
  std::string pem;
  std::string bytes;
  bool missing = false;
  if (!ReadPem(parsed.Get("key"), pem, error)) return Failed(error);
  // The installer takes no larger update.cfg.
  if (!ReadSmallFile(path, app::kUpdateCfgMaxBytes, bytes, missing, error)) return Failed(error);
  std::string line;
  std::string keyId;
  if (!SignatureLineFor(pem, bytes, line, keyId, error)) return Failed(parsed.Get("key") + ": " + error);
  const std::string signature = path + ".sig";
  // PublishPart runs once the part is fully written and flushed, so a failed write leaves an
  // earlier signature in place. The signed file itself is not changed.
  if (!WritePart(signature, line, error) || !PublishPart(signature, error)) return Failed(error);
  std::uint64_t serial = 0;
  // The bytes are parsed for this warning alone, after the signature is in place. A missing or
  // unusable serial does not change the exit code, which stays 0.
  if (!trust::ParseSerial(app::ReadUpdateCfg(CfgProfile(bytes)).serial, serial)) {
    Warn(path + " has no [Update] Serial that is a positive integer: installers with keys refuse it");
  }
  PrintLine(signature + ": signed by key " + keyId);
  return kExitOk;
}

}  // namespace publish
