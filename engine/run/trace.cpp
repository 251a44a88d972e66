/*
 * Turns events into JSON and delivers them to an optional sink, then to the registered listeners.
 * Both Emit overloads build an object from their fields and pass it to EmitJson, which does the
 * delivery. The sink, the listener table and the id counter are plain globals without locking.
 */
#include "engine/run/trace.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace Trace {
namespace {
FILE* sink = nullptr;
bool sinkIsStdout = false;
int nextId = 1;
// Ordered by id, and ids rise with each registration, so listeners are called in the order they
// were added.
std::map<int, std::function<void(const nlohmann::json&)>> listeners;
}  // namespace

bool OpenFile(const std::string& path) {
  Close();
  if (path == "-") {
    sink = stdout;
    sinkIsStdout = true;
    return true;
  }
  // The trace holds what the user typed and where links led: the user's alone (0600), an
  // existing file of theirs included.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The mode given to open applies just to a file it creates. fchmod covers an existing one;
  // devices, pipes and files of another owner keep their mode.
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
    ::fchmod(fd, 0600);
  sink = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!sink) {
    if (fd >= 0) ::close(fd);
    Debug::LogError("cannot write the trace to {}", path);
    return false;
  }
  return true;
}

void Close() {
  if (sink && !sinkIsStdout) std::fclose(sink);
  sink = nullptr;
  sinkIsStdout = false;
}

namespace {

template <typename Fields>
nlohmann::json ToObject(const Fields& fields) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : fields) {
    std::visit([&, &key = key](const auto& v) { object[key] = v; }, value.Get());
  }
  return object;
}

}  // namespace

void Emit(const std::string& name, std::initializer_list<Field> fields) {
  EmitJson(name, ToObject(fields));
}

void Emit(const std::string& name, const std::vector<Field>& fields) {
  EmitJson(name, ToObject(fields));
}

void EmitJson(const std::string& name, const nlohmann::json& fields) {
  nlohmann::json event = {{"event", name}, {"t", Time::realtimeSinceStartup()}};
  // Fields come last, so one named "event" or "t" replaces the standard value.
  for (auto& [key, value] : fields.items()) event[key] = value;
  if (sink) {
    // Invalid UTF-8 is replaced instead of making dump throw. Newlines inside text are escaped, so
    // an event stays on one line.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), sink);
    std::fflush(sink);
  }
  // A listener may add or remove listeners: walk a copy.
  auto current = listeners;
  // A listener removed during the walk still gets this event; one added gets the next.
  for (auto& [id, listener] : current) listener(event);
}

int AddListener(std::function<void(const nlohmann::json&)> listener) {
  int id = nextId++;
  listeners[id] = std::move(listener);
  return id;
}

void RemoveListener(int id) {
  listeners.erase(id);
}
void ClearListeners() {
  listeners.clear();
}

}  // namespace Trace
