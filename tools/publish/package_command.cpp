// package: a client folder (and each --extra one) as a package, its
// update.cfg and update.cfg.sig, laid out in the server's folder. Everything
// is written as NAME.part first; only when all of it is there are the parts
// put in place, the packages before update.cfg before its signature, so a
// reader of the folder never meets a file half written or a name without
// its package.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/text_util.h"
#include "app/update_cfg.h"
#include "kit/utf8.h"
#include "net/transfer_limits.h"
#include "tools/publish/cfg_text.h"
#include "tools/publish/client_tree.h"
#include "tools/publish/command_line.h"
#include "tools/publish/commands.h"
#include "tools/publish/file_digest.h"
#include "tools/publish/host_files.h"
#include "tools/publish/package_file.h"
#include "tools/publish/serial_rule.h"
#include "tools/publish/update_cfg_text.h"
#include "trust/update_trust.h"
#include "trust/utc_date.h"

namespace publish {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr char kDefaultNewName[] = "澜启股票";

struct Package {
  std::string name;    // on the server, UTF-8
  std::string source;  // the client folder
  ClientTree tree;
  std::string path;  // SERVER/FOLDER/zip_packge/NAME
  PackageFacts facts;
};

struct Request {
  std::string server;
  std::string folder;
  std::string keyPath;
  CfgValues cfg;             // every value but the digests, the Serial and AppSize
  std::uint64_t serial = 0;  // --serial, 0 when not given
  bool appSizeGiven = false;
  std::vector<Package> packages;  // zip_packge's first, then the --extra ones
};

// Text that is not UTF-8 has no wide form and fails here as well.
bool IsPlainName(const std::string& name) {
  const std::optional<std::wstring> wide = kit::WideFromUtf8(name);
  return wide && app::IsPlainPackageName(*wide);
}

// A.zip and a.zip count as one name: on a file system that ignores case, the second would
// overwrite the first. AddPackage has put both names through IsPlainName by then, so the empty
// fallback does not come into play.
bool SameName(const std::string& a, const std::string& b) {
  return app::EqualsIgnoreAsciiCase(kit::WideFromUtf8(a).value_or(L""), kit::WideFromUtf8(b).value_or(L""));
}

// An option that was not given succeeds and leaves value alone, so what the caller put there is
// the default.
bool ParseNumber(const ParsedArgs& parsed, const char* option, std::uint64_t max, std::uint64_t& value,
                 std::string& error) {
  if (!parsed.Has(option)) return true;
  if (ParseDecimal(parsed.Get(option), max, value)) return true;
  error = std::string("--") + option + " takes a whole number up to " + std::to_string(max);
  return false;
}

// Version is held to 2147483647 although its field is unsigned, the other two cfg numbers to 32
// bits. The casts below therefore lose nothing.
bool ParseNumbers(const ParsedArgs& parsed, Request& request, std::string& error) {
  constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t version = 0;
  std::uint64_t forceUpdate = 0;
  std::uint64_t appSize = 0;
  if (!ParseNumber(parsed, "version", std::numeric_limits<std::int32_t>::max(), version, error) ||
      !ParseNumber(parsed, "force-update", kMax32, forceUpdate, error) ||
      !ParseNumber(parsed, "app-size", kMax32, appSize, error) ||
      !ParseNumber(parsed, "serial", trust::kMaxSerial, request.serial, error)) {
    return false;
  }
  // 0 means "not given" to ChooseSerial, so an explicit --serial 0 would quietly become the next
  // Serial if it got past this.
  if (parsed.Has("serial") && request.serial == 0) {
    error = "--serial starts at 1";
    return false;
  }
  request.cfg.version = static_cast<std::uint32_t>(version);
  request.cfg.forceUpdate = static_cast<std::uint32_t>(forceUpdate);
  request.cfg.appSize = static_cast<std::uint32_t>(appSize);
  request.appSizeGiven = parsed.Has("app-size");
  return true;
}

bool AddPackage(Request& request, const std::string& name, const std::string& source, std::string& error) {
  if (!IsPlainName(name)) {
    error = "\"" + name + "\" is no package name the installer takes (one file name, no / or \\)";
    return false;
  }
  for (const Package& other : request.packages) {
    if (SameName(other.name, name)) {
      error = "two packages are named " + name;
      return false;
    }
  }
  Package package;
  package.name = name;
  package.source = source;
  request.packages.push_back(std::move(package));
  return true;
}

// The numbers are parsed before the texts because the version supplies two defaults: --version 12
// gives the VerNo "12" and the package name lanqi_full_12.zip.
bool ParseRequest(const ParsedArgs& parsed, Request& request, std::string& error) {
  for (const char* required : {"client", "server", "key", "version"}) {
    if (!parsed.Has(required)) {
      error = std::string("package needs --") + required;
      return false;
    }
  }
  if (!parsed.positional.empty()) {
    error = "package takes no argument " + parsed.positional[0];
    return false;
  }
  if (!ParseNumbers(parsed, request, error)) return false;
  request.server = parsed.Get("server");
  request.keyPath = parsed.Get("key");
  request.folder = parsed.Get("folder", "LANQI");
  // Held to the same rule as a package name, so it stays one folder directly under the server's.
  if (!IsPlainName(request.folder)) {
    error = "--folder is one folder name";
    return false;
  }
  const std::string version = std::to_string(request.cfg.version);
  request.cfg.verNo = parsed.Get("ver-no", version);
  request.cfg.newName = parsed.Get("new-name", kDefaultNewName);
  request.cfg.oldName = parsed.Get("old-name");
  request.cfg.expires = parsed.Get("expires");
  std::int64_t days = 0;
  if (!request.cfg.expires.empty() &&
      !trust::ParseIsoDate(kit::WideFromUtf8(request.cfg.expires).value_or(L""), days)) {
    error = "--expires is a date YYYY-MM-DD";
    return false;
  }
  // This one has to be added first: ComposeCfg takes packages[0] as zip_packge and lists only
  // those after it under [Packages].
  if (!AddPackage(request, parsed.Get("name", "lanqi_full_" + version + ".zip"), parsed.Get("client"), error)) {
    return false;
  }
  for (const std::string& extra : parsed.All("extra")) {
    // The first "=" splits, so the folder may contain more of them: b.zip=/data/x=y is the package
    // b.zip from /data/x=y.
    const std::size_t equals = extra.find('=');
    if (equals == std::string::npos) {
      error = "--extra is NAME=DIR";
      return false;
    }
    if (!AddPackage(request, extra.substr(0, equals), extra.substr(equals + 1), error)) return false;
  }
  return true;
}

// update.cfg as it will be, digests and Serial included; checked against the installer's reader.
bool ComposeCfg(const Request& request, std::string& bytes, std::string& error) {
  // A copy, because this runs twice: RunPackage calls it with digests not yet computed, to have
  // bad texts refused early, and WriteAndPublish calls it again once the facts of the packages are
  // filled in.
  CfgValues cfg = request.cfg;
  cfg.zipPackage = request.packages[0].name;
  cfg.zipSha256 = HexDigest(request.packages[0].facts.sha256);
  for (std::size_t i = 1; i < request.packages.size(); ++i) {
    cfg.packages.push_back({request.packages[i].name, HexDigest(request.packages[i].facts.sha256)});
  }
  bytes = UpdateCfgBytes(cfg);
  if (ReadsBackAs(bytes, cfg, error)) return true;
  error = "update.cfg: " + error;
  return false;
}

// The Serial of the update.cfg in the folder; 0 when there is none, or none that is a Serial.
bool CurrentSerial(const std::string& cfgPath, std::uint64_t& serial, std::string& error) {
  std::string bytes;
  bool missing = false;
  serial = 0;
  // A missing file is success with Serial 0, the case of a new folder. A file that is there but
  // cannot be read is a failure: taking it as 0 could publish a Serial lower than the one in
  // place.
  if (!ReadSmallFile(cfgPath, app::kUpdateCfgMaxBytes, bytes, missing, error)) return missing;
  trust::ParseSerial(app::ReadUpdateCfg(CfgProfile(bytes)).serial, serial);
  return true;
}

// The largest package decides, not the sum, since the installer chooses one of them. The size is
// rounded up to whole MiB: 1048576 bytes give 1, 1048577 give 2, and an empty folder still gives
// 1. The result is capped before the cast so that it cannot wrap.
std::uint32_t AppSizeOf(const std::vector<Package>& packages) {
  std::uint64_t largest = 0;
  for (const Package& package : packages) largest = std::max(largest, package.tree.unpacked);
  const std::uint64_t mib = std::max<std::uint64_t>(1, (largest + kMiB - 1) / kMiB);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(mib, std::numeric_limits<std::uint32_t>::max()));
}

