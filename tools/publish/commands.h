// The tool's commands. Each takes the arguments after its name and returns
// the exit code: 0 done, 1 failed (one line on stderr), 2 a usage error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace publish {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunKeygen(const std::vector<std::string>& args);
int RunKeyId(const std::vector<std::string>& args);
int RunSign(const std::vector<std::string>& args);
int RunPackage(const std::vector<std::string>& args);
int RunVerify(const std::vector<std::string>& args);

// "lanqi-publish: LINE" on stderr; the code to exit with.
int Failed(const std::string& line);
int UsageError(const std::string& line);
void Warn(const std::string& line);
void PrintLine(const std::string& line);

// A PEM key file (keys_commands.cpp).
bool ReadPem(const std::string& path, std::string& pem, std::string& error);
// update.cfg.sig's line for bytes, signed by the private key privatePem.
bool SignatureLineFor(const std::string& privatePem, std::string_view bytes, std::string& line, std::string& keyId,
                      std::string& error);

}  // namespace publish
