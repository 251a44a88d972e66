/*
 * Drives the app frame by frame: time, input and posted work come first, then fixed steps, Start
 * and Update, routines, delayed calls, animators, scene loads, destruction and drawing. Awoken
 * components sit in the registry `components_`, and the passes hold indexes into it that are
 * rebuilt when `registryVersion_` moves. Destruction has two stages: MarkDestroy flags and queues,
 * RunDeferredDestroy tears down and frees. Tear-down leaves null holes in the registry, so indexes
 * hold until RunUpdate closes them up. Stopped routines and cancelled calls likewise stay listed
 * until their own step sweeps them out.
 */
#include "engine/core/engine.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time_state.h"
#include "engine/run/trace.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace {

Engine* current = nullptr;

// At most this many fixed steps per frame, so one long frame cannot snowball.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 10;

// Depth first, an object's own components before its children's; JoinAll calls Awake in this
// order.
void CollectComponents(GameObject* object, std::vector<Component*>& out) {
  for (const auto& c : object->Components()) out.push_back(c.get());
  for (const auto& child : object->Children()) CollectComponents(child.get(), out);
}

}  // namespace

Engine::Engine(Clock& clock) : clock_(clock), activeScene_(std::make_unique<Scene>("")) {
  if (current) Debug::LogError("a second engine replaces the first");
  current = this;
  TimeState::current = {};
  TimeState::clock = &clock_;
  startNow_ = lastNow_ = clock_.Now();
  TimeState::origin = startNow_;
  MainThread::Clear();
}

// `current` is cleared only near the end, so an OnDisable or OnDestroy called from here can still
// use Engine::Get.
Engine::~Engine() {
  for (auto& entry : routines_) entry->stopped = true;
  routines_.clear();
  invokes_.clear();
  // All roots are torn down before any is freed, so an OnDestroy can still reach objects under
  // other roots.
  auto roots = std::move(activeScene_->roots_);
  for (auto& root : roots) TearDown(root.get());
  for (auto& root : persistent_) TearDown(root.get());
  roots.clear();
  persistent_.clear();
  MainThread::Clear();
  current = nullptr;
  TimeState::clock = nullptr;
}

Engine& Engine::Get() {
  if (!current) {
    Debug::LogError("no engine exists");
    std::abort();
  }
  return *current;
}

bool Engine::Exists() {
  return current != nullptr;
}

// The order is a contract: Update sees the results of this frame's fixed steps, routines see those
// of Update, and destruction runs again after the scene loads so that what was destroyed in this
// frame is not drawn.
void Engine::RunFrame() {
  RunDeferredDestroy();  // asked between frames
  BeginFrame();
  PollWindowEvents();
  RunPlatformPumps();
  RunUIInput();
  RunMainThreadQueue();
  RunFixedSteps();
  RunUpdate();
  RunRoutines();
  RunDelayedCalls();
  RunAnimators();
  RunSceneLoads();
  RunDeferredDestroy();
  RunRender();
}

void EngineBackend::WaitForInput(double seconds) {
  MainThread::WaitForWork(seconds);
}

