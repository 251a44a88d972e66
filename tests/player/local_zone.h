#pragma once
// Runs a test in a fixed local time zone and puts the process's zone back afterwards.

#include <cstdlib>
#include <ctime>
#include <string>

class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    const char* saved = std::getenv("TZ");
    hadZone_ = saved != nullptr;
    if (saved) saved_ = saved;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    if (hadZone_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

 private:
  std::string saved_;
  bool hadZone_ = false;
};
