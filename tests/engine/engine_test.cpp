/*
 * Drives the engine on a virtual clock and compares what components, routines, delayed calls,
 * events and scenes do with written expectations. A typical test adds objects to the active scene,
 * advances the clock, runs a frame and reads a log. Lifecycle calls and frame steps write to the
 * shared journal, while routines mostly write to the log of a RoutineHost. Time moves only when
 * the clock is advanced, so a wait of seconds costs no real time. The few tests that use real
 * threads are the exception.
 */
#include "engine/core/engine.h"
#include "engine/core/compat.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared by components, frame steps and free routines. Tests clear it again after their setup
// frames, so that an expected list covers one phase only.
std::vector<std::string> journal;

// Logs each lifecycle call as tag.Callback but merely counts updates, so that an expected list
// does not grow with the number of frames run.
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { journal.push_back(tag_ + ".Awake"); }
  void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
  void Start() override { journal.push_back(tag_ + ".Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override {
    journal.push_back(tag_ + (paused ? ".Pause" : ".Resume"));
  }

 private:
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { journal.clear(); }
  // Runs frames of 1/60 s until `seconds` have passed.
  void Step(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so that a product just under a whole number
    // loses no frame: 1.05 s gives 63 frames and 0.45 s gives 27.
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  // The scene takes the object over. The pointer returned must not be used once a frame has
  // carried out a Destroy of it.
  GameObject* Root(const std::string& name) {
    return engine.AddToActiveScene(GameObject::Create(name));
  }

  // Must stay above engine: members are built in this order and destroyed in reverse, and engine
  // is constructed from clock.
  VirtualClock clock;
  Engine engine{clock};
};

TEST_F(EngineTest, AwakeRunsForEveryComponentBeforeAnyStartAndInactiveObjectsNeverStart) {
  auto tree = GameObject::Create("a");
  tree->AddComponent<Recorder>("a");
  GameObject* hidden = tree->CreateChild("b");
  hidden->AddComponent<Recorder>("b");
  // Set before the tree joins the scene: b still gets its Awake with the others, but neither
  // OnEnable nor Start until it is activated below.
  hidden->SetActive(false);
  tree->CreateChild("c")->AddComponent<Recorder>("c");
  engine.AddToActiveScene(std::move(tree));
  Frame();
  std::vector<std::string> expected = {"a.Awake",    "b.Awake", "c.Awake", "a.OnEnable",
                                       "c.OnEnable", "a.Start", "c.Start"};
  EXPECT_EQ(journal, expected);

  journal.clear();
  hidden->SetActive(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.OnEnable", "b.Start"}));
}

TEST_F(EngineTest, DeactivationDisablesTheSubtreeAndDestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* root = Root("root");
  auto* parent = root->AddComponent<Recorder>("p");
  root->CreateChild("child")->AddComponent<Recorder>("c");
  Frame();
  journal.clear();

  // Deactivation calls OnDisable down the subtree at once, parent first; no frame runs before the
  // check.
  root->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  root->SetActive(true);
  journal.clear();

  WeakRef<Recorder> weak(parent);
  Destroy(root);
  EXPECT_TRUE(weak);  // alive until the frame carries the destroy out
  EXPECT_TRUE(journal.empty());
  Frame();
  EXPECT_FALSE(weak);
  // Each component gets its OnDisable and OnDestroy together before the next one's turn, not all
  // the disables first.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_TRUE(engine.ActiveScene().Roots().empty());
}

TEST_F(EngineTest, ACompletionFromAnotherThreadReachesAComponentOnlyWhileItLives) {
  auto* kept = Root("kept")->AddComponent<Recorder>("kept");
  GameObject* gone = Root("gone");
  auto* dropped = gone->AddComponent<Recorder>("gone");
  Frame();
  std::vector<std::string> reached;
  // Weak references are captured instead of the raw pointers, so a callback still in the queue can
  // find out that its component has gone.
  auto post = [&, keptRef = WeakRef<Recorder>(kept), goneRef = WeakRef<Recorder>(dropped)] {
    keptRef.Post([&](Recorder&) { reached.push_back("kept"); });
    goneRef.Post([&](Recorder&) { reached.push_back("gone"); });
  };
  if constexpr (compat::HAS_THREADS) {
    std::thread worker(post);
    worker.join();
  } else {
    post();  // the browser build has one thread
  }
  EXPECT_TRUE(reached.empty());  // nothing runs on the posting thread
  // Asked after both callbacks were queued: the second is dropped because its component is gone
  // when its turn comes, though it was alive at the time of posting.
  Destroy(gone);
  Frame();  // carries the destroy out, then drains the queue in the next frame
  Frame();
  EXPECT_EQ(reached, (std::vector<std::string>{"kept"}));
}

TEST_F(EngineTest, PauseReachesEnabledComponentsOnly) {
  Root("on")->AddComponent<Recorder>("on");
  GameObject* off = Root("off");
  off->AddComponent<Recorder>("off");
  off->SetActive(false);
  Frame();
  journal.clear();
  // Both calls reach the components directly, without a frame in between.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"on.Pause", "on.Resume"}));
}

// ---- routines ----

class RoutineHost : public Component {
 public:
  std::vector<std::string> log;
};

// host is the component whose log is written, which need not be the one that runs the routine: a
// later test starts this on another component.
Routine Waits(RoutineHost* host, double seconds, bool realtime) {
  host->log.push_back("begin");
  if (realtime) {
    co_await WaitForSecondsRealtime(seconds);
  } else {
    co_await WaitForSeconds(seconds);
  }
  host->log.push_back("end");
}

TEST_F(EngineTest, RoutinesRunToTheirFirstWaitAtOnceAndResumeAfterScaledOrRealTime) {
  auto* host = Root("h")->AddComponent<RoutineHost>();
  // At half speed, 1.0 s of scaled time takes 2.0 s of the clock. The two steps add up to 2.1 s,
  // which is 1.05 s scaled, so the wait ends within the second step.
  Time::SetTimeScale(0.5);
  host->StartRoutine("scaled", Waits(host, 1.0, false));
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
  Step(1.5);
  EXPECT_EQ(host->log.size(), 1u);  // 0.75 s of scaled time so far
  Step(0.6);
  EXPECT_EQ(host->log.size(), 2u);

  host->log.clear();
  // The scale is still 0.5: a scaled wait would have covered only about 0.53 s after this step, so
  // the "end" entry shows that the real-time wait ignores the scale.
  host->StartRoutine("real", Waits(host, 1.0, true));
  Step(1.05);
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "end"}));
  Time::SetTimeScale(1.0);
}

