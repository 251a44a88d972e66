#pragma once
// The engine: owns the world (scenes, persistent objects), the frame function and the
// schedulers for routines and delayed calls. One engine exists at a time; main thread only.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What draws frames and turns outside input into events: SDL or headless.
class EngineBackend {
 public:
  virtual ~EngineBackend() = default;
  virtual void PollEvents() = 0;
  virtual void Render() = 0;
  // Sleeps up to `seconds`, returning early when input arrives or work is posted to the main
  // thread (MainThread::Post).
  virtual void WaitForInput(double seconds);
};

class Engine {
 public:
  // The engine reads time from `clock`, which must outlive it.
  explicit Engine(Clock& clock);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Get();
  static bool Exists();

  // One frame, in this order: destroys asked between frames, the window's events, platform
  // pumps, UI input, the main-thread queue, fixed steps, Start and Update, routines, delayed
  // calls, animators and fades, scene loads, deferred destroy, render. A destroy asked for in
  // any step is carried out before the next frame's first step. The first frame rendered of
  // each loaded scene is traced as "scene_shown".
  void RunFrame();

  // Loads the first scene and runs frames until Quit. Between two frames it sleeps until the
  // next one is due (SecondsToNextFrame), no sooner than the target frame rate allows, and
  // wakes early for input or work posted to the main thread: a screen where nothing moves
  // runs no frames.
  void Run(const std::string& firstScene, const std::function<int()>& targetFrameRate);
  // Asked before each sleep between two frames of Run, with its length in seconds: true when
  // the wait was skipped instead (the clock moved on by itself), so the next frame runs at once.
  void SetSkipWait(std::function<bool(double seconds)> skip) { skipWait_ = std::move(skip); }
  // Asks for a frame within `seconds` of real time (0: the next frame the frame rate allows).
  // A request holds until the next frame. Update and FixedUpdate run in every frame but ask
  // for none: what must run again soon (an animation, a countdown, a transfer, a pump with
  // work) asks here, each frame it needs the next.
  void RequestFrameIn(double seconds);
  // Seconds of real time from now until the next frame is due, as the last frame left it: the
  // soonest frame request, routine wait, delayed call, scene load or first drawing of a scene
  // just activated. With nothing due it is MAX_IDLE_WAIT, which is long: input and work
  // posted to the main thread wake the loop, and whatever polls asks for its own frames.
  double SecondsToNextFrame() const;
  static constexpr double MAX_IDLE_WAIT = 60.0;
  // Whether the last frame activated a scene: it drew nothing (the scene is first drawn in
  // the next frame), so the next may follow at once, without waiting for the frame rate.
  bool SceneActivatedInLastFrame() const;
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  // Raises OnApplicationQuit on every live component.
  void NotifyQuit();
  // Raises OnApplicationPause on every live component.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return paused_; }

