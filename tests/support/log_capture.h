// What the program appended to its log file during a test step.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// Gives the test program a log file of its own (name + process id), set before
// its first line so programs running side by side never read each other's
// lines, and deleted at the end. Register with AddGlobalTestEnvironment.
class OwnLogFile : public ::testing::Environment {
 public:
  explicit OwnLogFile(std::wstring name) : name_(std::move(name)) {}
  void SetUp() override;
  void TearDown() override;

 private:
  std::wstring name_;
};

class LogCapture {
 public:
  LogCapture();  // starts at the current end of the log

  // The messages written since construction (headers removed), in order.
  std::vector<std::string> Messages() const;
  // The messages, converted from code page 936 for easy comparison.
  std::vector<std::wstring> WideMessages() const;
  // True when some message equals text exactly.
  bool Has(const std::wstring& text) const;
  // True when some message contains text.
  bool HasPart(const std::wstring& text) const;
  // Index of the first message equal to text, -1 when none.
  int IndexOf(const std::wstring& text) const;

 private:
  std::size_t start_ = 0;
};

}  // namespace testing_support
