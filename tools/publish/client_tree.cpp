/*
 * Turns a folder on disk into the sorted, checked list of entries a package is made from.
 * ReadClientTree drives the work: Walk collects entries depth first, a sort fixes their order,
 * CheckEntries looks for what the package cannot hold, and the totals are counted last. The first
 * problem found ends the run with error set. IsClientProgram stands apart: it judges one entry
 * name and does not touch the disk.
 */
#include "tools/publish/client_tree.h"

#include <algorithm>
#include <map>

#include "tools/publish/host_files.h"
#include "zip/zip_name_check.h"
#include "zip/zip_names.h"
#include "zip/zip_writer.h"

namespace publish {
namespace {

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool Walk(const std::string& folder, const std::string& prefix, std::vector<TreeEntry>& entries, std::string& error) {
  std::vector<FolderItem> items;
  if (!ListFolder(folder, items, error)) return false;
  for (const FolderItem& item : items) {
    const std::string path = JoinPath(folder, item.name);
    switch (item.kind) {
      case ItemKind::kLink:
        error = path + ": a link; a package holds files and folders only";
        return false;
      case ItemKind::kOther:
        error = path + ": a device, pipe or socket; a package holds files and folders only";
        return false;
      case ItemKind::kFolder:
        // The folder's own entry goes in before its contents, so an empty folder is kept too. The
        // prefix grows with the depth: inside "bin/", the item "lanqi.exe" becomes
        // "bin/lanqi.exe".
        entries.push_back({prefix + item.name + "/", path, 0});
        if (!Walk(path, prefix + item.name + "/", entries, error)) return false;
        break;
      case ItemKind::kFile:
        entries.push_back({prefix + item.name, path, item.size});
        break;
    }
  }
  return true;
}

bool CheckEntries(const std::vector<TreeEntry>& entries, std::string& error) {
  if (entries.size() > zip::kMaxEntries) {
    error = "more than " + std::to_string(zip::kMaxEntries) +
            " files and folders, which needs ZIP64 (the installer refuses it)";
    return false;
  }
  std::map<std::string, const TreeEntry*> byUpperName;
  for (const TreeEntry& entry : entries) {
    if (const char* problem = zip::EntryNameProblem(entry.name)) {
      error = entry.path + ": the name " + problem;
      return false;
    }
    if (entry.size >= zip::kZip32Limit) {
      error = entry.path + ": 4 GiB or more, which needs ZIP64 (the installer refuses it)";
      return false;
    }
    // The folder "Bin/" gives the key "BIN", and so does a file "bin". Letters outside ASCII are
    // compared as they are.
    std::string key = AsciiUpper(entry.name);
    if (entry.IsFolder()) key.pop_back();  // a folder and a file of one name clash too
    // emplace leaves an earlier entry in place, so other names the first of the two in the
    // message. The stored pointers stay good because entries does not change during the loop.
    const auto [other, fresh] = byUpperName.emplace(key, &entry);
    if (!fresh) {
      error = entry.path + " and " + other->second->path + ": one name on Windows";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadClientTree(const std::string& root, ClientTree& tree, std::string& error) {
  std::vector<TreeEntry> entries;
  if (!Walk(root, "", entries, error)) return false;
  // std::string compares bytes as unsigned, so names beyond ASCII sort after ASCII ones on every
  // compiler.
  std::sort(entries.begin(), entries.end(), [](const TreeEntry& a, const TreeEntry& b) { return a.name < b.name; });
  if (!CheckEntries(entries, error)) return false;
  // The caller's tree is replaced after all checks have passed; on failure it keeps what it held.
  tree = ClientTree();
  for (const TreeEntry& entry : entries) {
    if (entry.IsFolder()) {
      ++tree.folders;
    } else {
      ++tree.files;
      tree.unpacked += entry.size;
    }
  }
  tree.entries = std::move(entries);
  return true;
}

bool IsClientProgram(const std::string& entryName) {
  std::u16string name = zip::MakeSafeName(zip::DecodeName(entryName));
  // The wanted name has 13 characters: 4 for the folder and its separator, 5 for the name, 4 for
  // the extension.
  if (name.size() != 13) return false;
  for (char16_t& c : name) {
    if (c == u'/') c = u'\\';
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return name == u"BIN\\LANQI.EXE";
}

}  // namespace publish