// Logs its tag when started and again at each resume, without end, so the log shows which routines
// are still running. The tag is taken by value because the coroutine keeps its own copy; a
// reference to the caller's temporary would dangle after the first wait.
Routine Ticker(RoutineHost* host, std::string tag) {
  for (;;) {
    host->log.push_back(tag);
    co_await NextFrame();
  }
}

TEST_F(EngineTest, StopRoutineByNameStopAllAndDeactivationEndRoutines) {
  GameObject* object = Root("h");
  auto* host = object->AddComponent<RoutineHost>();
  host->StartRoutine("a", Ticker(host, "a"));
  host->StartRoutine("b", Ticker(host, "b"));
  Frame();
  // The first pair comes from the two starts, the second from the frame, in the order the routines
  // were started.
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "a", "b"}));
  host->StopRoutine("a");
  EXPECT_FALSE(host->IsRoutineRunning("a"));
  EXPECT_TRUE(host->IsRoutineRunning("b"));
  host->log.clear();
  Frame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"b"}));

  host->StartRoutine("a", Ticker(host, "a"));
  host->StopAllRoutines();
  host->log.clear();
  Frame();
  EXPECT_TRUE(host->log.empty());

  host->StartRoutine("a", Ticker(host, "a"));
  // Deactivation ends the routine for good: activating the object again before the next frame does
  // not bring it back.
  object->SetActive(false);
  object->SetActive(true);
  host->log.clear();
  Frame();
  EXPECT_TRUE(host->log.empty());
  // The object is active at this point in spite of the name, so the routine does start.
  host->StartRoutine("inactive", Ticker(host, "x"));
  EXPECT_TRUE(host->IsRoutineRunning("inactive"));
  object->SetActive(false);
  // On an inactive object the start leaves nothing running under the name.
  host->StartRoutine("refused", Ticker(host, "y"));
  EXPECT_FALSE(host->IsRoutineRunning("refused"));
}

