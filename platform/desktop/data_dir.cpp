#include "platform/desktop/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace DataDir {
namespace {

std::string root;

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why `info` is not a folder the user alone controls, or "".
std::string OwnFolderProblem(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "it is not a directory";
  if (info.st_uid != ::geteuid())
    return "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  return "";
}

// One folder: created 0700 when missing and asked to, then lstat-checked.
bool CheckOne(const std::string& path, bool create, std::string& error) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT || !create) {
      error = "cannot use \"" + path + "\": " + std::strerror(errno);
      return false;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create \"" + path + "\": " + std::strerror(errno);
      return false;
    }
    if (::lstat(path.c_str(), &info) != 0) {
      error = "cannot use \"" + path + "\": " + std::strerror(errno);
      return false;
    }
  }
  if (std::string problem = OwnFolderProblem(info); !problem.empty()) {
    error = "refusing \"" + path + "\": " + problem;
    return false;
  }
  return true;
}

std::string Normalised(const std::string& dir) {
  std::error_code ec;
  std::string text = std::filesystem::absolute(dir, ec).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

Prepared Prepare(const std::string& dir) {
  Prepared result;
  result.path = Normalised(dir);
  // Component by component, so that every directory made here is the user's alone.
  std::filesystem::path partial;
  for (const auto& part : std::filesystem::path(result.path)) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      result.problem = "cannot create it: " + std::string(std::strerror(errno));
      result.missing = true;
      return result;
    }
  }
  struct stat link {};
  if (::lstat(result.path.c_str(), &link) != 0) {
    result.problem = std::string("cannot read it: ") + std::strerror(errno);
    result.missing = true;
    return result;
  }
  // A link the user made to a folder of their own is theirs to make; one made by anybody
  // else (in a shared folder such as /tmp) is not followed.
  if (S_ISLNK(link.st_mode) && link.st_uid != ::geteuid()) {
    result.problem = "it is a symbolic link that belongs to another user (uid " +
                     std::to_string(link.st_uid) + ")";
    return result;
  }
  struct stat info {};
  if (::stat(result.path.c_str(), &info) != 0) {
    result.problem = std::string("cannot read it: ") + std::strerror(errno);
    result.missing = true;
    return result;
  }
  if (std::string problem = OwnFolderProblem(info); !problem.empty()) {
    result.problem = problem;
    return result;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    result.problem = "group or others can write to it (mode " + Octal(info.st_mode) + ")";
    return result;
  }
  if ((info.st_mode & 077) != 0 && ::chmod(result.path.c_str(), 0700) != 0) {
    result.problem = std::string("cannot make it private (0700): ") + std::strerror(errno);
    return result;
  }
  root = result.path;
  return result;
}

bool CheckFolder(const std::string& folder, bool create, std::string& error) {
  const std::string path = Normalised(folder);
  if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    std::string walked = root;
    for (const auto& part : std::filesystem::path(path.substr(root.size() + 1))) {
      walked += "/" + part.string();
      if (!CheckOne(walked, create, error)) return false;
    }
    return true;
  }
  if (path == root) return true;
  // Outside the data dir (a test's folder): its missing parents are made private, and the
  // folder itself is checked.
  if (create) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::filesystem::path partial;
    for (const auto& part : parent) {
      partial /= part;
      if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) break;
    }
  }
  return CheckOne(path, create, error);
}

const std::string& Root() {
  return root;
}

}  // namespace DataDir
