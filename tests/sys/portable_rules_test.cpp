#include <gtest/gtest.h>

#include <climits>

#include "sys/module_name.h"
#include "sys/product_names.h"
#include "sys/taskbar_version.h"

namespace {

TEST(ModuleNameTest, FileTitle) {
  struct Case {
    const wchar_t* path;
    const wchar_t* title;
  };
  const Case cases[] = {
      {L"C:\\Users\\a\\Downloads\\setup_1234.exe", L"setup_1234"},
      {L"C:\\d\\setup.v2.exe", L"setup"},
      {L"C:\\d.e\\setup", L""},  // the dot belongs to a folder
      {L"setup.exe", L""},
      {L"C:\\d\\.exe", L""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::FileTitleFromPath(c.path), c.title);
}

TEST(ModuleNameTest, IntegerLikeWtoi) {
  struct Case {
    const wchar_t* text;
    int value;
  };
  const Case cases[] = {
      {L"1024", 1024},     {L"  \t42x", 42},        {L"+7", 7},
      {L"-15", -15},       {L"", 0},                {L"x1", 0},
      {L"- 1", 0},         {L"2147483647", INT_MAX}, {L"99999999999999999999", INT_MAX},
      {L"-2147483648", INT_MIN}, {L"-99999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::ParseIntLikeWtoi(c.text), c.value);
}

TEST(ProductNamesTest, NewAndOldNames) {
  struct Case {
    const wchar_t* newName;
    const wchar_t* oldNames;
    const wchar_t* expectedName;
    std::vector<std::wstring> expectedOld;
  };
  const Case cases[] = {
      {L"", L"", L"澜启股票", {}},
      {L"澜启股票专业版", L"A|B", L"澜启股票专业版", {L"A", L"B"}},
      {L"N", L"|A||", L"N", {L"A"}},
      {L"N", L"|", L"N", {}},
      {L"N", L"旧名", L"N", {L"旧名"}},
  };
  for (const auto& c : cases) {
    g_oldProductNames.clear();
    SetProductNames(c.newName, c.oldNames);
    EXPECT_EQ(g_productName, c.expectedName);
    EXPECT_EQ(g_oldProductNames, c.expectedOld);
  }
  g_oldProductNames.clear();
  SetProductNames(L"", L"");
}

TEST(TaskbarVersionTest, OnlyVistaTo81) {
  struct Case {
    unsigned long major;
    unsigned long minor;
    bool pinned;
  };
  const Case cases[] = {
      {0, 0, false},  {5, 1, false}, {5, 2, false}, {6, 0, true},  {6, 1, true},
      {6, 2, true},   {6, 3, true},  {6, 4, false}, {10, 0, false}, {4294967295UL, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sys::IsTaskbarPinVersion(c.major, c.minor), c.pinned) << c.major << "." << c.minor;
  }
}

}  // namespace