Routine StopsItself(RoutineHost* host) {
  host->log.push_back("one");
  co_await NextFrame();
  // Stopping itself does not cut the body short. It runs on to its next co_await, so "two" is
  // still logged, and it is not resumed from there.
  host->StopRoutine("self");
  host->log.push_back("two");
  co_await NextFrame();
  host->log.push_back("never");
}

TEST_F(EngineTest, ARoutineMayStopItselfAndADestroyedOwnerNeverResumes) {
  auto* host = Root("h")->AddComponent<RoutineHost>();
  host->StartRoutine("self", StopsItself(host));
  // Six frames, while a routine still running would need only two resumes to reach its third
  // entry.
  Step(0.1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"one", "two"}));

  GameObject* doomed = Root("doomed");
  auto* victim = doomed->AddComponent<RoutineHost>();
  auto* survivorLog = &host->log;
  survivorLog->clear();
  // Runs on victim but logs to host, so that the log outlives the destroyed component and can show
  // that "end" was not written.
  victim->StartRoutine("w", Waits(host, 0.5, false));
  Destroy(doomed);
  Step(1.0);
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
  // Both routines have left the engine's count, the one that stopped itself and the one whose
  // owner was destroyed.
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

Routine Inner(RoutineHost* host, int depth) {
  host->log.push_back("inner" + std::to_string(depth));
  co_await WaitForSeconds(0.1);
  // The caller stays suspended until the nested routine has ended. Inner at depth 1 waits 0.1 s,
  // then depth 0 waits another 0.1 s, so the done entries come innermost first.
  if (depth > 0) co_await Inner(host, depth - 1);
  host->log.push_back("inner-done" + std::to_string(depth));
}

Routine Outer(RoutineHost* host) {
  host->log.push_back("outer");
  co_await Inner(host, 1);
  host->log.push_back("outer-done");
  // The predicate is a local of the coroutine and holds its own copy of the pointer, so it lives
  // through the suspension that follows.
  auto ready = [host] { return host->log.size() > 100; };
  co_await WaitUntil(ready);
}

TEST_F(EngineTest, NestedRoutinesRunInsideTheirCallerAndTheCallerGoesOnWhenTheyEnd) {
  auto* host = Root("h")->AddComponent<RoutineHost>();
  host->StartRoutine("outer", Outer(host));
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer", "inner1"}));
  // Well past the two waits of 0.1 s in a row, so the outer routine has reached its predicate.
  Step(0.5);
  EXPECT_EQ(host->log, (std::vector<std::string>{"outer", "inner1", "inner0", "inner-done0",
                                                 "inner-done1", "outer-done"}));
  EXPECT_TRUE(host->IsRoutineRunning("outer"));  // waiting on its predicate
  // The predicate asks for more than 100 entries, so 101 is the smallest size that lets the
  // routine end.
  host->log.resize(101);
  Frame();
  EXPECT_FALSE(host->IsRoutineRunning("outer"));
}

Routine Fixed(RoutineHost* host) {
  co_await WaitFixedStep();
  host->log.push_back("fixed");
}

TEST_F(EngineTest, WaitFixedStepResumesAfterTheNextFixedStep) {
  auto* host = Root("h")->AddComponent<RoutineHost>();
  host->StartRoutine(Fixed(host));
  // 0.01 s is less than a fixed step, but with the 0.011 s of the second frame the total of 0.021
  // s reaches one: time left over from a frame counts towards the next.
  clock.Advance(0.01);
  engine.RunFrame();
  EXPECT_TRUE(host->log.empty());
  clock.Advance(0.011);
  engine.RunFrame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"fixed"}));
}

// ---- delayed calls ----

