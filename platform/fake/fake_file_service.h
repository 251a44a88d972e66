#pragma once
// Files in memory, keyed by path. Writes can be made to fail (a full disk, a read-only folder)
// for every path or for paths that contain a text. Main thread only.

#include "platform/file_service.h"

#include <map>
#include <string>
#include <vector>

class FakeFileService : public FileService {
 public:
  bool Exists(const std::string& path) override;
  bool Read(const std::string& path, std::vector<uint8_t>& contents, std::string& error) override;
  bool Write(const std::string& path, std::string_view contents, std::string& error) override;
  bool Delete(const std::string& path) override;
  std::vector<std::string> List(const std::string& folder) override;

  // Writes to paths containing `part` fail ("" fails every write).
  void FailWrites(const std::string& part) { failWrites_.push_back(part); }
  void AllowWrites() { failWrites_.clear(); }

  // The stored files, by path.
  std::map<std::string, std::string> files;
  // Every path written, in order.
  std::vector<std::string> written;

 private:
  std::vector<std::string> failWrites_;
};
