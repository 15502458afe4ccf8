// verify: the server's folder checked as the installer checks it, each
// decision taken by the installer's own code (the trust decision, the
// update.cfg reader, the package choice of a signed update.cfg, the ZIP
// reader, the download limit), one line per check.
#include <algorithm>

#include "app/text_util.h"
#include "app/update_cfg.h"
#include "kit/utf8.h"
#include "net/transfer_limits.h"
#include "tools/publish/cfg_text.h"
#include "tools/publish/command_line.h"
#include "tools/publish/commands.h"
#include "tools/publish/file_digest.h"
#include "tools/publish/host_files.h"
#include "tools/publish/installer_trust.h"
#include "tools/publish/package_check.h"
#include "tools/publish/zip_files.h"
#include "trust/openssl_crypto.h"
#include "trust/update_trust.h"
#include "trust/utc_date.h"

namespace publish {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// Prints each result as it comes and keeps the two counts and the text of the first failure, which
// RunVerify repeats at the end.
class CheckList {
 public:
  void Pass(const std::string& line) {
    PrintLine("ok: " + line);
    ++passed_;
  }
  void Fail(const std::string& line) {
    PrintLine("FAIL: " + line);
    // Compares the count before raising it, so only the first failure is stored.
    if (failed_++ == 0) first_ = line;
  }
  // Callers build both texts before the call, so each has to be valid to build whichever way the
  // check goes.
  void Check(bool ok, const std::string& pass, const std::string& fail) { ok ? Pass(pass) : Fail(fail); }
  int failed() const { return failed_; }
  int total() const { return passed_ + failed_; }
  const std::string& first() const { return first_; }

 private:
  int passed_ = 0;
  int failed_ = 0;
  std::string first_;
};

struct Options {
  std::vector<trust::UpdateKey> keys;
  std::string folder;  // SERVER/FOLDER
  // Apart from typeName, because --type-name with an empty value still counts as given.
  bool typeGiven = false;
  std::wstring typeName;
  std::uint64_t acceptedSerial = 0;
  std::int64_t today = 0;
};

// What the installer receives: update.cfg and, when the server has one, its signature.
struct Received {
  std::string cfgBytes;
  bool signatureReceived = false;
  std::string signature;
  app::UpdateCfg cfg;
};

std::string Utf8(std::wstring_view text) { return kit::Utf8FromWide(text); }

// false, error set, when the file is there but cannot be read.
bool ReadReceived(const std::string& path, std::size_t maxBytes, bool& present, std::string& bytes,
                  std::string& error) {
  InputFile file;
  present = file.Open(path, error);
  // A missing file is no error: the result is true with present false, and bytes is left as it
  // was.
  if (!present) return file.missing();
  // The installer takes no larger body: what it read is cut there.
  std::string read(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), maxBytes + 1)), '\0');
  // The buffer may be one byte longer than maxBytes. That byte tells the caller a file is too
  // large without reading it all: with a limit of 1048576, a file of 2000000 bytes gives 1048577.
  if (!file.ReadAt(0, read.data(), read.size())) {
    error = path + ": read error";
    return false;
  }
  bytes = std::move(read);
  return true;
}

// The verdicts where the signature itself does not hold. CheckTrust reports every other verdict as
// a good signature, so a new signature verdict has to be added here too.
bool IsSignatureVerdict(trust::TrustVerdict verdict) {
  return verdict == trust::TrustVerdict::kSignatureMissing || verdict == trust::TrustVerdict::kSignatureMalformed ||
         verdict == trust::TrustVerdict::kUnknownKey || verdict == trust::TrustVerdict::kBadSignature;
}