TEST_F(EngineTest, DelayedCallsFireOnceOrRepeatAndCancelByName) {
  auto* host = Root("h")->AddComponent<RoutineHost>();
  int once = 0;
  int repeats = 0;
  host->Invoke("once", 0.5, [&] { ++once; });
  // The first delay and the interval are separate: calls fall at 0.2, 0.45 and 0.70 s. The two
  // steps end at 0.55 s, between the second and the third.
  host->InvokeRepeating("tick", 0.2, 0.25, [&] { ++repeats; });
  EXPECT_TRUE(host->IsInvoking("once"));
  Step(0.45);
  EXPECT_EQ(once, 0);
  Step(0.1);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("once"));
  EXPECT_EQ(repeats, 2);  // at 0.2 and 0.45
  // Left in place, the call would come at 0.70, 0.95, 1.20 and 1.45 s, all within the second
  // stepped next.
  host->CancelInvoke("tick");
  Step(1.0);
  EXPECT_EQ(repeats, 2);
  // Without a name the question covers every delayed call of the component: one has fired and the
  // other is cancelled.
  EXPECT_FALSE(host->IsInvoking());

  host->InvokeRepeating("self", 0.0, 0.1, [&] {
    // repeats stands at 2 from the earlier calls, so this one runs twice and cancels itself from
    // inside its second run. The remaining time of the step must add nothing.
    if (++repeats == 4) host->CancelInvoke("self");
  });
  Step(1.0);
  EXPECT_EQ(repeats, 4);
}

// ---- events ----

struct Listener {
  std::vector<std::string>* log;
  std::string tag;
  // Must be set before Leave is subscribed, since Leave unsubscribes through it. The other
  // handlers do not touch it, so it may stay null for them.
  Event<int>* event = nullptr;
  void On(int v) { log->push_back(tag + std::to_string(v)); }
  void Other(int v) { log->push_back(tag + "other" + std::to_string(v)); }
  void Leave(int v) {
    log->push_back(tag + "leave" + std::to_string(v));
    event->Unsubscribe(this, &Listener::Leave);
  }
};

TEST(EventTest, UnsubscribeRemovesOneRegistrationOfTheSameMethodOnTheSameObject) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  Event<int> event;
  event.Subscribe(&a, &Listener::On);
  event.Subscribe(&a, &Listener::On);
  event.Subscribe(&b, &Listener::On);
  event.Subscribe(&a, &Listener::Other);
  // The pair of a and On is registered twice and one call removes one of them, so a1 still appears
  // once in the log.
  event.Unsubscribe(&a, &Listener::On);
  event.Unsubscribe(&b, &Listener::Other);  // a stranger: nothing changes
  Listener c{&log, "c"};
  // The method is subscribed but this object is not: a registration is matched by object and
  // method together, so a and b keep theirs.
  event.Unsubscribe(&c, &Listener::On);
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1"}));
}

TEST(EventTest, AHandlerMayUnsubscribeItselfDuringABroadcast) {
  std::vector<std::string> log;
  Event<int> event;
  Listener a{&log, "a", &event};
  Listener b{&log, "b", &event};
  event.Subscribe(&a, &Listener::Leave);
  event.Subscribe(&b, &Listener::On);
  // a removes itself while the handlers are being called, and b, the next in line, must still get
  // this value. The second broadcast then reaches b alone.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"aleave1", "b1", "b2"}));
  Event<> empty;
  empty.Invoke();  // no subscribers: nothing happens
}

// ---- scenes ----

