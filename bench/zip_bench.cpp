// ZIP reader benchmark (host build). Prints figures; asserts nothing.
//
//   zip_bench decode  ARCHIVE                  reader throughput and memory
//   zip_bench compare ARCHIVE [WINE_RUN EXE]   against Info-ZIP unzip; with the
//                                              Wine wrapper and unzip-package.exe,
//                                              also the full extraction under Wine
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "zip/zip_archive.h"
#include "zip/zip_entry_decoder.h"
#include "zip/zip_source.h"

namespace {

// The archive through one descriptor, positioned reads.
class PosixFileSource final : public zip::ZipSource {
 public:
  // A failed open leaves fd_ negative and size_ 0; callers ask ok() before relying on the source.
  explicit PosixFileSource(const char* path) : fd_(::open(path, O_RDONLY)) {
    if (fd_ >= 0) size_ = static_cast<std::uint64_t>(::lseek(fd_, 0, SEEK_END));
  }
  ~PosixFileSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  std::uint64_t Size() const override { return size_; }
  zip::ReadStatus ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
    // Subtracting instead of adding offset and size avoids overflow. With size_ 100 and offset 90,
    // a size of 20 exceeds the 10 bytes left and is refused before anything is read.
    if (offset > size_ || size > size_ - offset) return zip::ReadStatus::kEndOfData;
    auto* out = static_cast<char*>(buffer);
    // pread may deliver less than asked, so the loop goes on until the whole range is filled. A
    // result of 0 means the file has become shorter than the size measured at opening.
    while (size > 0) {
      const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
      if (got < 0) return zip::ReadStatus::kIoError;
      if (got == 0) return zip::ReadStatus::kEndOfData;
      out += got;
      size -= static_cast<std::size_t>(got);
      offset += static_cast<std::uint64_t>(got);
    }
    return zip::ReadStatus::kOk;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

// Drops the data and only counts it, so the decode time holds no disk writes.
class CountingSink final : public zip::ZipSink {
 public:
  bool Write(const std::uint8_t*, std::size_t size) override {
    bytes += size;
    return true;
  }
  std::uint64_t bytes = 0;
};

// Peak and current resident set of this process, KiB.
long StatusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // field has to include the colon. For a line like "VmHWM:   5120 kB", strtol skips the blanks,
    // reads 5120 and stops at the unit.
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
  }
  return -1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct DecodeResult {
  bool ok = false;
  std::uint64_t bytes = 0;
  double seconds = 0;
};

// Decodes every file entry in directory order into one sink. When the archive cannot be opened,
// the result keeps ok false with zero bytes and seconds. A failing entry clears ok but the loop
// goes on, so the figures still cover the entries after it.
DecodeResult Decode(const char* path) {
  DecodeResult result;
  PosixFileSource source(path);
  zip::ZipArchive archive(source);
  if (!source.ok() || archive.Open() != zip::OpenStatus::kOk) return result;
  // The clock starts after Open, so opening the archive is not part of the figure, while walking
  // the entries with Next is.
  const auto start = std::chrono::steady_clock::now();
  zip::ZipEntryDecoder decoder(source);
  CountingSink sink;
  zip::CentralRecord record;
  result.ok = true;
  while (archive.Next(record) == zip::NextStatus::kOk) {
    // By ZIP convention a name ending in a slash is a folder and has no data to decode.
    if (!record.name.empty() && record.name.back() == '/') continue;
    if (decoder.Decode(record, sink) != zip::EntryStatus::kOk) result.ok = false;
  }
  result.seconds = Seconds(start);
  result.bytes = sink.bytes;
  return result;
}

// Runs argv with stdout to outPath, stderr discarded; wall seconds and the child's peak RSS.
struct ChildRun {
  int status = -1;
  double seconds = 0;
  long maxRssKib = 0;
};
// Forks, redirects, executes and waits, so seconds also includes starting the program. status is
// the raw value from wait4, and 127 is the exit code when the program could not be executed.
ChildRun Run(const std::vector<std::string>& args, const char* outPath) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  // wait4 reports usage for this child alone, whereas getrusage for children would mix in earlier
  // runs. Linux gives ru_maxrss in KiB.
  struct rusage usage {};
  ::wait4(pid, &run.status, 0, &usage);
  run.seconds = Seconds(start);
  run.maxRssKib = usage.ru_maxrss;
  return run;
}