// Turns one trust decision into up to three lines: signature, Serial, Expires. A verdict names
// only the first thing that stopped the decision, so a line is printed only when the verdict shows
// that its step was reached.
void CheckTrust(const Received& received, const Options& options, CheckList& checks) {
  trust::UpdateCfgEvidence evidence;
  evidence.cfgBytes = received.cfgBytes;
  evidence.signatureReceived = received.signatureReceived;
  evidence.signature = received.signature;
  evidence.serial = received.cfg.serial;
  evidence.expires = received.cfg.expires;
  const trust::UpdateKeySet keys{options.keys.data(), options.keys.size()};
  const trust::SignatureVerifier& verifier = InstallerVerifier();
  const trust::TrustDecision decision =
      trust::DecideUpdateCfgTrust(evidence, keys, verifier, options.acceptedSerial, options.today);
  const std::string why = Utf8(trust::DescribeTrust(decision, evidence, options.acceptedSerial));
  if (IsSignatureVerdict(decision.verdict)) {
    checks.Fail("signature: " + why);  // nothing the file says is the publisher's
    return;
  }
  checks.Pass("signature: update.cfg is signed by key " + decision.keyId);
  // Ends here because, without a Serial, the decision never got as far as Expires.
  if (decision.verdict == trust::TrustVerdict::kSerialMissing) {
    checks.Fail("Serial: " + why);
    return;
  }
  // With 9 accepted and Serial 7 in the file, this line fails; the decision is then made again
  // with 0 accepted, so that Expires still gets a line of its own.
  checks.Check(decision.verdict != trust::TrustVerdict::kSerialLower,
               "Serial: " + std::to_string(decision.serial) + ", not below the accepted " +
                   std::to_string(options.acceptedSerial),
               "Serial: " + why);
  // The installer looks at Expires only past the Serial: with a Serial too
  // low it is judged as on a machine that has accepted none.
  const trust::TrustDecision expiry =
      decision.verdict == trust::TrustVerdict::kSerialLower
          ? trust::DecideUpdateCfgTrust(evidence, keys, verifier, 0, options.today)
          : decision;
  const std::string expires = Utf8(received.cfg.expires);
  // Signature and Serial are settled by now, so a verdict other than kAccepted is put down to
  // Expires.
  checks.Check(expiry.verdict == trust::TrustVerdict::kAccepted,
               expires.empty() ? "Expires: none" : "Expires: " + expires + " has not passed",
               "Expires: " + Utf8(trust::DescribeTrust(expiry, evidence, 0)));
}

// Expects a choice that has passed the stops in CheckPackage, so its name and digest can be used.
// Later checks go on after most failures, so that one run shows as many faults as it can.
void CheckPackageFile(const std::string& folder, const app::UpdateCfg& cfg, const app::PackageChoice& choice,
                      CheckList& checks) {
  const std::string name = Utf8(choice.name);
  const std::string label = "package " + name + ": ";
  const std::string path = JoinPath(JoinPath(folder, "zip_packge"), name);
  InputFile file;
  std::string error;
  // Without the file there is nothing to measure, so this is the package's only line.
  if (!file.Open(path, error)) {
    checks.Fail(label + (file.missing() ? "not on the server: " + path : error));
    return;
  }
  checks.Pass(label + "on the server, " + std::to_string(file.Size()) + " bytes");
  app::PackageDigest digest = {};
  // Neither a read error nor a wrong digest ends the checks; the archive is still inspected below.
  if (!Sha256OfFile(path, digest, error)) {
    checks.Fail(label + error);
  } else {
    checks.Check(digest == choice.sha256, label + "SHA-256 matches " + Utf8(choice.digestKey),
                 label + "SHA-256 " + HexDigest(digest) + " does not match " + Utf8(choice.digestKey) + " " +
                     Utf8(choice.digestText));
  }
  FileZipSource source(file);
  const PackageContents contents = InspectPackage(source);
  // An archive that did not open leaves the entry count, size and holdsClient at their defaults,
  // so the lines below would say nothing about it.
  if (contents.open != zip::OpenStatus::kOk) {
    checks.Fail(label + "the installer's ZIP reader refuses it: " + OpenStatusText(contents.open));
    return;
  }
  // When the central directory itself is damaged, the client program and the unpacked size below
  // are judged only on the entries read before the damage.
  checks.Check(contents.damage.empty(),
               label + "all " + std::to_string(contents.entries) + " entries decode, their CRCs good",
               label + contents.damage);
  checks.Check(contents.holdsClient, label + "holds bin\\lanqi.exe",
               label + "holds no bin\\lanqi.exe: the installer fails after unpacking it");
  // By the formula in the text below, AppSize 10 allows 4 x 10 + 64 = 104 MiB, or 109051904 bytes.
  // This is about the file's own size, while the AppSize check after it is about what it unpacks
  // to.
  const std::uint64_t limit = net::PackageLimits(cfg.appSize).maxBytes;
  const std::string limitText = std::to_string(limit) + " bytes (4 x AppSize MiB + 64 MiB)";
  checks.Check(file.Size() <= limit, label + "within the installer's download limit of " + limitText,
               label + "larger than the installer's download limit of " + limitText + ": it is not downloaded");
  const std::string unpacked = std::to_string(contents.unpacked) + " bytes unpacked";
  // Widened before multiplying so that a large AppSize cannot wrap. AppSize 3 covers exactly
  // 3145728 bytes; one byte more fails.
  checks.Check(std::uint64_t{cfg.appSize} * kMiB >= contents.unpacked,
               label + "AppSize " + std::to_string(cfg.appSize) + " MiB covers its " + unpacked,
               label + "AppSize " + std::to_string(cfg.appSize) + " MiB is less than its " + unpacked);
}

