// The package unpacked into the stage while it downloads, and its SHA-256
// taken on the way: one thread walks the archive (zip/zip_stream_reader.h)
// and writes each entry once its bytes are on disk, another hashes the part
// from the start as it grows. Both read the archive the download writes and
// wait at its ArrivalGate. After the download the central directory decides
// whether the stage holds the package; when it does not, the caller
// extracts the whole archive as before.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>

#include "app/arrival_gate.h"
#include "net/sha256_file.h"
#include "sys/handles.h"
#include "zip/zip_stream_reader.h"

namespace app {

struct StreamPlaces {
  std::wstring archive;      // the file the download writes
  std::wstring stageTarget;  // the stage, with a final "\"
  std::wstring finalDir;     // where its files will lie, with a final "\"
};

struct StreamResult {
  bool unpacked = false;  // the stage holds every entry as the whole-archive extraction would
  std::string reason;     // when not: why
  bool hashed = false;    // digest holds the whole archive's SHA-256
  net::Sha256 digest = {};
};

class PackageStream {
 public:
  // hash: whether the digest is wanted. limits: what may be unpacked before
  // it is known. The stage must be empty.
  PackageStream(StreamPlaces places, bool hash, zip::StreamLimits limits);
  PackageStream(const PackageStream&) = delete;
  PackageStream& operator=(const PackageStream&) = delete;
  ~PackageStream();

  // For the download.
  net::ArrivalListener& arrivals() { return gate_; }

  // The download is over: whole or not. Waits for the threads; with a whole
  // archive, its central directory is read through a handle that keeps
  // writers out.
  StreamResult Finish(bool whole);

 private:
  void Unpack();
  void Hash();

  const StreamPlaces places_;
  const bool hash_;
  const zip::StreamLimits limits_;
  ArrivalGate gate_;
  // Set before the gate says the download is whole.
  sys::UniqueHandle sealed_;
  // Each written by its thread, read once it is joined.
  StreamResult unpacked_;
  StreamResult hashed_;
  std::thread unpacker_;
  std::thread hasher_;
};

}  // namespace app