double Best(int times, const std::function<double()>& once) {
  // The minimum is kept because other load on the machine can only lengthen a run. The huge start
  // value loses to the first real time.
  double best = 1e30;
  for (int i = 0; i < times; ++i) best = std::min(best, once());
  return best;
}

int DecodeCommand(const char* archive) {
  // VmHWM is a high-water mark that does not fall by itself, so the baseline must be read before
  // decoding. A baseline of 4000 and a peak of 6500 give 2500 KiB for the reader.
  const long baseline = StatusKib("VmHWM:");
  const DecodeResult result = Decode(archive);
  const long peak = StatusKib("VmHWM:");
  std::printf("decode %s: %s, %.1f MiB out in %.3f s = %.1f MiB/s\n", archive, result.ok ? "ok" : "FAILED",
              result.bytes / 1048576.0, result.seconds, result.bytes / 1048576.0 / result.seconds);
  std::printf("memory: baseline %ld KiB, peak %ld KiB, above baseline %ld KiB\n", baseline, peak, peak - baseline);
  return result.ok ? 0 : 1;
}

int CompareCommand(int argc, char** argv) {
  const std::string archive = argv[2];
  Decode(archive.c_str());  // warm the page cache for both sides
  std::uint64_t bytes = 0;
  const double ours = Best(3, [&] {
    const DecodeResult r = Decode(archive.c_str());
    bytes = r.bytes;
    return r.seconds;
  });
  // With -p the output goes to stdout and so to /dev/null; like the reader's side, this writes no
  // files. Unlike the reader's time, it includes process start-up.
  const double unzip = Best(3, [&] { return Run({"unzip", "-p", archive}, "/dev/null").seconds; });
  // Above 1 the reader is faster: unzip at 3.0 s against 1.5 s for the reader prints 2.00. The
  // extraction ratio further down is the other way round, so there lower is better.
  std::printf("native decode, best of 3: reader %.3f s (%.1f MiB/s), unzip -p %.3f s (%.1f MiB/s), "
              "ratio unzip/reader %.2f (goal >= 1.0)\n",
              ours, bytes / 1048576.0 / ours, unzip, bytes / 1048576.0 / unzip, unzip / ours);
  if (argc < 5) return 0;

  const std::string wineRun = argv[3], exe = argv[4];
  // mkdtemp overwrites the X characters in place, so this must be a writable array.
  char tmpl[] = "/tmp/zip_bench_XXXXXX";
  const std::string work = ::mkdtemp(tmpl);
  const std::string out = work + "/out.txt";
  // Removes both output folders but keeps out.txt, which is read after the runs. It is called
  // before the extractions so both start with no old files.
  auto clean = [&] { Run({"rm", "-rf", work + "/wine", work + "/unzip"}, "/dev/null"); };
  Run({wineRun, exe}, "/dev/null");  // starts the prefix and the Wine server
  const ChildRun idle = Run({wineRun, exe}, "/dev/null");  // usage text only: the baseline
  clean();
  // Wine maps Z: to the root of the file system by default, so the prefix turns a Unix path into a
  // Windows one.
  const ChildRun wine = Run({wineRun, exe, "Z:" + archive, "Z:" + work + "/wine"}, out.c_str());
  const ChildRun native = Run({"unzip", "-o", "-q", archive, "-d", work + "/unzip"}, "/dev/null");
  std::ifstream first(out);
  std::string line;
  std::getline(first, line);
  std::printf("full extraction: UnZipSomeFileEX under Wine %.3f s (%s), unzip -o -q %.3f s, ratio %.2f (goal <= 1.5)\n",
              wine.seconds, line.c_str(), native.seconds, wine.seconds / native.seconds);
  std::printf("memory under Wine: peak RSS %ld KiB extracting, %ld KiB printing usage only, above that %ld KiB\n",
              wine.maxRssKib, idle.maxRssKib, wine.maxRssKib - idle.maxRssKib);
  clean();
  Run({"rm", "-rf", work}, "/dev/null");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "decode") return DecodeCommand(argv[2]);
  if (argc >= 3 && std::string(argv[1]) == "compare") return CompareCommand(argc, argv);
  std::fprintf(stderr, "usage: zip_bench decode ARCHIVE | zip_bench compare ARCHIVE [WINE_RUN UNZIP_PACKAGE_EXE]\n");
  return 2;
}