// What the installer would make of a package under this AppSize: said, not refused.
void WarnAbout(const Package& package, std::uint32_t appSize) {
  if (!std::any_of(package.tree.entries.begin(), package.tree.entries.end(),
                   [](const TreeEntry& entry) { return IsClientProgram(entry.name); })) {
    Warn(package.name + " holds no bin/lanqi.exe: the installer fails after unpacking it");
  }
  // Widened before multiplying: 4096 MiB is 4294967296 bytes, which would wrap to 0 in 32 bits.
  if (std::uint64_t{appSize} * kMiB < package.tree.unpacked) {
    Warn("AppSize " + std::to_string(appSize) + " MiB is less than the " + std::to_string(package.tree.unpacked) +
         " bytes " + package.name + " unpacks to");
  }
  // The download limit follows from AppSize, so a low --app-size can shut out a package that would
  // pass under the computed one.
  const std::uint64_t limit = net::PackageLimits(appSize).maxBytes;
  if (package.facts.bytes > limit) {
    Warn(package.name + " is larger than the " + std::to_string(limit) +
         " bytes the installer downloads under this AppSize: it is not downloaded");
  }
}

// Takes the final paths and adds the suffix itself, so a file already in place under its own name
// is not touched.
void RemoveParts(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) RemoveFile(path + std::string(kPartSuffix));
}

