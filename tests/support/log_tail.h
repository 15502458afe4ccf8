// Reading what a test made the installer log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// Gives the test program a log file of its own (logName = prefix + process
// id, set before the first line) and deletes it at the end.
class PrivateLogEnvironment : public ::testing::Environment {
 public:
  explicit PrivateLogEnvironment(const std::wstring& prefix) : prefix_(prefix) {}
  void SetUp() override;
  void TearDown() override;

 private:
  std::wstring prefix_;
};

// Today's log file of a program that ran with log name logName.
std::wstring LogFileOf(const std::wstring& logName);

// The bytes appended to a log file after this object was made.
class LogTail {
 public:
  // This program's own log file.
  LogTail();
  explicit LogTail(const std::wstring& logFile);
  std::string Text() const;
  // The messages of the new lines, headers stripped.
  std::vector<std::string> Lines() const;

 private:
  std::wstring file_;
  std::size_t start_ = 0;
};

// Code page 936 text, as the log holds it.
std::string Gbk(const std::wstring& text);

}  // namespace testing_support