// typeName: "" for zip_packge alone, else the name type.cfg would give;
// listed: the name is a [Packages] entry, which must be taken as it is.
void CheckPackage(const Options& options, const app::UpdateCfg& cfg, const std::wstring& typeName, bool listed,
                  CheckList& checks) {
  const app::PackageChoice choice = app::ChoosePackage(typeName, cfg, true);
  const std::string asked = typeName.empty() ? "zip_packge" : "type.cfg's " + Utf8(typeName);
  // Tested before the other stops, since everything after it uses choice.name.
  if (choice.stop == app::PackageStop::kNoName) {
    checks.Fail(asked + ": no package name the installer takes (zip_packge \"" + Utf8(cfg.zipPackage) + "\")");
    return;
  }
  const std::string name = Utf8(choice.name);
  // Another name than the one asked for means the installer fell back to zip_packge. For a name
  // from type.cfg that is a pass, and the package it falls back to is checked. For a listed name
  // it is a failure and ends there, as RunVerify has already checked zip_packge.
  if (!typeName.empty() && choice.name != app::Trim(typeName)) {
    const std::string why = choice.typeRefused ? "no name the installer takes" : "update.cfg gives it no SHA-256";
    if (listed) {
      checks.Fail("[Packages] " + Utf8(typeName) + ": " + why + "; the installer takes zip_packge instead");
      return;
    }
    checks.Pass(asked + ": " + why + "; the installer takes " + name);
  }
  // Both digest stops end the check before the file is opened: there is no digest to hold it
  // against.
  if (choice.stop == app::PackageStop::kDigestMalformed) {
    checks.Fail("package " + name + ": " + Utf8(choice.digestKey) + " is no SHA-256: " + Utf8(choice.digestText));
    return;
  }
  if (choice.stop == app::PackageStop::kDigestMissing) {
    checks.Fail("package " + name + ": update.cfg gives it no SHA-256, which a signed update.cfg must");
    return;
  }
  CheckPackageFile(options.folder, cfg, choice, checks);
}

bool ParseOptions(const ParsedArgs& parsed, Options& options, std::string& error) {
  if (parsed.positional.size() != 1 || !parsed.Has("keys")) {
    error = "verify --keys PUB.pem[,PUB.pem...] SERVER";
    return false;
  }
  options.folder = JoinPath(parsed.positional[0], parsed.Get("folder", "LANQI"));
  options.typeGiven = parsed.Has("type-name");
  // Text that is not UTF-8 becomes the replacement character and not "", because an empty name
  // would ask for zip_packge alone.
  options.typeName = kit::WideFromUtf8(parsed.Get("type-name")).value_or(L"\xfffd");
  // When not given, acceptedSerial stays 0, as on a machine that has accepted none.
  if (parsed.Has("accepted-serial") &&
      !ParseDecimal(parsed.Get("accepted-serial"), trust::kMaxSerial, options.acceptedSerial)) {
    error = "--accepted-serial takes a whole number";
    return false;
  }
  // The current UTC day is the default; --today replaces it, so an expiry can be tried out for
  // another day.
  options.today = TodayUtcDays();
  if (parsed.Has("today") &&
      !trust::ParseIsoDate(kit::WideFromUtf8(parsed.Get("today")).value_or(L""), options.today)) {
    error = "--today is a date YYYY-MM-DD";
    return false;
  }
  return true;
}

