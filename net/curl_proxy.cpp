/*
 * Turns a proxy setting and an exception list into the one proxy string for a host. CurlProxyFor
 * asks BypassesProxy first, then picks a single address according to kind and puts the scheme in
 * front; an empty result means a direct connection. Both lists are cut by SplitList, whose views
 * point into the caller's text, so that text must outlive them.
 */
#include "net/curl_proxy.h"

#include <cctype>
#include <vector>

#include "net/proxy_list.h"

namespace net {
namespace {

std::vector<std::string_view> SplitList(std::string_view list) {
  std::vector<std::string_view> entries;
  std::size_t start = 0;
  // i runs one past the last character, so the final entry is closed without a trailing separator.
  // Neighbouring separators give no empty entry: "a;;b" yields "a" and "b".
  for (std::size_t i = 0; i <= list.size(); ++i) {
    const bool end = i == list.size() || list[i] == ';' || list[i] == ',' || list[i] == ' ' || list[i] == '\t' ||
                     list[i] == '\r' || list[i] == '\n';
    if (!end) continue;
    if (i > start) entries.push_back(list.substr(start, i - start));
    start = i + 1;
  }
  return entries;
}

// The cast to unsigned char matters because tolower is undefined for negative values other than
// EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// '*' stands for any run of characters; the rest compares without case.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && Lower(pattern[p]) == Lower(text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // With the text used up, only stars may be left over, so "10.*" also matches "10.".
  return p == pattern.size();
}

std::string_view WithoutScheme(std::string_view entry) {
  const std::size_t scheme = entry.find("://");
  return scheme == std::string_view::npos ? entry : entry.substr(scheme + 3);
}

// The value of "name=" in a per-scheme list; empty when there is none.
std::string_view EntryOf(std::string_view list, std::string_view name) {
  for (const std::string_view entry : SplitList(list)) {
    // The size test keeps the index valid, and the '=' test keeps a search for "http" from taking
    // an "https=" entry.
    if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  }
  return {};
}

std::string WithScheme(std::string_view scheme, std::string_view address) {
  if (address.empty()) return {};
  return std::string(scheme) + "://" + std::string(WithoutScheme(address));
}

}  // namespace

bool BypassesProxy(std::string_view host, std::string_view bypass) {
  if (host.empty()) return false;
  for (const std::string_view entry : SplitList(bypass)) {
    if (entry == "<local>") {
      if (host.find('.') == std::string_view::npos) return true;
      continue;
    }
    if (WildcardMatch(WithoutScheme(entry), host)) return true;
  }
  return false;
}

std::string CurlProxyFor(int kind, std::string_view proxy, std::string_view bypass, std::string_view host) {
  if (BypassesProxy(host, bypass)) return {};
  switch (kind) {
    case kProxySocks:
      return WithScheme("socks4a", SplitList(proxy).empty() ? std::string_view() : SplitList(proxy).front());
    case kProxyAutomatic:
      return WithScheme("http", SplitList(proxy).empty() ? std::string_view() : SplitList(proxy).front());
    case kProxyManual: {
      // A per-scheme list still here has no http= entry: its https= one.
      const std::string_view address =
          proxy.find('=') == std::string_view::npos ? proxy : EntryOf(proxy, "https");
      const std::vector<std::string_view> parts = SplitList(address);
      return WithScheme("http", parts.empty() ? std::string_view() : parts.front());
    }
    default:
      return {};
  }
}

}  // namespace net
