#pragma once
// What the end-to-end tests share: the demo content they serve and reading back what the
// program wrote.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The demo content in the build folder, made by tools/make-demo-content on first use (callers
// that start together wait for one another). False when it could not be made.
inline bool MakeDemoContent(const std::filesystem::path& content) {
  std::string make = std::string(RHYMEBOX_SOURCE_DIR) + "/tools/make-demo-content " +
                     content.string() + " >/dev/null";
  return std::system(make.c_str()) == 0;
}

inline std::filesystem::path DemoContentDir() {
  return std::filesystem::path(RHYMEBOX_BINARY_DIR) / "demo-content";
}

// The whole file, or "" when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