class Survivor : public Component {
 public:
  // A plain static that outlasts a scene load, which lets the copy in the second scene find the
  // original. It goes back to null when the component it points to is destroyed.
  static Survivor* instance;
  void Awake() override {
    if (instance && instance != this) {
      // The duplicate returns right after asking for its own destruction, before it could take
      // over instance or make itself persistent.
      Destroy(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    // The duplicate gets this call too and must not clear the pointer to the original.
    if (instance == this) instance = nullptr;
  }
};
Survivor* Survivor::instance = nullptr;

TEST_F(EngineTest, BackgroundLoadHoldsActivationWithProgressCappedAtNineTenths) {
  engine.RegisterScene("First", [](Scene& s) { s.CreateRoot("keep")->AddComponent<Survivor>(); });
  engine.RegisterScene("Second",
                       [](Scene& s) { s.CreateRoot("second")->AddComponent<Survivor>(); });
  std::vector<std::string> loaded;
  // Kept in a variable because Unsubscribe needs the same delegate at the end. The lambda writes
  // to a local vector, so it must be unsubscribed before the test returns.
  auto onLoaded = Delegate<Scene&>::Function([&](Scene& s) { loaded.push_back(s.name); }, this);
  SceneManager::sceneLoaded().Subscribe(onLoaded);

  SceneManager::LoadScene("First");
  // LoadScene only asks for the load; the frame carries it out and wakes the new components.
  Frame();
  ASSERT_NE(Survivor::instance, nullptr);
  GameObject* kept = Survivor::instance->gameObject();

  auto op = SceneManager::LoadSceneAsync("Second");
  op->allowSceneActivation = false;
  // Below any progress value, so the first comparison in the loop passes.
  float last = -1;
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_LE(op->progress, 0.9f);
    EXPECT_GE(op->progress, last);
    last = op->progress;
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  // The persistent original lives on; the copy in the new scene removed itself.
  EXPECT_EQ(Survivor::instance->gameObject(), kept);
  Frame();
  // Empty on two counts: the duplicate has been destroyed, and the persistent original is not
  // listed among the roots of the new scene.
  EXPECT_TRUE(SceneManager::GetActiveScene().Roots().empty());
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
  SceneManager::sceneLoaded().Unsubscribe(onLoaded);
}

TEST_F(EngineTest, SceneLoadedIsRaisedAfterAwakeAndOnEnableAndBeforeStart) {
  engine.RegisterScene("S", [](Scene& s) { s.CreateRoot("r")->AddComponent<Recorder>("r"); });
  auto onLoaded = Delegate<Scene&>::Function([](Scene&) { journal.push_back("loaded"); }, this);
  SceneManager::sceneLoaded().Subscribe(onLoaded);
  SceneManager::LoadScene("S");
  Frame();
  // The scene is activated late in the first frame, so its components get their Start in this
  // second one.
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "loaded", "r.Start"}));
  SceneManager::sceneLoaded().Unsubscribe(onLoaded);
}

// Records every step of the frame it takes part in.
class StepBackend : public EngineBackend {
 public:
  void PollEvents() override { journal.push_back("window events"); }
  void Render() override { journal.push_back("render"); }
};

class Stepper : public Component {
 public:
  // An empty tag leaves the bare callback names, so that two steppers can be told apart in one
  // list, as Update and v.Update.
  explicit Stepper(std::string tag = "") : tag_(std::move(tag)) {}

 protected:
  void Start() override { journal.push_back(tag_ + "Start"); }
  void FixedUpdate() override { journal.push_back(tag_ + "FixedUpdate"); }
  void Update() override { journal.push_back(tag_ + "Update"); }
  void OnDestroy() override { journal.push_back(tag_ + "OnDestroy"); }
  void OnApplicationQuit() override { journal.push_back(tag_ + "OnApplicationQuit"); }

 private:
  std::string tag_;
};

Routine EveryFrame() {
  for (;;) {
    journal.push_back("routine");
    co_await NextFrame();
  }
}

