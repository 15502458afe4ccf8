#include "sys/pinned_path_rule.h"

#include <cwctype>

#include "sys/client_names.h"
#include "sys/tree_entry.h"

namespace sys {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithoutTrailingSeparators(std::wstring text) {
  while (!text.empty() && IsSeparator(text.back())) text.pop_back();
  return text;
}

std::wstring WithSeparator(const std::wstring& path) {
  return !path.empty() && IsSeparator(path.back()) ? path : path + L'\\';
}

// A folder's path as it is opened: without trailing separators, but "C:\"
// (and "\") keep theirs, which names the volume's top folder.
std::wstring FolderPathText(const std::wstring& path) {
  std::wstring text = path;
  while (text.size() > 1 && IsSeparator(text.back()) && text[text.size() - 2] != L':') text.pop_back();
  return text;
}

bool SameIgnoringCase(wchar_t a, wchar_t b) {
  if (IsSeparator(a) && IsSeparator(b)) return true;
  return std::towupper(a) == std::towupper(b);
}

// Index just past root's text at the start of path, when path lies below it.
bool RootPrefixEnd(const std::wstring& root, const std::wstring& path, std::size_t& end) {
  const std::wstring base = WithoutTrailingSeparators(root);
  if (base.empty() || path.size() <= base.size()) return false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (!SameIgnoringCase(base[i], path[i])) return false;
  }
  // The match must end at a separator: C:\Users\ab is not below C:\Users\a, although the text
  // starts the same.
  if (!IsSeparator(path[base.size()])) return false;
  end = base.size();
  return true;
}

std::size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

bool Has(std::uint32_t attributes, std::uint32_t bit) { return (attributes & bit) != 0; }

// The path matched against the roots: a folder lies below itself.
std::wstring Probe(const std::wstring& path, PinForm form) { return form == PinForm::kFolder ? WithSeparator(path) : path; }

// The first folder and the components below it; the entry split off. The
// folders from firstCreatable on may be made and share write as
// madeShareWrite says; the ones before them share write.
PinVerdict PlanFrom(const std::wstring& top, PinStep first, const std::wstring& path, PinForm form,
                    std::size_t firstCreatable, bool madeShareWrite, PinPlan& plan) {
  plan = PinPlan{};
  std::vector<std::wstring> names;
  if (!ComponentsBelowRoot(top, Probe(path, form), names)) return PinVerdict::kBadPath;
  if (form == PinForm::kEntry) {
    if (names.empty()) return PinVerdict::kBadPath;
    plan.leaf = std::move(names.back());
    names.pop_back();
  }
  first.name = FolderPathText(top);
  plan.folders.push_back(std::move(first));
  for (std::size_t i = 0; i < names.size(); ++i) {
    PinStep step;
    step.name = std::move(names[i]);
    step.mayCreate = i >= firstCreatable;
    step.sharesWrite = !step.mayCreate || madeShareWrite;
    plan.folders.push_back(std::move(step));
  }
  return PinVerdict::kAllowed;
}

// Outside every per-user place: the entry's folder as it is.
PinVerdict PlanOutside(const std::wstring& path, PinForm form, PinPlan& plan) {
  plan = PinPlan{};
  std::wstring folder = path;
  if (form == PinForm::kEntry) {
    const std::wstring entry = FolderPathText(path);
    plan.leaf = LeafNameOf(entry);
    if (plan.leaf.empty()) return PinVerdict::kBadPath;
    folder = DirectoryPartOf(entry);
  }
  if (folder.empty()) return PinVerdict::kAllowed;  // a bare name in the current directory
  PinStep step;
  step.name = FolderPathText(folder);
  step.judged = false;
  step.sharesWrite = true;
  plan.folders.push_back(std::move(step));
  return PinVerdict::kAllowed;
}

}  // namespace

bool ComponentsBelowRoot(const std::wstring& root, const std::wstring& path, std::vector<std::wstring>& components) {
  components.clear();
  std::size_t at = 0;
  if (!RootPrefixEnd(root, path, at)) return false;
  while (at < path.size()) {
    while (at < path.size() && IsSeparator(path[at])) ++at;
    std::size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > at) {
      std::wstring name = path.substr(at, end - at);
      if (!IsPlainName(name)) return false;
      components.push_back(std::move(name));
    }
    at = end;
  }
  return true;
}

bool IsPlainName(const std::wstring& name) { return IsUsableClientName(name) && !IsReservedDeviceName(name); }

