#include "platform/desktop/inbox_push.h"

#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/desktop/atomic_file.h"
#include "platform/desktop/data_dir.h"
#include "platform/push_document.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace {

constexpr auto SCAN_INTERVAL = std::chrono::seconds(1);
// A scan whose findings have not come back by then is taken as lost (its queue was cleared);
// the next one replaces it, and the lost one is ignored should it still arrive.
constexpr auto SCAN_LOST_AFTER = std::chrono::seconds(10);
constexpr const char* SUFFIX = ".json";

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string StatePath(const std::string& dataDir) {
  return dataDir + "/push-state.json";
}

// A name that sorts in arrival order and is unique across processes.
std::string NewMessageName() {
  static std::atomic<unsigned> counter{0};
  auto now = std::chrono::system_clock::now().time_since_epoch();
  long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  char name[96];
  std::snprintf(name, sizeof name, "msg-%020lld-%d-%u%s", ns, static_cast<int>(::getpid()),
                counter.fetch_add(1), SUFFIX);
  return name;
}

std::string RandomToken() {
  std::random_device device;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    unsigned word = device();
    for (int j = 0; j < 4; ++j) {
      token += HEX[(word >> (j * 8 + 4)) & 0xf];
      token += HEX[(word >> (j * 8)) & 0xf];
    }
  }
  return token;
}

// Creates `dir` 0700 when missing; then it must be a real directory of this user (not a
// link), and no one else may write to it.
bool PrivateDirectory(const std::string& dir, std::string& error) {
  if (!DataDir::CheckFolder(dir, true, error)) return false;
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) {
    error = "cannot read " + dir + ": " + std::strerror(errno);
    return false;
  }
  if ((info.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    error = "cannot make " + dir + " private: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

InboxPush::InboxPush(std::string dataDir)
    : dataDir_(std::move(dataDir)), inbox_(InboxOf(dataDir_)) {}

InboxPush::~InboxPush() {
  if (inotify_ >= 0) ::close(inotify_);
}

std::string InboxPush::InboxOf(const std::string& dataDir) {
  return dataDir + "/push-inbox";
}

std::string InboxPush::Serialize(const Data& data) {
  nlohmann::json pairs = nlohmann::json::array();
  for (const auto& [key, value] : data) pairs.push_back({key, value});
  // Arguments are bytes, not necessarily UTF-8: such bytes are written as U+FFFD rather than
  // failing the whole message.
  return nlohmann::json{{"data", pairs}}.dump(-1, ' ', false,
                                              nlohmann::json::error_handler_t::replace) +
         "\n";
}

std::optional<PushMessage> InboxPush::Parse(std::string_view text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto data = doc.find("data");
  if (data == doc.end()) return std::nullopt;
  std::optional<PushMessage> message = PushDocument::ParseData(*data);
  if (message) message->from = "inbox";
  return message;
}

bool InboxPush::Write(const std::string& dataDir, const Data& data, std::string& error) {
  std::string inbox = InboxOf(dataDir);
  if (!PrivateDirectory(inbox, error)) return false;
  return AtomicFile::Write(inbox + "/" + NewMessageName(), Serialize(data), error);
}

bool InboxPush::EnsureInbox(std::string& error) {
  return PrivateDirectory(inbox_, error);
}

void InboxPush::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  std::string error;
  DependencyStatus status = DependencyStatus::Available;
  if (!EnsureInbox(error)) {
    Debug::LogWarning("push inbox: {}", error);
    status = DependencyStatus::UnavailablePermission;
  }
  if (done) done(status);
}

void InboxPush::SubscribeToTopic(const std::string& topic,
                                 std::function<void(const PushTaskResult&)> done) {
  Token();
  if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(topic);
  PushTaskResult result;
  std::string error;
  if (!SaveState(error)) {
    result.status = PushTaskStatus::Faulted;
    result.errors.push_back({error, "", {}});
  }
  if (done) done(result);
}

std::string InboxPush::Token() {
  if (!token_.empty()) return token_;
  std::string text;
  std::string error;
  if (AtomicFile::Read(StatePath(dataDir_), text, error) == AtomicFile::ReadResult::Ok) {
    nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    if (state.is_object()) {
      if (auto t = state.find("token"); t != state.end() && t->is_string()) token_ = *t;
      if (auto list = state.find("topics"); list != state.end() && list->is_array()) {
        for (const auto& topic : *list) {
          if (topic.is_string()) topics_.push_back(topic);
        }
      }
    }
  }
  if (token_.empty()) {
    token_ = RandomToken();
    if (!SaveState(error)) Debug::LogWarning("push: cannot keep the registration: {}", error);
  }
  return token_;
}

bool InboxPush::SaveState(std::string& error) {
  nlohmann::json state{{"token", token_}, {"topics", topics_}};
  return AtomicFile::Write(StatePath(dataDir_), state.dump() + "\n", error);
}

void InboxPush::Watch() {
  // Tried once: without inotify the scan once a second still finds every message.
  if (inotify_ >= 0 || watchTried_) return;
  watchTried_ = true;
  std::string error;
  if (!EnsureInbox(error)) return;
  int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  if (::inotify_add_watch(fd, inbox_.c_str(),
                          IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR | IN_DONT_FOLLOW) < 0) {
    ::close(fd);
    return;
  }
  inotify_ = fd;
}

bool InboxPush::WatchFired() {
  if (inotify_ < 0) return false;
  bool fired = false;
  alignas(struct inotify_event) char buffer[4096];
  while (::read(inotify_, buffer, sizeof buffer) > 0) fired = true;
  return fired;
}

// What one scan of the inbox found, in arrival order: made by a job, used on the main thread.
struct InboxPush::Scan {
  struct Found {
    std::string name;
    // Not a message file of this user: left alone.
    bool foreign = false;
    // Empty for a file that is not a message (dropped).
    std::optional<PushMessage> message;
  };

  ~Scan() {
    if (dirFd >= 0) ::close(dirFd);
  }

  // Lists the inbox and reads its message files, leaving out `skipped`. Any thread.
  void Read(const std::string& inbox, const std::set<std::string>& skipped);
  // Reads one file.
  Found Take(const std::string& name) const;

  uint64_t id = 0;
  // Why the inbox was refused; nothing was read then.
  std::string problem;
  // The inbox as listed: every file below is reached through it, never through the path again.
  int dirFd = -1;
  std::vector<Found> found;
};

void InboxPush::Scan::Read(const std::string& inbox, const std::set<std::string>& skipped) {
  // Checked at every scan: an inbox that is not a private folder of the user (a link to
  // somewhere else, say) is never read, and nothing in it is deleted.
  if (!PrivateDirectory(inbox, problem)) return;
  dirFd = ::open(inbox.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return;
  std::vector<std::string> names;
  int listFd = ::dup(dirFd);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (dir == nullptr && listFd >= 0) ::close(listFd);
  if (dir != nullptr) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name.empty() || name[0] == '.' || !EndsWith(name, SUFFIX)) continue;
      if (!skipped.count(name)) names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) found.push_back(Take(name));
}

