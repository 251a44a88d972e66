/*
 * Reads, writes, lists and deletes files by path and keeps no state of its own. Read, Write,
 * Delete and List pass the folder through DataDir::CheckFolder before they touch what is in it,
 * and only Write lets that check create folders. File contents then go through AtomicFile.
 */
#include "platform/desktop/desktop_file_service.h"

#include "platform/desktop/atomic_file.h"
#include "platform/desktop/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// A bare name such as "a.txt" has an empty parent path, which becomes "." so that the folder
// checks get a usable path.
std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

}  // namespace

bool DesktopFileService::Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link counts as absent even when its target is a
  // regular file.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DesktopFileService::Read(const std::string& path, std::vector<uint8_t>& contents,
                              std::string& error) {
  if (!DataDir::CheckFolder(FolderOf(path), false, error)) return false;
  std::string text;
  switch (AtomicFile::Read(path, text, error)) {
    case AtomicFile::ReadResult::Ok:
      contents.assign(text.begin(), text.end());
      return true;
    case AtomicFile::ReadResult::Missing:
      error = "no file \"" + path + "\"";
      return false;
    case AtomicFile::ReadResult::Failed:
      break;
  }
  return false;
}

bool DesktopFileService::Write(const std::string& path, std::string_view contents,
                               std::string& error) {
  if (!DataDir::CheckFolder(FolderOf(path), true, error)) return false;
  return AtomicFile::Write(path, contents, error);
}

bool DesktopFileService::Delete(const std::string& path) {
  std::string error;
  struct stat info {};
  // A missing folder means the file is already gone, which is success. CheckFolder would report it
  // as a failure, because it may not create anything here.
  if (::lstat(FolderOf(path).c_str(), &info) != 0 && errno == ENOENT) return true;
  if (!DataDir::CheckFolder(FolderOf(path), false, error)) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::vector<std::string> DesktopFileService::List(const std::string& folder) {
  std::vector<std::string> names;
  std::string error;
  if (!DataDir::CheckFolder(folder, false, error)) return names;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    // is_regular_file follows links, so a link to a file is kept out only by the second test.
    if (entry.is_regular_file(code) && !entry.is_symlink(code))
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
