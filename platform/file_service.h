#pragma once
// Whole-file access to the app's private storage for small files (caches, downloaded pictures):
// exists, read and write whole, replace atomically, delete, list. Paths are absolute, as built
// from Host::PersistentDataPath(). Main thread only; every call returns at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FileService {
 public:
  virtual ~FileService() = default;

  // A regular file is at `path`.
  virtual bool Exists(const std::string& path) = 0;
  // The whole file into `contents`. False (reason in `error`) when missing or unreadable.
  virtual bool Read(const std::string& path, std::vector<uint8_t>& contents,
                    std::string& error) = 0;
  // Replaces the file with `contents` so that a crash at any moment leaves the old contents or
  // the new, never a mix. Creates missing folders on the way. False (reason in `error`) when the
  // file could not be written; the old file is untouched then.
  virtual bool Write(const std::string& path, std::string_view contents, std::string& error) = 0;
  // Removes the file; true when it is gone (also when it was never there).
  virtual bool Delete(const std::string& path) = 0;
  // The names (not paths) of the regular files directly in `folder`, sorted; empty when the
  // folder is missing.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
};
