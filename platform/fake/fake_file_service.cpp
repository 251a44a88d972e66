/*
 * Holds files in one map sorted by full path. Folders exist only as path prefixes, so none has to
 * be created before a write.
 */
#include "platform/fake/fake_file_service.h"

bool FakeFileService::Exists(const std::string& path) {
  return files.count(path) > 0;
}

bool FakeFileService::Read(const std::string& path, std::vector<uint8_t>& contents,
                           std::string& error) {
  auto found = files.find(path);
  if (found == files.end()) {
    error = "no file \"" + path + "\"";
    return false;
  }
  contents.assign(found->second.begin(), found->second.end());
  return true;
}

bool FakeFileService::Write(const std::string& path, std::string_view contents,
                            std::string& error) {
  // Checked before the map is touched: a failed write keeps the old contents and is not added to
  // `written`.
  for (const std::string& part : failWrites_) {
    if (path.find(part) != std::string::npos) {
      error = "cannot write \"" + path + "\": No space left on device";
      return false;
    }
  }
  files[path] = std::string(contents);
  written.push_back(path);
  return true;
}

bool FakeFileService::Delete(const std::string& path) {
  // Deleting a path that is not stored also counts as success.
  files.erase(path);
  return true;
}

std::vector<std::string> FakeFileService::List(const std::string& folder) {
  std::vector<std::string> names;
  // The added slash keeps "a" from matching "ab/x". With "a", the file "a/b" is listed as "b",
  // while "a/b/c" is left out.
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const auto& [path, contents] : files) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = path.substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
  }
  return names;
}
