#include "net/proxy_list.h"

namespace net {
namespace {

// Value of the "name=" entry of a ';'-separated list, up to the next ';'.
bool FindEntry(const std::string& list, const std::string& name, std::string& value) {
  const std::string key = name + "=";
  for (std::size_t pos = list.find(key); pos != std::string::npos; pos = list.find(key, pos + 1)) {
    const bool entryStart = pos == 0 || list[pos - 1] == ';' || list[pos - 1] == ' ' || list[pos - 1] == '\t';
    if (!entryStart) continue;
    const std::size_t begin = pos + key.size();
    const std::size_t end = list.find(';', begin);
    value = list.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return true;
  }
  return false;
}

}  // namespace

std::string LimitProxyText(const std::string& utf8) {
  if (utf8.size() <= kProxyTextMax) return utf8;
  std::size_t cut = kProxyTextMax;
  // Step back over continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}

int ChooseManualProxy(std::string& proxy) {
  if (proxy.find('=') == std::string::npos) return kProxyManual;
  std::string value;
  if (FindEntry(proxy, "http", value)) {
    proxy = value;
    return kProxyManual;
  }
  if (FindEntry(proxy, "socks", value)) {
    proxy = value;
    return kProxySocks;
  }
  return kProxyManual;
}

}  // namespace net
