#pragma once
// Push messages on the desktop: a local inbox, DATA_DIR/push-inbox/ (mode 0700, so only the
// user can put messages there), fed by `rhymebox push KEY=VALUE...`. Each message is one JSON
// file, written whole under a temporary name and renamed into place, so a reader never sees
// half of one. The running program looks for messages from the frame (inotify where it
// exists, else a scan once a second); the inbox is listed and its files read by a job on the
// app's pool, and what it found comes back through the main-thread queue (while the inbox
// lives), where each message is deleted and then handed to onMessageReceived, once, in the
// order they arrived. Messages left while the program was not running are handled at the next
// start, once the app has installed its handler.
//
// Registration gives a random token kept in DATA_DIR/push-state.json (mode 0600) with the
// subscribed topics; onTokenReceived gets it once per run. Main thread, except where noted.

#include "engine/core/liveness.h"
#include "platform/push.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class InboxPush : public Push {
 public:
  using Data = std::vector<std::pair<std::string, std::string>>;

  explicit InboxPush(std::string dataDir);
  ~InboxPush() override;
  InboxPush(const InboxPush&) = delete;
  InboxPush& operator=(const InboxPush&) = delete;

  // Makes sure the inbox exists and only the user can write to it.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  // Records the topic beside the token.
  void SubscribeToTopic(const std::string& topic,
                        std::function<void(const PushTaskResult&)> done) override;

  // Called every frame: hands out the token and any new messages once handlers are set.
  void Poll();
  // A scan of the inbox is out on the pool: its findings come back through the main-thread
  // queue (a headless run that skips its idle waits waits for them in real time).
  bool IsReading() const;

  // Puts one message into the inbox of `dataDir` (any process, any thread). False with the
  // reason in `error` when it could not be written; nothing half-written is left then.
  static bool Write(const std::string& dataDir, const Data& data, std::string& error);
  // A message file's contents, or nothing when they are not a message.
  static std::optional<PushMessage> Parse(std::string_view text);
  static std::string Serialize(const Data& data);
  static std::string InboxOf(const std::string& dataDir);

  // Largest message file read; bigger ones are dropped.
  static constexpr size_t MAX_MESSAGE_BYTES = 64 * 1024;

 private:
  struct Scan;

  bool EnsureInbox(std::string& error);
  void Watch();
  bool WatchFired();
  // Queues a scan of the inbox on the pool, or one more after the running one.
  void StartScan();
  // On the main thread: deletes and hands out what the scan found.
  void Deliver(Scan& scan);
  std::string Token();
  bool SaveState(std::string& error);

  std::string dataDir_;
  std::string inbox_;
  int inotify_ = -1;
  bool watchTried_ = false;
  std::chrono::steady_clock::time_point nextScan_{};
  bool tokenSent_ = false;
  std::string token_;
  std::vector<std::string> topics_;
  // Files that could not be taken or deleted: never handled twice, warned about once.
  std::set<std::string> skipped_;
  // Why the inbox was last refused (warned about once until it changes).
  std::string inboxProblem_;
  // A scan is on the pool (the one numbered scanId_, since scanStarted_); another was asked
  // for meanwhile.
  bool scanning_ = false;
  bool scanAgain_ = false;
  uint64_t scanId_ = 0;
  std::chrono::steady_clock::time_point scanStarted_{};
  // Declared last: a scan's findings come back only while the inbox lives.
  Liveness lifetime_;
};