// The first scene is only requested here; the first RunFrame builds it in RunSceneLoads, and the
// frame after that draws it.
void Engine::Run(const std::string& firstScene, const std::function<int()>& targetFrameRate) {
  RequestLoad(firstScene);
  using namespace std::chrono;
  auto next = steady_clock::now();
  while (!quitRequested_) {
    RunFrame();
    if (quitRequested_) break;
    // A scene activated in that frame is drawn in the next one: run it at once.
    if (sceneSwapFrame_ == TimeState::current.frameCount) continue;
    int fps = std::clamp(targetFrameRate ? targetFrameRate() : 60, 1, 240);
    // Counted from the previous deadline, not from now, so a slightly late frame does not shift
    // the later ones. At 60 frames per second each step is about 16.7 ms.
    next += duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
    auto now = steady_clock::now();
    if (next < now - milliseconds(100)) next = now;  // fell behind: do not try to catch up
    // `paced` is the wait that the frame rate asks for, `due` the wait until something needs a
    // frame; the longer one decides.
    double paced = std::max(0.0, duration<double>(next - now).count());
    double due = SecondsToNextFrame();
    // When the hook returns true it replaces the wait: the next frame runs at once and pacing
    // restarts from now.
    if (skipWait_ && skipWait_(std::max(paced, due))) {
      next = now;
      continue;
    }
    if (due > paced) {
      // Nothing is due before the frame rate would allow the next frame: sleep until it is,
      // or until input or posted work comes, then keep to the frame rate from there.
      if (backend_) {
        backend_->WaitForInput(due);
      } else {
        MainThread::WaitForWork(due);
      }
      // After an early wake `next` may still lie ahead, and the sleep below keeps to the frame
      // rate. After a long one, say 0.5 s, it moves up to now, so the idle time is not made up
      // with a burst of frames.
      next = std::max(next, steady_clock::now());
    }
    std::this_thread::sleep_until(next);
  }
}

// The earliest request wins. BeginFrame resets it, so a request made during a frame's steps counts
// for the frame after.
void Engine::RequestFrameIn(double seconds) {
  requestedAt_ = std::min(requestedAt_, clock_.Now() + std::max(0.0, seconds));
}

// Finds the earliest clock time at which something wants a frame, at most MAX_IDLE_WAIT after the
// last one began. Setting `at` to `lastNow_` means at once, since the result is cut off at zero.
double Engine::SecondsToNextFrame() const {
  double at = std::min(requestedAt_, lastNow_ + MAX_IDLE_WAIT);
  if (!pendingLoad_.empty() || !asyncLoads_.empty()) at = lastNow_;
  double scale = TimeState::current.timeScale;
  // A point of scaled time, as a clock time (never, while time stands still).
  auto scaledAt = [this, scale](double time) {
    if (scale <= 0.0) return lastNow_ + MAX_IDLE_WAIT;
    // With a time scale of 0.5, a point one scaled second ahead comes two clock seconds after
    // `lastNow_`.
    return lastNow_ + (time - TimeState::current.time) / scale;
  };
  for (const auto& entry : routines_) {
    if (entry->stopped) continue;
    const RoutineWait* wait = entry->routine.Waiting();
    if (!wait) continue;
    switch (wait->kind) {
      case RoutineWait::Kind::ScaledTime:
        at = std::min(at, scaledAt(wait->until));
        break;
      case RoutineWait::Kind::RealTime:
        // Real-time waits count from the engine's start, as `unscaledTime` does, so the start is
        // added to get a clock time.
        at = std::min(at, startNow_ + wait->until);
        break;
      default:  // the next frame, fixed step or a condition checked each frame
        at = lastNow_;
        break;
    }
  }
  for (const auto& entry : invokes_) {
    if (!entry->cancelled) at = std::min(at, scaledAt(entry->next));
  }
  return std::max(0.0, at - clock_.Now());
}

// The current frame still runs to its end; Run looks at the flag after it, before any waiting.
void Engine::Quit() {
  quitRequested_ = true;
}

// The count is fixed beforehand, so components that join during the walk are not visited. Access
// goes by index because a callback may grow the registry and move its storage.
template <typename F>
void Engine::ForEachLiveComponent(F&& f) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->enabledState_) f(c);
  }
}

