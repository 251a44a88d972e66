#include "platform/desktop/desktop_file_service.h"

#include "platform/desktop/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Creates every missing folder above `path`, each 0700.
bool MakeParents(const std::string& path, std::string& error) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::string walked;
  for (const auto& part : parent) {
    walked = walked.empty() ? part.string() : (std::filesystem::path(walked) / part).string();
    if (walked == "/") continue;
    if (::mkdir(walked.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create \"" + walked + "\": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

bool DesktopFileService::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DesktopFileService::Read(const std::string& path, std::vector<uint8_t>& contents,
                              std::string& error) {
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
  if (!MakeParents(path, error)) return false;
  return AtomicFile::Write(path, contents, error);
}

bool DesktopFileService::Delete(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::vector<std::string> DesktopFileService::List(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    if (entry.is_regular_file(code)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