std::wstring DirectoryPartOf(const std::wstring& path) {
  const std::size_t at = LastSeparator(path);
  return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

std::wstring LeafNameOf(const std::wstring& path) {
  const std::size_t at = LastSeparator(path);
  return at == std::wstring::npos ? path : path.substr(at + 1);
}

bool IsLinkReparseTag(std::uint32_t reparseTag) {
  constexpr std::uint32_t kNameSurrogate = 0x20000000;
  return reparseTag == 0 || (reparseTag & kNameSurrogate) != 0;
}

PinVerdict FolderVerdict(std::uint32_t attributes, std::uint32_t reparseTag) {
  if (Has(attributes, kAttributeReparsePoint) && IsLinkReparseTag(reparseTag)) return PinVerdict::kReparsePoint;
  if (!Has(attributes, kAttributeDirectory)) return PinVerdict::kNotAFolder;
  return PinVerdict::kAllowed;
}

PinVerdict WriteTargetVerdict(std::uint32_t attributes, std::uint32_t links) {
  if (Has(attributes, kAttributeReparsePoint)) return PinVerdict::kReparsePoint;
  if (Has(attributes, kAttributeDirectory)) return PinVerdict::kNotAFile;
  // A second name would let the write change a file the user could only read.
  if (links > 1) return PinVerdict::kHardLinked;
  return PinVerdict::kAllowed;
}

PinVerdict DeleteTargetVerdict(std::uint32_t attributes, bool wantFolder) {
  const bool folder = Has(attributes, kAttributeDirectory);
  // A junction has the directory bit, so it can be deleted only with wantFolder true.
  if (folder != wantFolder) return wantFolder ? PinVerdict::kNotAFolder : PinVerdict::kNotAFile;
  return PinVerdict::kAllowed;
}

std::wstring LongestRootOf(const std::vector<std::wstring>& roots, const std::wstring& path) {
  std::wstring best;
  for (const std::wstring& root : roots) {
    std::size_t end = 0;
    if (RootPrefixEnd(root, path, end) && WithoutTrailingSeparators(root).size() > WithoutTrailingSeparators(best).size()) {
      best = root;
    }
  }
  return best;
}

std::wstring OutermostRootOf(const std::vector<std::wstring>& roots, const std::wstring& path) {
  std::wstring best;
  for (const std::wstring& root : roots) {
    std::size_t end = 0;
    if (RootPrefixEnd(root, path, end) &&
        (best.empty() || WithoutTrailingSeparators(root).size() < WithoutTrailingSeparators(best).size())) {
      best = root;
    }
  }
  return best;
}

PinVerdict PlanPin(const UserPlaces& places, const std::wstring& path, PinForm form, PinUse use, PinPlan& plan) {
  std::vector<std::wstring> candidates;
  for (const std::vector<std::wstring>* folders : {&places.roots, &places.profile}) {
    for (const std::wstring& folder : *folders) {
      if (!folder.empty()) candidates.push_back(folder);
    }
  }
  const std::wstring probe = Probe(path, form);
  const std::wstring innermost = LongestRootOf(candidates, probe);
  if (innermost.empty()) return PlanOutside(path, form, plan);
  const std::wstring top = OutermostRootOf(candidates, probe);
  // The folders from the top down to the innermost root are never made.
  std::vector<std::wstring> aboveInnermost;
  if (!ComponentsBelowRoot(top, WithSeparator(innermost), aboveInnermost)) return PinVerdict::kBadPath;
  PinStep first;
  first.sharesWrite = true;
  const PinVerdict verdict = PlanFrom(top, std::move(first), path, form, aboveInnermost.size(), false, plan);
  if (verdict == PinVerdict::kAllowed && use == PinUse::kRenameInto) plan.folders.back().sharesWrite = true;
  return verdict;
}

PinVerdict PlanPinBelow(const std::wstring& root, const std::wstring& path, PinForm form, PinPlan& plan) {
  PinStep first;
  first.judged = false;
  first.sharesWrite = true;
  return PlanFrom(root, std::move(first), path, form, 0, true, plan);
}

PinVerdict WalkPlan(const PinPlan& plan, const StepOpener& open) {
  for (const PinStep& step : plan.folders) {
    std::uint32_t attributes = 0;
    std::uint32_t reparseTag = 0;
    if (!open(step, attributes, reparseTag)) return PinVerdict::kOpenFailed;
    if (!step.judged) continue;
    const PinVerdict verdict = FolderVerdict(attributes, reparseTag);
    if (verdict != PinVerdict::kAllowed) return verdict;
  }
  return PinVerdict::kAllowed;
}

}  // namespace sys