void Engine::NotifyQuit() {
  ForEachLiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

// A repeated value is ignored, so components hear only changes.
void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  ForEachLiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

std::vector<GameObject*> Engine::AllRoots() const {
  std::vector<GameObject*> roots;
  for (const auto& r : activeScene_->roots_) roots.push_back(r.get());
  for (const auto& r : persistent_) roots.push_back(r.get());
  return roots;
}

// Disabled components count too; only the holes left by tear-down do not.
size_t Engine::LiveComponentCount() const {
  return static_cast<size_t>(
      std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

// ---- the frame's steps ----

void Engine::BeginFrame() {
  double now = clock_.Now();
  // Cleared before the frame's steps, so each frame has to ask anew for the one after it.
  requestedAt_ = std::numeric_limits<double>::infinity();
  double dt = std::max(0.0, now - lastNow_);
  lastNow_ = now;
  TimeState::current.frameCount++;
  TimeState::current.unscaledDeltaTime = dt;
  TimeState::current.unscaledTime = now - startNow_;
  // Only the scaled delta is capped. With a maximum of 0.1 and a time scale of 2, a gap of 0.5 s
  // gives an unscaled delta of 0.5 and a `deltaTime` of 0.2.
  TimeState::current.deltaTime =
      std::min(dt, Time::maximumDeltaTime) * TimeState::current.timeScale;
  TimeState::current.time += TimeState::current.deltaTime;
}

void Engine::PollWindowEvents() {
  if (backend_) backend_->PollEvents();
}

void Engine::RunPlatformPumps() {
  // A pump may add another; a copy keeps the running one in place.
  for (size_t i = 0; i < pumps_.size(); ++i) {
    auto pump = pumps_[i];
    pump();
  }
}

void Engine::RunUIInput() {
  if (uiInputStep_) uiInputStep_();
}

void Engine::RunMainThreadQueue() {
  // Posted work (a transfer's or a player's news) is often followed up a frame later.
  if (MainThread::Drain() > 0) RequestFrameIn(0.0);
}

// Spends scaled time in equal steps and carries the rest over: with a step of 0.02, a delta of
// 0.05 runs two steps and leaves 0.01 for the next frame.
void Engine::RunFixedSteps() {
  fixedAccumulator_ += TimeState::current.deltaTime;
  int steps = 0;
  // The small tolerance keeps rounding from putting off a step that is just due.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    // Once the limit is used up, the time left over is dropped instead of carried into the next
    // frame.
    if (++steps > MAX_FIXED_STEPS_PER_FRAME) {
      fixedAccumulator_ = 0.0;
      break;
    }
    TimeState::current.fixedStepCount++;
    RefreshPasses();
    // Components that join during the pass wait for the next one.
    for (size_t at : passes_.fixedUpdate) {
      if (Component* c = Running(at)) {
        c->FixedUpdate();
        // A flag found cleared after the call means the component has no step of its own; the new
        // version leaves it out of the next rebuilt list.
        if (!c->ownFixedUpdate_) ++registryVersion_;
      }
    }
  }
}

// Rebuilds the index lists only when the registry version has moved. It must not run while one of
// these lists is being walked, because it clears them.
void Engine::RefreshPasses() {
  if (passesVersion_ == registryVersion_) return;
  passes_.unstarted.clear();
  passes_.update.clear();
  passes_.fixedUpdate.clear();
  for (size_t i = 0; i < components_.size(); ++i) {
    const Component* c = components_[i];
    if (!c || !c->enabledState_) continue;
    if (!c->started_) passes_.unstarted.push_back(i);
    if (c->ownUpdate_) passes_.update.push_back(i);
    if (c->ownFixedUpdate_) passes_.fixedUpdate.push_back(i);
  }
  passesVersion_ = registryVersion_;
}

// Says whether a rebuild would list this component if it were enabled. One that has not started
// counts, as it still needs its Start.
bool Engine::InAPass(const Component& c) {
  return !c.started_ || c.ownUpdate_ || c.ownFixedUpdate_;
}

// Checks a listed index again just before use: an earlier callback in the same pass may have
// disabled the component or left a hole in its place.
Component* Engine::Running(size_t at) const {
  Component* c = at < components_.size() ? components_[at] : nullptr;
  return c && c->enabledState_ && c->started_ ? c : nullptr;
}

bool Engine::StartIfDue(Component* c) {
  if (!c || c->started_ || !c->enabledState_) return false;
  // Set before the call, so Start runs once even if it disables and enables its own component.
  c->started_ = true;
  ++registryVersion_;
  c->Start();
  return true;
}

void Engine::RunUpdate() {
  // Start runs before the first Update, in registry order; components that a Start creates or
  // enables start in this pass too.
  for (bool started = true; started;) {
    started = false;
    RefreshPasses();
    for (size_t at : passes_.unstarted) {
      // StartIfDue stands on the left of the `||` so that it still runs after an earlier component
      // has set `started`.
      started = StartIfDue(at < components_.size() ? components_[at] : nullptr) || started;
    }
  }
  // Every component started so far is updated; those created by an Update wait a frame.
  RefreshPasses();
  for (size_t at : passes_.update) {
    if (Component* c = Running(at)) {
      c->Update();
      if (!c->ownUpdate_) ++registryVersion_;
    }
  }
  // Holes are closed here, when no pass is being walked. [A, null, B] becomes [A, B], so B's index
  // goes from 2 to 1 and the lists must be rebuilt.
  if (componentsHaveHoles_) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    componentsHaveHoles_ = false;
    ++registryVersion_;
  }
}

void Engine::RunRoutines() {
  // Routines started during this loop get their first Tick in the next frame.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // The entry is on the heap, so this pointer stays good when a Tick starts another routine and
    // the list's storage moves.
    RoutineEntry* entry = routines_[i].get();
    if (entry->stopped) continue;
    if (entry->routine.Tick()) entry->stopped = true;
  }
  // Frames are freed outside the loop: a routine may have stopped itself.
  std::vector<std::unique_ptr<RoutineEntry>> finished;
  // Finished entries leave the list before they are freed, so a destructor run from a routine's
  // frame finds only unstopped ones in it. The partition does not promise to keep the remaining
  // routines in order.
  auto it =
      std::partition(routines_.begin(), routines_.end(), [](const auto& e) { return !e->stopped; });
  std::move(it, routines_.end(), std::back_inserter(finished));
  routines_.erase(it, routines_.end());
  finished.clear();
}