TEST_F(EngineTest, AFrameRunsItsStepsInTheWrittenOrderAndADestroyAskedOnSceneLoadEndsIt) {
  StepBackend backend;
  engine.SetBackend(&backend);
  engine.AddPlatformPump([] { journal.push_back("platform pump"); });
  engine.SetUIInputStep([] { journal.push_back("UI input"); });
  engine.SetAnimationStep([] { journal.push_back("animators"); });
  engine.RegisterScene("S", [](Scene&) {});
  GameObject* holder = Root("stepper");
  // Both objects have to outlast the scene load asked for below, or the steppers would go with the
  // old scene.
  DontDestroyOnLoad(holder);
  auto* stepper = holder->AddComponent<Stepper>();
  GameObject* victimObject = Root("victim");
  DontDestroyOnLoad(victimObject);
  WeakRef<Stepper> weakVictim(victimObject->AddComponent<Stepper>("v."));
  // Advancing by exactly one fixed step makes the fixed pass run once per frame, which the
  // expected lists rely on.
  clock.Advance(Time::fixedDeltaTime);
  engine.RunFrame();  // starts both

  // The first "routine" entry is written here, at the start, and dropped by the clear below; the
  // one in the expected list comes from the resume in the frame.
  stepper->StartRoutine("R", EveryFrame());
  // A delay of zero still waits for the next frame, where its turn comes after the routines.
  stepper->Invoke("I", 0.0, [] { journal.push_back("delayed call"); });
  MainThread::Post([] { journal.push_back("main-thread queue"); });
  bool aliveInHandler = false;
  auto onLoaded = Delegate<Scene&>::Function(
      [&](Scene&) {
        journal.push_back("scene loaded");
        // The victim stays alive for the rest of the handler and goes at the end of this same
        // frame, which is why v.OnDestroy closes the list.
        Destroy(victimObject);
        aliveInHandler = static_cast<bool>(weakVictim);
      },
      this);
  SceneManager::sceneLoaded().Subscribe(onLoaded);
  SceneManager::LoadScene("S");
  journal.clear();
  clock.Advance(Time::fixedDeltaTime);
  engine.RunFrame();
  // The order is what is tested: posted work runs ahead of the fixed pass, routines and delayed
  // calls follow Update, and the scene is activated after the animators. There is no render entry
  // in a frame that activates a scene.
  EXPECT_EQ(journal, (std::vector<std::string>{"window events", "platform pump", "UI input",
                                               "main-thread queue", "FixedUpdate", "v.FixedUpdate",
                                               "Update", "v.Update", "routine", "delayed call",
                                               "animators", "scene loaded", "v.OnDestroy"}));
  // The scene activated in this frame is first drawn in the next, after its Start.
  EXPECT_TRUE(aliveInHandler);
  EXPECT_FALSE(weakVictim);

  journal.clear();
  clock.Advance(Time::fixedDeltaTime);
  engine.RunFrame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"window events", "platform pump", "UI input", "FixedUpdate",
                                      "Update", "routine", "animators", "render"}));
  journal.clear();
  engine.NotifyQuit();
  EXPECT_EQ(journal, (std::vector<std::string>{"OnApplicationQuit"}));
  SceneManager::sceneLoaded().Unsubscribe(onLoaded);
  // backend is a local of this test while the engine belongs to the fixture and lives longer, so
  // the pointer must be taken back.
  engine.SetBackend(nullptr);
}

// Only starts: its Update and FixedUpdate are the base ones.
class StartOnly : public Component {
 public:
  explicit StartOnly(std::string tag) : tag_(std::move(tag)) {}
  // Called from inside Start, to let a test change the set of components in the middle of the
  // start pass.
  std::function<void()> onStart;

 protected:
  void Start() override {
    journal.push_back(tag_ + "Start");
    if (onStart) onStart();
  }

 private:
  std::string tag_;
};

TEST_F(EngineTest, ComponentsWithoutAnUpdateOfTheirOwnAreLeftOutWithoutChangingTheOthersOrder) {
  // Steppers between components that only start, so that each pass's list is rebuilt around
  // them; one of them creates a stepper and enables an earlier one in its Start: both start
  // in the same pass.
  GameObject* row = Root("row");
  // Disabled before its first frame, so it starts late, but it keeps its place in the order: its
  // updates come ahead of those of a, which was added after it.
  auto* asleep = row->AddComponent<Stepper>("z.");
  asleep->SetEnabled(false);
  row->AddComponent<Stepper>("a.");
  auto* quiet = row->AddComponent<StartOnly>("q.");
  quiet->onStart = [row, asleep] {
    row->AddComponent<Stepper>("late.");
    asleep->SetEnabled(true);
  };
  GameObject* second = Root("second");
  second->AddComponent<StartOnly>("r.");
  second->AddComponent<Stepper>("b.");
  for (int frame = 0; frame < 3; ++frame) {
    journal.clear();
    clock.Advance(Time::fixedDeltaTime);
    engine.RunFrame();
    if (frame == 0) {
      // The callback adds "late." before it enables "z.", yet z starts first, so the order does
      // not follow the calls. FixedUpdate is absent because components start after the fixed pass
      // of their first frame.
      EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "q.Start", "r.Start", "b.Start",
                                                   "z.Start", "late.Start", "z.Update", "a.Update",
                                                   "b.Update", "late.Update"}));
    } else {
      EXPECT_EQ(journal, (std::vector<std::string>{"z.FixedUpdate", "a.FixedUpdate",
                                                   "b.FixedUpdate", "late.FixedUpdate", "z.Update",
                                                   "a.Update", "b.Update", "late.Update"}))
          << "frame " << frame;
    }
  }
  // A stepper that leaves, one that is disabled and one that joins later.
  Destroy(second);
  asleep->SetEnabled(false);
  // The steppers come in the order they were added, z, a and late, so index 1 is a. With z
  // disabled as well, only late is left running in this row.
  row->GetComponents<Stepper>()[1]->SetEnabled(false);
  Root("third")->AddComponent<Stepper>("c.");
  journal.clear();
  clock.Advance(Time::fixedDeltaTime);
  engine.RunFrame();
  // Asked between frames, the destroy comes first.
  EXPECT_EQ(journal, (std::vector<std::string>{"b.OnDestroy", "late.FixedUpdate", "c.Start",
                                               "late.Update", "c.Update"}));
  journal.clear();
  clock.Advance(Time::fixedDeltaTime);
  engine.RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.FixedUpdate", "c.FixedUpdate", "late.Update",
                                               "c.Update"}));
}

