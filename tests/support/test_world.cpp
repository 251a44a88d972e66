/*
 * Drives a complete App on virtual time for tests, with the outside services replaced by fakes.
 * Time moves only through Frame(), which advances the clock and then runs one engine frame, and
 * the longer helpers are built on it. Each trace event is kept in one list that the tests query by
 * name. A restart replaces the app and empties that list, while the fakes and the clock live on,
 * so stored data carries over.
 */
#include "tests/support/test_world.h"

#include "engine/core/log.h"
#include "engine/run/script.h"
#include "engine/run/trace.h"
#include "foundation/date_utils.h"
#include "menus/button_animator_handler.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/app.h"

#include <functional>

TestWorld::TestWorld() {
  wallStart_ = Utc(2026, 12, 23, 9, 0, 0);
  fakes.Install();
  DateUtils::SetNowSource([this] { return WallClock(); });
  StartEngine();
}

TestWorld::~TestWorld() {
  StopEngine();
  DateUtils::SetNowSource(nullptr);
}

void TestWorld::StartEngine() {
  Settings::Get().Clear();
  Settings::Get().MergeFile(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/settings.json");
  Debug::SetEnabled(false);  // quiet tests; a test that checks lines switches it on
  app_ = std::make_unique<App>(Settings::Get(), clock);
  engine_ = &app_->engine();
  engine_->SetBackgroundLoadFrames(3);
  RegisterCoreScriptCommands();
  engine_->AddPlatformPump([this] {
    // The player takes whole milliseconds, but a frame lasts 16.67. The fraction is carried over,
    // or 60 frames would advance a video by 960 ms instead of about 1000.
    videoMs_ += Time::unscaledDeltaTime() * 1000.0;
    auto whole = static_cast<int64_t>(videoMs_);
    videoMs_ -= static_cast<double>(whole);
    fakes.videoPlayer.Advance(whole);
  });
  traceListener_ = Trace::AddListener([this](const nlohmann::json& e) { events_.push_back(e); });
}

void TestWorld::StopEngine() {
  // Removed before the quit callbacks run, so what they trace is not recorded.
  Trace::RemoveListener(traceListener_);
  if (engine_) engine_->NotifyQuit();
  engine_ = nullptr;
  app_.reset();
}

void TestWorld::Restart() {
  StopEngine();
  events_.clear();
  StartEngine();
}

void TestWorld::Frame(double seconds) {
  clock.Advance(seconds);
  engine_->RunFrame();
}

void TestWorld::Step(double seconds) {
  // Rounds to the nearest frame, so 0.6 s gives 36 frames and anything under half a frame gives
  // none.
  int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 0; i < frames; ++i) Frame();
}

bool TestWorld::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool TestWorld::PassGate() {
  ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance;
  GameObject* hold = Find("HoldButton");
  if (!gate || !gate->IsOpen() || !hold) return false;
  hold->GetComponent<ButtonAnimator>()->OnPointerDown(PointerEventData{});
  Step(2.5);
  hold->GetComponent<ButtonAnimator>()->OnPointerUp(PointerEventData{});
  Step(0.6);
  return true;
}

void TestWorld::Launch() {
  SceneManager::LoadScene(STARTUP_SCENE);
  StepUntil([] { return SceneManager::GetActiveScene().name == "MainScene"; }, 10.0);
}

int64_t TestWorld::WallClock() const {
  return wallStart_ + wallOffset_ + static_cast<int64_t>(clock.Now());
}

int64_t TestWorld::Utc(int year, int month, int day, int hour, int minute, int second) {
  return *DateTime{year, month, day, hour, minute, second}.ToUnixSeconds();
}

std::vector<nlohmann::json> TestWorld::Events(const std::string& name) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events_) {
    if (e.value("event", "") == name) out.push_back(e);
  }
  return out;
}

// A path that begins with a root's name is tried first. Otherwise the name must belong to exactly
// one live object, and a duplicate gives null like a missing one.
GameObject* TestWorld::Find(const std::string& pathOrName) const {
  std::vector<GameObject*> matches;
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (o->IsDestroyed()) return;
    if (o->name == pathOrName) matches.push_back(o);
    for (const auto& child : o->Children()) walk(child.get());
  };
  for (GameObject* root : engine_->AllRoots()) {
    std::string rootName = root->name + "/";
    if (pathOrName.rfind(rootName, 0) == 0) {
      if (GameObject* hit = root->Find(pathOrName.substr(rootName.size()))) return hit;
    }
    walk(root);
  }
  return matches.size() == 1 ? matches.front() : nullptr;
}