InboxPush::Scan::Found InboxPush::Scan::Take(const std::string& name) const {
  Found file{name, false, std::nullopt};
  int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    if (fd >= 0) ::close(fd);
    file.foreign = true;
    return file;
  }
  std::string text;
  bool tooBig = static_cast<size_t>(info.st_size) > MAX_MESSAGE_BYTES;
  if (!tooBig) {
    text.resize(static_cast<size_t>(info.st_size));
    ssize_t got = ::read(fd, text.data(), text.size());
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  ::close(fd);
  if (!tooBig) file.message = Parse(text);
  return file;
}

void InboxPush::Poll() {
  if (!tokenSent_ && onTokenReceived) {
    tokenSent_ = true;
    onTokenReceived(Token());
  }
  if (!onMessageReceived) return;
  Watch();
  auto now = std::chrono::steady_clock::now();
  if (WatchFired() || now >= nextScan_) {
    nextScan_ = now + SCAN_INTERVAL;
    StartScan();
  }
}

bool InboxPush::IsReading() const {
  return scanning_ && std::chrono::steady_clock::now() < scanStarted_ + SCAN_LOST_AFTER;
}

void InboxPush::StartScan() {
  if (IsReading()) {
    scanAgain_ = true;
    return;
  }
  scanning_ = true;
  scanStarted_ = std::chrono::steady_clock::now();
  auto scan = std::make_shared<Scan>();
  scan->id = ++scanId_;
  Jobs::Run([this, scan, inbox = inbox_, skipped = skipped_, self = lifetime_.Handle()] {
    scan->Read(inbox, skipped);
    self.Post([this, scan] { Deliver(*scan); });
  });
}

void InboxPush::Deliver(Scan& scan) {
  if (scan.id != scanId_) return;  // given up as lost: a later scan has read the inbox
  scanning_ = false;
  if (!scan.problem.empty()) {
    if (scan.problem != inboxProblem_)
      Debug::LogWarning("push inbox: {}; no messages are read", scan.problem);
    inboxProblem_ = scan.problem;
  } else {
    inboxProblem_.clear();
  }
  for (Scan::Found& file : scan.found) {
    // A handler may have cleared itself (the app is going away): the rest waits.
    if (!onMessageReceived) break;
    if (file.foreign) {
      Debug::LogWarning("push inbox: {} is not a message of this user; left alone", file.name);
      skipped_.insert(file.name);
      continue;
    }
    if (!file.message) Debug::LogWarning("push inbox: {} is not a message; dropped", file.name);
    // Deleted before it is handled: a handler that ends the program must not see it again.
    if (::unlinkat(scan.dirFd, file.name.c_str(), 0) != 0) {
      Debug::LogWarning("push inbox: cannot delete {}: {}", file.name, std::strerror(errno));
      skipped_.insert(file.name);
    }
    if (!file.message) continue;
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& pair : file.message->data) keys.push_back(pair.first);
    Trace::EmitJson("push_received", {{"keys", keys}});
    onMessageReceived(*file.message);
  }
  if (scanAgain_) {
    // Something arrived while the scan ran: the next frame looks again.
    scanAgain_ = false;
    nextScan_ = {};
  }
}