void Engine::RunDelayedCalls() {
  // Calls added by a call wait for the next frame, even with no delay.
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry* entry = invokes_[i].get();
    if (entry->cancelled || TimeState::current.time < entry->next) continue;
    // A negative rate means once. The entry is cancelled before its call, so HasInvoke no longer
    // reports it there and the call may schedule itself again.
    if (entry->rate < 0.0) {
      entry->cancelled = true;
    } else {
      // Counts on from the due time, not from now: due at 1.0 with a rate of 0.5 and called at
      // 1.2, it is next due at 1.5. The minimum keeps a zero rate moving forward.
      entry->next += std::max(entry->rate, 1e-6);
    }
    auto call = entry->call;  // the call may cancel (and so release) its own entry
    call();
  }
  std::erase_if(invokes_, [](const auto& e) { return e->cancelled; });
}

void Engine::RunAnimators() {
  if (animationStep_) animationStep_();
}

void Engine::RunDeferredDestroy() {
  // An OnDestroy may ask for more destruction. The queues are moved out before the walk, and the
  // loop goes on until no new entries appear.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto objects = std::move(destroyObjects_);
    auto components = std::move(destroyComponents_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    for (auto& [component, token] : components) {
      // The component may already have been freed along with its object; the shared token tells
      // this without touching the pointer.
      if (token->deleted) continue;
      TearDown(component);
      GameObject* owner = component->gameObject_;
      std::erase_if(owner->components_,
                    [target = component](const auto& c) { return c.get() == target; });
    }
    for (auto& [object, token] : objects) {
      if (!token->deleted) DestroyNow(object);
    }
  }
}

