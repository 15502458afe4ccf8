/*
 * Hands the arguments after the command's name to that command's function, and holds the output
 * functions the commands share. Results go to stdout, errors and warnings to stderr. A command's
 * return value passes through RunTool unchanged and becomes the exit code.
 */
#include "tools/publish/tool.h"

#include <cstdio>

#include "tools/publish/commands.h"

namespace publish {
namespace {

constexpr const char kUsage[] =
    "usage: lanqi-publish keygen --out PREFIX\n"
    "       lanqi-publish keyid KEY.pem\n"
    "       lanqi-publish package --client DIR --server DIR --key PRIVATE.pem --version N\n"
    "                     [--ver-no TEXT] [--new-name TEXT] [--old-name TEXT] [--name FILE.zip]\n"
    "                     [--folder LANQI] [--serial N] [--expires YYYY-MM-DD] [--force-update N]\n"
    "                     [--app-size MIB] [--extra NAME=DIR ...]\n"
    "       lanqi-publish sign --key PRIVATE.pem FILE\n"
    "       lanqi-publish verify --keys PUB.pem[,PUB.pem...] SERVER [--folder LANQI] [--type-name NAME]\n"
    "                     [--accepted-serial N] [--today YYYY-MM-DD]\n";

// Flushed after each line, so that stdout and stderr lines sent to the same place keep the order
// they were written in.
void WriteLine(std::FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

// Returns the exit code, so a command can end with return Failed(...).
int Failed(const std::string& line) {
  WriteLine(stderr, "lanqi-publish: " + line);
  return kExitFailed;
}

int UsageError(const std::string& line) {
  WriteLine(stderr, "lanqi-publish: " + line);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

void Warn(const std::string& line) { WriteLine(stderr, "lanqi-publish: warning: " + line); }

void PrintLine(const std::string& line) { WriteLine(stdout, line); }

int RunTool(const std::vector<std::string>& args) {
  struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
  };
  // Names are matched exactly, case included. A new command needs a row here and its lines in
  // kUsage.
  static constexpr Command kCommands[] = {
      {"keygen", RunKeygen}, {"keyid", RunKeyId}, {"package", RunPackage}, {"sign", RunSign}, {"verify", RunVerify},
  };
  // Has to come first, as the lines below read args[0].
  if (args.empty()) return UsageError("no command");
  // Help that was asked for is a result: stdout and kExitOk, where UsageError sends the same text
  // to stderr.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  for (const Command& command : kCommands) {
    if (args[0] == command.name) return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  return UsageError("unknown command " + args[0]);
}

}  // namespace publish