// Every file as NAME.part, then each put in place: the packages, update.cfg, its signature.
bool WriteAndPublish(Request& request, const std::string& pem, const std::string& packageFolder,
                     const std::string& cfgPath, std::string& keyId, std::string& error) {
  // Holds final paths, not part names. It is also the clean-up list: whatever is still in it when
  // a step fails has its part removed.
  std::vector<std::string> parts;  // in the order they are put in place
  const auto fail = [&parts] {
    RemoveParts(parts);
    return false;
  };
  for (Package& package : request.packages) {
    package.path = JoinPath(packageFolder, package.name);
    // WritePackagePart removes its own part when it fails, so the path joins the list only after
    // success. For update.cfg and the signature the path is added before the write, so that fail()
    // clears a part left half written.
    if (!WritePackagePart(package.tree, package.path, package.facts, error)) return fail();
    parts.push_back(package.path);
  }
  std::string cfgBytes;
  std::string signature;
  parts.push_back(cfgPath);
  // Has to follow the loop, which fills in the digests that go into the text. The signature is
  // made over the same cfgBytes that are written; any change to them in between would make it a
  // bad one.
  if (!ComposeCfg(request, cfgBytes, error) || !SignatureLineFor(pem, cfgBytes, signature, keyId, error) ||
      !WritePart(cfgPath, cfgBytes, error)) {
    return fail();
  }
  parts.push_back(cfgPath + ".sig");
  if (!WritePart(parts.back(), signature, error)) return fail();
  // A path leaves the list only once its file is in place. Should update.cfg fail here, the
  // packages already published stay, while update.cfg.part and update.cfg.sig.part are removed.
  // Nothing already put in place is taken back.
  while (!parts.empty()) {
    if (!PublishPart(parts.front(), error)) return fail();
    parts.erase(parts.begin());
  }
  return true;
}

}  // namespace