void Engine::RunSceneLoads() {
  // Only the oldest background load advances; the others wait behind it.
  if (!asyncLoads_.empty()) {
    auto op = asyncLoads_.front();
    // Progress climbs to 0.9 and stays there until activation is allowed. From 0 with
    // `backgroundLoadFrames_` at 2 it goes 0.45, 0.9, and the swap comes on the third call at the
    // earliest.
    if (op->progress < 0.9f) {
      op->progress =
          std::min(0.9f, op->progress + 0.9f / static_cast<float>(backgroundLoadFrames_));
    } else if (op->allowSceneActivation) {
      asyncLoads_.erase(asyncLoads_.begin());
      SwapScene(op->sceneName);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
  if (!pendingLoad_.empty()) {
    // Emptied before the swap, so a load requested by the new scene's Awake is kept for the next
    // frame.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    SwapScene(name);
  }
}

void Engine::RunRender() {
  // A scene activated in this frame has not started yet (its rows are laid out by their
  // Start): it is first drawn in the next frame, after its Start and first Update.
  if (sceneSwapFrame_ == TimeState::current.frameCount) return;
  if (backend_) backend_->Render();
  // Reported once per swap, after the first frame that gets this far, with or without a backend.
  if (!sceneShown_) {
    sceneShown_ = true;
    Trace::Emit("scene_shown", {{"scene", activeScene_->name}});
  }
}

// Replaces the active scene; an unknown name leaves the current one untouched. It runs late in the
// frame, after the passes, so no component list is being walked while objects go.
void Engine::SwapScene(const std::string& name) {
  auto builder = builders_.find(name);
  if (builder == builders_.end()) {
    Debug::LogError("no scene named '{}'", name);
    return;
  }
  auto old = std::move(activeScene_->roots_);
  activeScene_->roots_.clear();
  for (auto& root : old) {
    // Kept roots move to `persistent_` for good: later swaps walk only the active scene's roots
    // and so pass them by.
    if (root->dontDestroyOnLoad) {
      persistent_.push_back(std::move(root));
    } else {
      TearDown(root.get());
      root.reset();
    }
  }
  activeScene_ = std::make_unique<Scene>(name);
  activeScene_->building_ = true;
  builder->second(*activeScene_);
  activeScene_->building_ = false;
  std::vector<GameObject*> roots;
  for (const auto& r : activeScene_->roots_) roots.push_back(r.get());
  // Joined after the builder has returned, so the Awakes called here find the whole scene built.
  JoinAll(roots);
  sceneShown_ = false;
  // Makes RunRender skip this frame and Run start the next one without waiting.
  sceneSwapFrame_ = TimeState::current.frameCount;
  Trace::Emit("scene_loaded", {{"scene", name}});
  // Listeners run after the new components' Awake and OnEnable, but before their Start, which
  // comes with the next frame's RunUpdate.
  sceneLoaded_.Invoke(*activeScene_);
}

// ---- world membership ----

void Engine::JoinAll(const std::vector<GameObject*>& roots) {
  std::vector<Component*> components;
  for (GameObject* root : roots) CollectComponents(root, components);
  std::function<void(GameObject*)> markLive = [&markLive](GameObject* o) {
    o->live_ = true;
    for (const auto& child : o->children_) markLive(child.get());
  };
  // Objects must be live before any Awake, since activation and StartRoutineWhileInactive both
  // check it.
  for (GameObject* root : roots) markLive(root);
  // All Awakes first, then OnEnable: an OnEnable may rely on any Instance set in an Awake.
  std::vector<std::shared_ptr<LifeToken>> tokens;
  for (Component* c : components) tokens.push_back(c->token_);
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (tokens[i]->deleted || c->awoken_ || c->destroyPending_) continue;
    c->awoken_ = true;
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    ++registryVersion_;
    c->Awake();
  }
  // A root that an Awake has marked for destruction is passed over, so its components get no
  // OnEnable from here.
  for (GameObject* root : roots) {
    if (!root->destroyPending_) RefreshActivation(root);
  }
}

// Awake comes even on an inactive object; OnEnable follows at once only if the object is live and
// active and the component enabled. For a component already awake, only the enabled state is
// brought up to date.
void Engine::AwakeComponent(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    ++registryVersion_;
    c->Awake();
    if (c->destroyPending_) return;
  }
  GameObject* o = c->gameObject_;
  SetEnabledState(c, o->live_ && c->enabled_ && !c->destroyPending_ && o->ActiveInHierarchy());
}