TEST_F(EngineTest, InstantiateBuildsAFreshCopyThatJoinsTheWorldAtOnce) {
  GameObject* parent = Root("parent");
  // A prefab is a function that builds a tree, so each Instantiate gets new objects.
  Prefab prefab = [] {
    auto o = GameObject::Create("copy");
    o->AddComponent<Recorder>("copy");
    o->CreateChild("inner");
    return o;
  };
  GameObject* one = Instantiate(prefab, parent);
  GameObject* two = Instantiate(prefab, parent);
  EXPECT_NE(one, two);
  EXPECT_EQ(parent->ChildCount(), 2u);
  // Both children are named "copy"; the path leads to the earlier one.
  EXPECT_EQ(parent->Find("copy/inner"), one->Find("inner"));
  // No frame is run in this test: Awake and OnEnable come from within Instantiate, and Start is
  // still outstanding.
  EXPECT_EQ(journal, (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "copy.Awake",
                                               "copy.OnEnable"}));
}

class FrameAsker : public Component {
 public:
  double seconds = -1.0;  // < 0: asks for nothing

 protected:
  void Update() override {
    if (seconds >= 0.0) Engine::Get().RequestFrameIn(seconds);
  }
};

TEST_F(EngineTest, TheNextFrameIsDueAtTheSoonestWaitDelayedCallOrRequest) {
  GameObject* root = Root("h");
  auto* host = root->AddComponent<RoutineHost>();
  auto* asker = root->AddComponent<FrameAsker>();
  Frame();
  // With nothing pending the answer is a fixed upper limit, so an idle loop still wakes now and
  // then.
  EXPECT_DOUBLE_EQ(engine.SecondsToNextFrame(), Engine::MAX_IDLE_WAIT) << "nothing to do";

  // Each is set between two frames and read after the second, 1/60 s on.
  constexpr double FRAME = 1.0 / 60.0;
  struct Case {
    const char* what;
    std::function<void()> set;
    double due;
  };
  // Waits and delayed calls are set before the frame and have used up its 1/60 s when the due time
  // is read. The request is made during the frame's Update, so its full 0.05 s remains. At half
  // speed a scaled wait of 0.05 s takes 0.1 s of real time.
  const std::vector<Case> cases = {
      {"a real-time wait", [&] { host->StartRoutine("w", Waits(host, 0.1, true)); }, 0.1 - FRAME},
      {"a scaled wait at half speed",
       [&] {
         Time::SetTimeScale(0.5);
         host->StartRoutine("w", Waits(host, 0.05, false));
       },
       0.1 - FRAME},
      {"a delayed call", [&] { host->Invoke("call", 0.15, [] {}); }, 0.15 - FRAME},
      {"a request", [&] { asker->seconds = 0.05; }, 0.05},
      {"a routine that waits a frame", [&] { host->StartRoutine("t", Ticker(host, "t")); }, 0.0},
  };
  for (const Case& c : cases) {
    c.set();
    Frame();
    EXPECT_NEAR(engine.SecondsToNextFrame(), c.due, 1e-9) << c.what;
    // Each case is undone and one more frame run, so that nothing pending leaks into the next,
    // where the soonest due time would hide the one under test.
    host->StopAllRoutines();
    host->CancelInvoke();
    asker->seconds = -1.0;
    Time::SetTimeScale(1.0);
    Frame();
  }
}