  void SetBackend(EngineBackend* backend) { backend_ = backend; }
  // Work run in the "platform pumps" step, in the order added (web polling, fake SDK clocks).
  void AddPlatformPump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }
  // The UI kit's two steps: dispatch of queued pointer and key events ("UI input") and the
  // animators and fades. One of each; set when the UI first starts.
  void SetUIInputStep(std::function<void()> step) { uiInputStep_ = std::move(step); }
  void SetAnimationStep(std::function<void()> step) { animationStep_ = std::move(step); }
  // Frames that a background scene load takes to reach 0.9. A scene is built when it is
  // activated, so by default it is ready in the frame it is asked for; tests may stretch it.
  void SetBackgroundLoadFrames(int frames) { backgroundLoadFrames_ = frames < 1 ? 1 : frames; }

  // The active scene's roots followed by the persistent roots.
  std::vector<GameObject*> AllRoots() const;
  Scene& ActiveScene() { return *activeScene_; }
  const std::vector<std::unique_ptr<GameObject>>& PersistentRoots() const { return persistent_; }
  size_t LiveComponentCount() const;
  size_t RoutineCount() const { return routines_.size(); }

  // ---- used by objects, components and scenes ----
  void Join(GameObject* root) { JoinAll({root}); }
  void JoinAll(const std::vector<GameObject*>& roots);
  void RefreshActivation(GameObject* object);
  void AwakeComponent(Component* component);
  void MarkDestroy(GameObject* object);
  void MarkDestroy(Component* component);
  void StartRoutine(Component* owner, const std::string& name, Routine routine);
  void StopRoutines(const Component* owner, const std::string* name);
  void StartRoutineWhileInactive(Component* owner, const std::string& name, Routine routine);
  bool HasRoutine(const Component* owner, const std::string& name) const;
  void AddInvoke(Component* owner, const std::string& name, double delay, double rate,
                 std::function<void()> call);
  void CancelInvokes(const Component* owner, const std::string* name);
  bool HasInvoke(const Component* owner, const std::string* name) const;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  void RequestLoad(const std::string& name);
  std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
  Event<Scene&>& SceneLoadedEvent() { return sceneLoaded_; }
  GameObject* AddToActiveScene(std::unique_ptr<GameObject> root);
  // Takes a root object out of its scene (or the persistent set), keeping it alive.
  std::unique_ptr<GameObject> TakeRoot(GameObject* root);
  std::vector<std::unique_ptr<GameObject>>* RootListOf(const GameObject* root);

 private:
  struct RoutineEntry {
    Component* owner;
    std::string name;
    Routine routine;
    bool stopped = false;
    // Keeps running while the owner's object is inactive (see StartRoutineWhileInactive).
    bool keepWhenInactive = false;
  };
  struct InvokeEntry {
    Component* owner;
    std::string name;
    double next;
    double rate;  // < 0: once
    std::function<void()> call;
    bool cancelled = false;
  };

  void BeginFrame();
  void PollWindowEvents();
  void RunPlatformPumps();
  void RunUIInput();
  void RunMainThreadQueue();
  void RunFixedSteps();
  void RunUpdate();
  void RunRoutines();
  void RunDelayedCalls();
  void RunAnimators();
  void RunSceneLoads();
  void RunDeferredDestroy();
  void RunRender();
  void SwapScene(const std::string& name);
  void DestroyNow(GameObject* object);
  void TearDown(GameObject* object);
  void TearDown(Component* component);
  void SetEnabledState(Component* component, bool enabled);
  template <typename F>
  void ForEachLiveComponent(F&& f);
  void RefreshPasses();
  // Whether a pass lists the component while it is enabled: it has a Start due, or an Update
  // or a FixedUpdate of its own.
  static bool InAPass(const Component& component);
  // The component at a registry position, if it is there, enabled and started.
  Component* Running(size_t at) const;
  bool StartIfDue(Component* component);

  Clock& clock_;
  EngineBackend* backend_ = nullptr;
  std::vector<std::function<void()>> pumps_;
  std::function<void()> uiInputStep_;
  std::function<void()> animationStep_;
  std::function<bool(double)> skipWait_;

  std::unique_ptr<Scene> activeScene_;
  std::vector<std::unique_ptr<GameObject>> persistent_;
  std::map<std::string, SceneBuilder> builders_;
  Event<Scene&> sceneLoaded_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  int backgroundLoadFrames_ = 1;
  bool sceneShown_ = true;                // the active scene has been rendered at least once
  uint64_t sceneSwapFrame_ = UINT64_MAX;  // the frame that activated it

  std::vector<Component*> components_;  // awake components, null where destroyed
  bool componentsHaveHoles_ = false;
  // Changes whenever a component joins or leaves the registry, is enabled or disabled, starts,
  // or turns out to have no Update or FixedUpdate of its own.
  uint64_t registryVersion_ = 0;
  // Registry positions of the enabled components that still need a Start, and of the enabled
  // ones with an Update or a FixedUpdate of their own, as of registryVersion_ `passesVersion_`: an
  // idle frame visits only those, not every component.
  struct Passes {
    std::vector<size_t> unstarted;
    std::vector<size_t> update;
    std::vector<size_t> fixedUpdate;
  };
  Passes passes_;
  uint64_t passesVersion_ = UINT64_MAX;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  std::vector<std::pair<GameObject*, std::shared_ptr<LifeToken>>> destroyObjects_;
  std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> destroyComponents_;

  double lastNow_ = 0.0;
  double requestedAt_ = 0.0;  // clock time of the soonest frame request since the frame began
  double startNow_ = 0.0;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
  bool paused_ = false;
};