// Brings an object and then its children in line with their place in the hierarchy. The loops go
// by index because an OnEnable or OnDisable may add components or children.
void Engine::RefreshActivation(GameObject* object) {
  bool active = object->ActiveInHierarchy() && object->live_ && !object->destroyPending_;
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (!c->awoken_) continue;
    SetEnabledState(c, active && c->enabled_ && !c->destroyPending_);
    // Routines stop when the object goes inactive, not when just their component is disabled.
    // Those begun by StartRoutineWhileInactive go on.
    if (!active) {
      for (auto& entry : routines_) {
        if (entry->owner == c && !entry->keepWhenInactive) entry->stopped = true;
      }
    }
  }
  for (size_t i = 0; i < object->children_.size(); ++i)
    RefreshActivation(object->children_[i].get());
}

void Engine::SetEnabledState(Component* c, bool enabled) {
  if (c->enabledState_ == enabled) return;
  // Stored before the callback, so a nested call with the same value returns early and OnEnable
  // and OnDisable strictly alternate.
  c->enabledState_ = enabled;
  // Only a component that a pass lists changes the passes (a picture shown and hidden for a
  // bird's wing beat does not).
  if (InAPass(*c)) ++registryVersion_;
  if (enabled) {
    c->OnEnable();
  } else {
    c->OnDisable();
  }
}

// Takes effect in two stages: routines and delayed calls stop now, while OnDisable, OnDestroy and
// freeing wait for RunDeferredDestroy. Until then, its enabled components still get their updates.
void Engine::MarkDestroy(GameObject* object) {
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  for (const auto& c : object->components_) {
    c->destroyPending_ = true;
    StopRoutines(c.get(), nullptr);
    CancelInvokes(c.get(), nullptr);
  }
  for (const auto& child : object->children_) MarkDestroy(child.get());
  // The parent is flagged before its children are visited, so only the top object of a destroyed
  // tree is queued.
  if (object->parent_ && object->parent_->destroyPending_) return;  // goes with its parent
  destroyObjects_.emplace_back(object, object->token_);
}

void Engine::MarkDestroy(Component* component) {
  if (component->destroyPending_) return;
  component->destroyPending_ = true;
  StopRoutines(component, nullptr);
  CancelInvokes(component, nullptr);
  destroyComponents_.emplace_back(component, component->token_);
}

// Runs OnDisable if the component was enabled, then OnDestroy if it had awoken, each at most once.
// It frees nothing; the caller does that afterwards.
void Engine::TearDown(Component* c) {
  c->token_->alive = false;
  StopRoutines(c, nullptr);
  CancelInvokes(c, nullptr);
  SetEnabledState(c, false);
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
    // The slot becomes a hole instead of being erased, because a pass being walked holds indexes
    // into the registry.
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
      components_[c->registryIndex_] = nullptr;
      componentsHaveHoles_ = true;
    }
  }
}

// The object's own components go before its children's, the same order as in Awake.
void Engine::TearDown(GameObject* object) {
  object->token_->alive = false;
  for (size_t i = 0; i < object->components_.size(); ++i) TearDown(object->components_[i].get());
  for (size_t i = 0; i < object->children_.size(); ++i) TearDown(object->children_[i].get());
  object->live_ = false;
}

void Engine::DestroyNow(GameObject* object) {
  TearDown(object);
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    std::erase_if(siblings, [object](const auto& c) { return c.get() == object; });
  } else {
    // Holds the ownership taken from the list, so the object is freed at the end of this block.
    auto root = TakeRoot(object);
  }
}

