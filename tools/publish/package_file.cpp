/*
 * Streams the entries of a client folder into a ZIP part file, then reads the finished part back
 * for its SHA-256 and size, so both describe what is on disk. WritePackagePart runs these steps in
 * order and removes the part when one of them fails.
 */
#include "tools/publish/package_file.h"

#include "tools/publish/file_digest.h"
#include "tools/publish/zip_files.h"

namespace publish {
namespace {

zip::WriteStatus AddEntry(zip::ZipWriter& writer, const TreeEntry& entry, std::string& error) {
  if (entry.IsFolder()) return writer.AddFolder(entry.name);
  InputFile file;
  // The status only stops the loop; WriteArchive reports the text in error instead, which gives
  // the cause.
  if (!file.Open(entry.path, error)) return zip::WriteStatus::kReadError;
  FileZipInput input(file);
  return writer.AddFile(entry.name, entry.size, input);
}

bool WriteArchive(const ClientTree& tree, const std::string& part, std::uint64_t limit, std::string& error) {
  OutputFile file;
  if (!file.Create(part, false, false, error)) return false;
  FileZipOutput output(file);
  zip::ZipWriter writer(output, limit);
  for (const TreeEntry& entry : tree.entries) {
    // Kept apart from error: still empty after a failure, it shows that the file opened and the
    // writer failed, so the message is made from the status.
    std::string openError;
    const zip::WriteStatus status = AddEntry(writer, entry, openError);
    if (status != zip::WriteStatus::kOk) {
      error = !openError.empty() ? openError : entry.path + ": " + zip::WriteStatusText(status);
      return false;
    }
  }
  const zip::WriteStatus status = writer.Finish();
  if (status != zip::WriteStatus::kOk) {
    error = part + ": the package is " + zip::WriteStatusText(status);
    return false;
  }
  // Closing can fail as well, and that counts as a failed archive. The digest is taken only after
  // it.
  return file.Close(error);
}

}  // namespace

bool WritePackagePart(const ClientTree& tree, const std::string& path, PackageFacts& facts, std::string& error,
                      std::uint64_t limit) {
  const std::string part = path + std::string(kPartSuffix);
  InputFile written;
  if (!WriteArchive(tree, part, limit, error) || !Sha256OfFile(part, facts.sha256, error) ||
      !written.Open(part, error)) {
    RemoveFile(part);
    return false;
  }
  facts.bytes = written.Size();
  return true;
}

}  // namespace publish
