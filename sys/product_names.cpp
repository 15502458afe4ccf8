#include "sys/product_names.h"

std::wstring g_productName = kProductTitle;
std::vector<std::wstring> g_oldProductNames;

void SetProductNames(const std::wstring& newName, const std::wstring& oldNames) {
  g_productName = newName.empty() ? std::wstring(kProductTitle) : newName;
  std::size_t begin = 0;
  while (begin <= oldNames.size()) {
    std::size_t end = oldNames.find(L'|', begin);
    if (end == std::wstring::npos) end = oldNames.size();
    if (end > begin) g_oldProductNames.push_back(oldNames.substr(begin, end - begin));
    begin = end + 1;
  }
}