// Bad arguments end in UsageError, which also prints the usage; anything that goes wrong later
// ends in Failed.
int RunPackage(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  Request request;
  std::string error;
  if (!ParseArgs(args,
                 {{"client"}, {"server"}, {"key"}, {"version"}, {"ver-no"}, {"new-name"}, {"old-name"}, {"name"},
                  {"folder"}, {"serial"}, {"expires"}, {"force-update"}, {"app-size"}, {"extra", true}},
                 parsed, error) ||
      !ParseRequest(parsed, request, error)) {
    return UsageError(error);
  }
  // What can be refused is refused before anything is written: the key, the
  // texts, the client folders, the Serial.
  std::string pem;
  std::string signature;
  std::string keyId;
  if (!ReadPem(request.keyPath, pem, error)) return Failed(error);
  // A trial signature over empty text shows whether this key can sign before any package is built.
  // The signature is thrown away, and WriteAndPublish makes the real one from the same pem.
  if (!SignatureLineFor(pem, "", signature, keyId, error)) return Failed(request.keyPath + ": " + error);
  std::string cfgBytes;
  // A trial run as well: the Serial and AppSize may still be defaults and the digests are not
  // computed, but names and texts that would not read back are caught now. The bytes are not used.
  if (!ComposeCfg(request, cfgBytes, error)) return Failed(error);
  // Reads every tree before the first package is written, so a bad --extra folder stops the run
  // while the server's folder is still untouched. AppSizeOf needs the unpacked sizes too.
  for (Package& package : request.packages) {
    if (!ReadClientTree(package.source, package.tree, error)) return Failed(error);
  }
  const std::string folder = JoinPath(request.server, request.folder);
  const std::string packageFolder = JoinPath(folder, "zip_packge");
  const std::string cfgPath = JoinPath(folder, "update.cfg");
  std::uint64_t current = 0;
  if (!CurrentSerial(cfgPath, current, error)) return Failed(error);
  // Puts the Serial into request.cfg, from where the second ComposeCfg copies it into the file
  // that is signed.
  if (!ChooseSerial(request.serial, current, request.cfg.serial, error)) return Failed(error);
  // Has to come after the trees are read and before WriteAndPublish, which writes AppSize into
  // update.cfg.
  if (!request.appSizeGiven) request.cfg.appSize = AppSizeOf(request.packages);
  // The first step that changes anything on the server's side.
  if (!MakeFolders(packageFolder, error)) return Failed(error);

  if (!WriteAndPublish(request, pem, packageFolder, cfgPath, keyId, error)) return Failed(error);

  // The warnings come after publishing because the package's size is known only once it is
  // written. They do not change the exit code.
  for (const Package& package : request.packages) {
    WarnAbout(package, request.cfg.appSize);
    PrintLine("package " + package.path + ": " + std::to_string(package.facts.bytes) + " bytes, SHA-256 " +
              HexDigest(package.facts.sha256) + ", " + std::to_string(package.tree.files) + " files and " +
              std::to_string(package.tree.folders) + " folders, " + std::to_string(package.tree.unpacked) +
              " bytes unpacked");
  }
  PrintLine("update.cfg " + cfgPath + ": Serial " + std::to_string(request.cfg.serial) + ", Version " +
            std::to_string(request.cfg.version) + ", AppSize " + std::to_string(request.cfg.appSize) + " MiB" +
            (request.cfg.expires.empty() ? std::string() : ", Expires " + request.cfg.expires));
  PrintLine("update.cfg.sig " + cfgPath + ".sig: signed by key " + keyId);
  return kExitOk;
}

}  // namespace publish