// Null when the object is a root of neither the active scene nor the persistent list.
std::vector<std::unique_ptr<GameObject>>* Engine::RootListOf(const GameObject* root) {
  for (auto* list : {&activeScene_->roots_, &persistent_}) {
    for (const auto& r : *list) {
      if (r.get() == root) return list;
    }
  }
  return nullptr;
}

std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* root) {
  auto* list = RootListOf(root);
  if (!list) return nullptr;
  auto it =
      std::find_if(list->begin(), list->end(), [root](const auto& r) { return r.get() == root; });
  auto taken = std::move(*it);
  list->erase(it);
  return taken;
}

GameObject* Engine::AddToActiveScene(std::unique_ptr<GameObject> root) {
  return activeScene_->AddRoot(std::move(root));
}

// ---- routines and delayed calls ----

void Engine::StartRoutine(Component* owner, const std::string& name, Routine routine) {
  if (!owner->gameObject_ || !owner->gameObject_->ActiveInHierarchy() || owner->destroyPending_) {
    Debug::LogWarning("routine '{}' not started: its object is inactive", name);
    return;
  }
  auto entry = std::make_unique<RoutineEntry>(RoutineEntry{owner, name, std::move(routine)});
  RoutineEntry* raw = entry.get();
  // Listed before Begin, so the routine's first stretch can already find or stop itself by name.
  routines_.push_back(std::move(entry));
  raw->routine.Begin();
  // One that finishes within Begin is only flagged here; RunRoutines frees it.
  if (raw->routine.Done()) raw->stopped = true;
}

// Needs only a live object, not an active one.
void Engine::StartRoutineWhileInactive(Component* owner, const std::string& name, Routine routine) {
  if (!owner->gameObject_ || !owner->gameObject_->live_ || owner->destroyPending_) {
    Debug::LogWarning("routine '{}' not started: its object is not in the world", name);
    return;
  }
  auto entry = std::make_unique<RoutineEntry>(RoutineEntry{owner, name, std::move(routine)});
  // Set before Begin, which may itself deactivate the object.
  entry->keepWhenInactive = true;
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  raw->routine.Begin();
  if (raw->routine.Done()) raw->stopped = true;
}

// Without a name, all of the owner's routines stop. Entries are only flagged, so a routine may
// stop itself while it runs.
void Engine::StopRoutines(const Component* owner, const std::string* name) {
  for (auto& entry : routines_) {
    if (entry->owner == owner && (!name || entry->name == *name)) entry->stopped = true;
  }
}

bool Engine::HasRoutine(const Component* owner, const std::string& name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& e) {
    return !e->stopped && e->owner == owner && e->name == name;
  });
}

// The delay counts in scaled time: 2 seconds at a time scale of 0.5 take 4 real ones. A negative
// delay counts as zero.
void Engine::AddInvoke(Component* owner, const std::string& name, double delay, double rate,
                       std::function<void()> call) {
  invokes_.push_back(std::make_unique<InvokeEntry>(InvokeEntry{
      owner, name, TimeState::current.time + std::max(0.0, delay), rate, std::move(call)}));
}

void Engine::CancelInvokes(const Component* owner, const std::string* name) {
  for (auto& entry : invokes_) {
    if (entry->owner == owner && (!name || entry->name == *name)) entry->cancelled = true;
  }
}

// Without a name, any pending call of the owner counts. Cancelled entries that await the sweep do
// not.
bool Engine::HasInvoke(const Component* owner, const std::string* name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) {
    return !e->cancelled && e->owner == owner && (!name || e->name == *name);
  });
}

// ---- scene requests ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

// One request is held at a time, so the last one before RunSceneLoads wins.
void Engine::RequestLoad(const std::string& name) {
  pendingLoad_ = name;
}

// Background loads queue up in order. The caller shares the operation, and can watch its progress
// or hold back the activation.
std::shared_ptr<AsyncOperation> Engine::RequestLoadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  asyncLoads_.push_back(op);
  return op;
}