TEST_F(EngineTest, AFrameThatActivatesASceneAsksForTheNextAtOnceToDrawIt) {
  engine.RegisterScene("Still", [](Scene& s) { s.CreateRoot("r"); });
  engine.RequestLoad("Still");
  Frame();
  ASSERT_EQ(engine.ActiveScene().name, "Still");
  // True for one frame only. While it holds, the due time is zero although the scene has nothing
  // waiting.
  EXPECT_TRUE(engine.SceneActivatedInLastFrame());
  EXPECT_DOUBLE_EQ(engine.SecondsToNextFrame(), 0.0) << "its first drawing waits for no one";
  Frame();
  EXPECT_FALSE(engine.SceneActivatedInLastFrame());
  EXPECT_DOUBLE_EQ(engine.SecondsToNextFrame(), Engine::MAX_IDLE_WAIT) << "drawn: nothing due";
}

TEST_F(EngineTest, RunSleepsUntilSomethingIsDueInsteadOfTickingAtTheFrameRate) {
  struct Sleeper : Component {
    void Start() override { StartRoutine("sleep", Sleep()); }
    Routine Sleep() {
      co_await WaitForSecondsRealtime(2.0);
      Engine::Get().Quit();
    }
  };
  engine.RegisterScene("Idle",
                       [](Scene& scene) { scene.CreateRoot("s")->AddComponent<Sleeper>(); });
  int waits = 0;
  double waited = 0.0;
  // Takes the place of real sleeping: it counts the waits and moves the virtual clock by the
  // seconds asked for.
  engine.SetSkipWait([&](double seconds) {
    ++waits;
    waited += seconds;
    EXPECT_LE(seconds, Engine::MAX_IDLE_WAIT + 1e-9);
    clock.Advance(seconds);
    return true;
  });
  // Returns after the routine calls Quit. That depends on the callback above moving the clock,
  // since otherwise the wait of two seconds would not come due.
  engine.Run("Idle", [] { return 60; });
  EXPECT_NEAR(waited, 2.0, 0.05);
  EXPECT_LE(waits, 12) << "two idle seconds are a few waits, not 120 frames";
}

TEST_F(EngineTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
  if (!compat::HAS_THREADS) GTEST_SKIP() << "this build has no threads";
  int ran = 0;
  // Joined before the check, so the post has surely been made and a count of 0 means that the work
  // is queued, not that it is late.
  std::thread([&] { MainThread::Post([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, AWakeEndsTheMainThreadsWaitWithNothingToRun) {
  if (!compat::HAS_THREADS) GTEST_SKIP() << "this build has no threads";
  std::atomic<int> hooked = 0;
  MainThread::SetWakeHook([&] { ++hooked; });
  auto start = std::chrono::steady_clock::now();
  std::thread waker([] {
    // Gives the main thread time to enter its wait first. Should it come later, the wake still
    // counts, as the second half of the test shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MainThread::Wake();
  });
  // The limit of 60 s is there only to end a failing test; returning within 30 s tells a wake from
  // a timeout.
  MainThread::WaitForWork(60.0);
  waker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(hooked, 1) << "a loop that sleeps elsewhere (the page's) is woken too";
  EXPECT_EQ(MainThread::Drain(), 0);
  // A wake before the wait ends it at once.
  MainThread::Wake();
  MainThread::WaitForWork(60.0);
  EXPECT_EQ(hooked, 2);
  // The hook refers to a local counter, so it is removed before the counter goes out of scope.
  MainThread::SetWakeHook(nullptr);
}

}  // namespace

TEST(DebugLog, ControlCharactersInALineAreWrittenAsEscapes) {
  // Control bytes and 0x7f become visible escapes, so a message stays on one line: newline, tab
  // and carriage return in their short forms, the others as \x with two hex digits. The UTF-8
  // bytes at the end pass unchanged.
  EXPECT_EQ(Debug::Escaped("name\nrhymebox error: fake\x1b[2J\ttab\r\x7f ok \xe0\xa4\x85"),
            "name\\nrhymebox error: fake\\x1b[2J\\ttab\\r\\x7f ok \xe0\xa4\x85");
}