// --keys can be repeated, and each one can list several files; all the keys end up in one set.
bool LoadKeys(const ParsedArgs& parsed, std::vector<trust::UpdateKey>& keys, std::string& error) {
  for (const std::string& list : parsed.All("keys")) {
    // For a.pem,b.pem of length 11, the first comma is at 5 and start becomes 6; no further comma
    // is found, so min gives 11 and start becomes 12, which ends the loop. With <=, a trailing
    // comma yields an empty path, which goes to ReadPem like the others and is not skipped.
    for (std::size_t start = 0; start <= list.size();) {
      const std::size_t comma = std::min(list.find(',', start), list.size());
      const std::string path = list.substr(start, comma - start);
      start = comma + 1;
      std::string pem;
      trust::UpdateKey key = {};
      // The first key that cannot be read or loaded ends the run: with a key short, a good
      // signature could be reported as made by an unknown one.
      if (!ReadPem(path, pem, error)) return false;
      if (!trust::LoadUpdateKey(pem, key, error)) {
        error = path + ": " + error;
        return false;
      }
      keys.push_back(key);
    }
  }
  return true;
}

}  // namespace

// The arguments and keys come first, then update.cfg and its signature, the trust checks and the
// packages. A file that cannot be read ends the run at once, while a failed check is printed and
// counted.
int RunVerify(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  Options options;
  std::string error;
  if (!ParseArgs(args, {{"keys", true}, {"folder"}, {"type-name"}, {"accepted-serial"}, {"today"}}, parsed, error) ||
      !ParseOptions(parsed, options, error)) {
    return UsageError(error);
  }
  if (!LoadKeys(parsed, options.keys, error)) return Failed(error);

  CheckList checks;
  Received received;
  const std::string cfgPath = JoinPath(options.folder, "update.cfg");
  bool present = false;
  if (!ReadReceived(cfgPath, app::kUpdateCfgMaxBytes, present, received.cfgBytes, error)) return Failed(error);
  // Both cases leave nothing to parse, so this is the one failure that ends the checks early.
  if (!present || received.cfgBytes.size() > app::kUpdateCfgMaxBytes) {
    checks.Fail(present ? "update.cfg: larger than the installer takes (1 MiB)"
                        : "update.cfg: not on the server: " + cfgPath);
    return Failed("verify: " + checks.first());
  }
  checks.Pass("update.cfg: " + std::to_string(received.cfgBytes.size()) + " bytes");
  // A missing signature is no error at this point: signatureReceived stays false and CheckTrust
  // reports it.
  if (!ReadReceived(cfgPath + ".sig", trust::kSignatureFileMaxBytes, received.signatureReceived, received.signature,
                    error)) {
    return Failed(error);
  }
  // A larger body is no signature line to the installer either.
  if (received.signature.size() > trust::kSignatureFileMaxBytes) received.signature.clear();
  // Parsed before trust is decided, because its Serial and Expires are part of the evidence
  // CheckTrust hands over.
  received.cfg = app::ReadUpdateCfg(CfgProfile(received.cfgBytes));

  CheckTrust(received, options, checks);
  // With --type-name only the package that name leads to is checked; otherwise zip_packge and then
  // each [Packages] entry. This runs even when the trust checks failed, so package faults show in
  // the same run.
  if (options.typeGiven) {
    CheckPackage(options, received.cfg, options.typeName, false, checks);
  } else {
    CheckPackage(options, received.cfg, L"", false, checks);
    for (const app::UpdateCfg::Package& package : received.cfg.packages) {
      CheckPackage(options, received.cfg, package.name, true, checks);
    }
  }
  if (checks.failed() == 0) {
    PrintLine("verify: all " + std::to_string(checks.total()) + " checks passed");
    return kExitOk;
  }
  PrintLine("verify: " + std::to_string(checks.failed()) + " of " + std::to_string(checks.total()) + " checks failed");
  // The counts went to stdout; the first failure is repeated on stderr, and Failed supplies the
  // exit code.
  return Failed("verify: " + checks.first());
}

}  // namespace publish
