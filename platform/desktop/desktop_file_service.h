#pragma once
// The file service over the local file system; writes go through the same atomic writer as
// the preferences (a temporary file beside the target, fsynced and renamed over it). Folders
// it creates are private to the user (0700), and nothing is read, written, listed or deleted
// through a folder that is a symbolic link (see DataDir::CheckFolder).

#include "platform/file_service.h"

class DesktopFileService : public FileService {
 public:
  bool Exists(const std::string& path) override;
  bool Read(const std::string& path, std::vector<uint8_t>& contents, std::string& error) override;
  bool Write(const std::string& path, std::string_view contents, std::string& error) override;
  bool Delete(const std::string& path) override;
  std::vector<std::string> List(const std::string& folder) override;
};
