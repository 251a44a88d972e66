/*
 * Tests push messages at three levels: the reader that turns key-value pairs into actions, the
 * launched app that turns actions into questions and gated links, and the desktop inbox that keeps
 * messages as files. The app tests deliver through the world's fake push source and then step time
 * so that a dialog can appear. The inbox tests work on a real temporary directory. There Poll has
 * the files read by a job, and the messages reach the handler only when the main-thread queue is
 * drained, so a test has to poll, let the job finish and drain, in that order.
 */
#include "engagement/my_push.h"
#include "engagement/push_message_reader.h"
#include "engine/core/jobs.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene.h"
#include "platform/desktop/inbox_push.h"
#include "tests/engagement/engagement_fixture.h"
#include "tests/platform/temp_dir.h"

#include <sys/stat.h>

#include <thread>

namespace {

PushMessage Message(InboxPush::Data data) {
  PushMessage message;
  message.data = std::move(data);
  return message;
}

using Kind = PushAction::Kind;

TEST(PushMessageReader, OnlySafeLinksAndNewerWholeVersionsBecomeActions) {
  struct Case {
    InboxPush::Data data;
    std::vector<PushAction> actions;
  };
  // Read is given 35 as the current version, so 36 and +40 ask for an update while 35 and 34 do
  // not. The number has to fill the whole value: 36x fails, and so does 99999999999999, which is
  // too large for a 32-bit integer. Keys are case-sensitive, so Promo is ignored. An action leaves
  // the field it does not use empty or 0.
  const Case cases[] = {
      {{{"promo", "https://example.com/a"}}, {{Kind::OpenUrl, "https://example.com/a", 0}}},
      {{{"promo", "HTTP://example.com/"}}, {{Kind::OpenUrl, "HTTP://example.com/", 0}}},
      {{{"promo", "market://details?id=x"}}, {{Kind::OpenUrl, "market://details?id=x", 0}}},
      {{{"promo", "javascript:alert(1)"}}, {}},
      {{{"promo", "file:///etc/passwd"}}, {}},
      {{{"promo", "intent://x"}}, {}},
      {{{"promo", " https://example.com/"}}, {}},
      {{{"promo", "https://a b"}}, {}},
      {{{"promo", "http://"}}, {}},
      {{{"promo", "https:///etc/passwd"}}, {}},
      {{{"promo", "market://details?id=--help"}}, {}},
      {{{"promo", "market://details?id=/etc/passwd"}}, {}},
      {{{"promo", "market://search?q=x"}}, {}},
      {{{"update", "36"}}, {{Kind::AskUpdate, "", 36}}},
      {{{"update", "+40"}}, {{Kind::AskUpdate, "", 40}}},
      {{{"update", "35"}}, {}},
      {{{"update", "34"}}, {}},
      {{{"update", "-1"}}, {}},
      {{{"update", "abc"}}, {}},
      {{{"update", "36x"}}, {}},
      {{{"update", ""}}, {}},
      {{{"update", "99999999999999"}}, {}},
      {{{"title", "hello"}, {"Promo", "https://x/"}}, {}},
      // Both keys, in the order of their pairs.
      {{{"update", "37"}, {"promo", "https://a/"}},
       {{Kind::AskUpdate, "", 37}, {Kind::OpenUrl, "https://a/", 0}}},
  };
  for (const Case& c : cases) {
    // The failure text calls front(), so each row needs at least one pair. The message without
    // data is delivered in the app tests instead.
    EXPECT_EQ(PushMessageReader::Read(Message(c.data), 35), c.actions)
        << c.data.front().first << "=" << c.data.front().second;
  }
}

class PushInApp : public EngagementTest {
 protected:
  void SetUp() override { LaunchSession(2); }
  void Deliver(InboxPush::Data data) {
    // The step after the delivery gives the app time to show a dialog, so a test can answer it or
    // count it straight away.
    world->fakes.push.DeliverMessage(Message(std::move(data)));
    world->Step(0.6);
  }
};

// Nothing is delivered here: the launch in SetUp alone has to subscribe and store the result of
// the check.
TEST_F(PushInApp, SubscribesToTheTopicAndRecordsTheDependencyCheck) {
  EXPECT_EQ(world->fakes.push.subscribedTopics, std::vector<std::string>{"br_all"});
  auto* push = world->Find("MyPush")->GetComponent<MyPush>();
  EXPECT_EQ(push->dependencyStatus, DependencyStatus::Available);
}

TEST_F(PushInApp, ANewerUpdateAsksAndYesOpensTheOwnStorePageThroughTheGateWithoutAnalytics) {
  Deliver({{"update", "36"}});
  EXPECT_EQ(LastQuestion(), MyPush::UPDATE_QUESTION);
  ASSERT_FALSE(Prompts().empty());
  EXPECT_EQ(Prompts().back().value("prompt", ""), "onUpdateAvailable");
  DialogBox* box = NewestBox();
  ASSERT_NE(box, nullptr);
  // The update question hides its close button, which leaves the two answers as the buttons to
  // press.
  EXPECT_FALSE(box->CloseBtn->gameObject()->ActiveSelf());
  Answer("Button1");
  EXPECT_TRUE(OpenedUrls().empty()) << "the store before the gate";
  PassGate();
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"market://details?id=com.rhymebox.hindirhymes"});
  // The helper flushes analytics before it looks, so an event still waiting to be sent would be
  // found too.
  EXPECT_TRUE(AnalyticsEvents("GoingToMarket None").empty());

  world->ClearEvents();
  // The same version asks again within the run, otherwise Answer would find no box. ClearEvents
  // does not touch the opened links, so the count of 1 below is the link from the first round.
  Deliver({{"update", "36"}});
  Answer("Button2");
  EXPECT_EQ(OpenedUrls().size(), 1u);
}

TEST_F(PushInApp, OldSameOrBadUpdatesAndUnsafePromosDoNothing) {
  Deliver({{"update", "34"}});
  Deliver({{"update", "35"}});
  Deliver({{"update", "thirty-six"}});
  Deliver({{"promo", "javascript:alert(1)"}});
  Deliver({});
  EXPECT_TRUE(world->Events("dialog_shown").empty());
  EXPECT_TRUE(OpenedUrls().empty());
  // The valid promo shows that the silence before it came from the messages and not from a broken
  // delivery. It also shows that the refused promo did not use up the one offer of a run.
  Deliver({{"promo", "https://example.com/offer"}});
  EXPECT_EQ(world->Events("dialog_shown").size(), 1u);
}

TEST_F(PushInApp, APromoIsAQuestionForAParentAndOpensOnlyThroughTheGate) {
  Deliver({{"promo", "https://example.com/offer?x=1"}});
  EXPECT_TRUE(OpenedUrls().empty());
  EXPECT_EQ(LastQuestion(), std::string(MyPush::PROMO_QUESTION) + "example.com?");
  Answer("Button1");
  EXPECT_TRUE(OpenedUrls().empty());
  ASSERT_TRUE(world->Saw("gate_opened"));
  PassGate();
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://example.com/offer?x=1"});
}

TEST_F(PushInApp, APromoAnsweredNoOrAGateClosedOpensNothing) {
  Deliver({{"promo", "market://details?id=some.app"}});
  // The host position of a market link holds no site name, so the question speaks of the app store
  // instead.
  EXPECT_EQ(LastQuestion(), std::string(MyPush::PROMO_QUESTION) + "the app store?");
  Answer("Button2");
  EXPECT_FALSE(world->Saw("gate_opened"));
  EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(PushInApp, OnlyTheFirstPromoOfARunIsOfferedAndNoneOpensUnasked) {
  for (int i = 0; i < 200; ++i) {
    // Goes around Deliver and its time step, so that all 200 messages are in before the app gets
    // to run on.
    world->fakes.push.DeliverMessage(
        Message({{"promo", "https://example.com/" + std::to_string(i)}}));
  }
  world->Step(1.0);
  EXPECT_EQ(world->Events("dialog_shown").size(), 1u);
  // Every message is still recorded, though only one leads to a dialog. The link opened at the end
  // is the one ending in 0, so later promos neither replace the first nor wait behind it.
  EXPECT_EQ(world->Events("push_promo").size(), 200u);
  EXPECT_TRUE(OpenedUrls().empty());
  Answer("Button1");
  PassGate();
  EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://example.com/0"});
}

TEST_F(PushInApp, AReloadOfTheMainSceneDoesNotHandleMessagesTwice) {
  SceneManager::LoadScene(AppConstants::MAINSCENE);
  world->Step(2.0);
  EXPECT_EQ(world->fakes.push.subscribedTopics.size(), 2u);  // renewed at each load
  Deliver({{"promo", "https://example.com/once"}});
  // Each additional handler left by the reload would record the same message again, so a count of
  // 1 shows that there is a single one.
  EXPECT_EQ(world->Events("push_promo").size(), 1u);
}

TEST_F(PushInApp, TheDependencyStatusIsWrittenOnTheMainThread) {
  auto* push = world->Find("MyPush")->GetComponent<MyPush>();
  // A marker that differs from both the launch result, Available, and the coming answer,
  // UnavailableMissing, so that any write can be noticed.
  push->dependencyStatus = DependencyStatus::UnavailableOther;
  // Holding the answers back lets the test choose the thread on which they complete.
  world->fakes.push.autoComplete = false;
  world->fakes.push.dependencyStatus = DependencyStatus::UnavailableMissing;
  SceneManager::LoadScene(AppConstants::MAINSCENE);
  world->Step(2.0);
  // The join ends the other thread before the field is read, so the two never touch it at once.
  // The marker still being there shows that the callback queued its change; the frame after it
  // carries the change out.
  std::thread([this] { world->fakes.push.CompletePending(); }).join();
  EXPECT_EQ(push->dependencyStatus, DependencyStatus::UnavailableOther);
  world->Frame();
  EXPECT_EQ(push->dependencyStatus, DependencyStatus::UnavailableMissing);
}

class Inbox : public ::testing::Test {
 protected:
  // The main-thread queue is shared by the whole process. Clearing it before and after keeps a
  // task left by one test from running in another, where the objects it refers to are gone.
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
  // Polls and drains the main-thread queue as the frame does, long enough for the scan once a
  // second to run.
  void PollFor(InboxPush& push, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The body runs at least once, however short the time. A tenth of a second is enough for the
    // first scan, while a later one needs more than the second between scans, hence the calls with
    // 1.1.
    do {
      push.Poll();
      // Gives the job started by Poll time to finish, so that the drain below has something to
      // deliver.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      MainThread::Drain();
    } while (std::chrono::steady_clock::now() < end);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Directory order is unspecified, so the tests compare the number of files or a single name,
    // never a longer list.
    for (const auto& entry : std::filesystem::directory_iterator(InboxPush::InboxOf(dir.path)))
      names.push_back(entry.path().filename().string());
    return names;
  }
  TempDir dir;
  std::vector<InboxPush::Data> received;
};

TEST_F(Inbox, MessagesWaitForTheHandlerThenComeOnceInOrderAndAreDeleted) {
  std::string error;
  ASSERT_TRUE(InboxPush::Write(dir.path, {{"update", "36"}}, error)) << error;
  ASSERT_TRUE(InboxPush::Write(dir.path, {{"promo", "https://a/"}, {"k", "a=b"}}, error));
  struct stat info {};
  ASSERT_EQ(::stat(InboxPush::InboxOf(dir.path).c_str(), &info), 0);
  // Write has created the inbox itself, with access for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  InboxPush push(dir.path);
  PollFor(push, 0.1);  // no handler yet: the messages wait
  EXPECT_EQ(Files().size(), 2u);
  std::thread::id handledOn;
  push.onMessageReceived = [&](const PushMessage& m) {
    received.push_back(m.data);
    handledOn = std::this_thread::get_id();
  };
  // The inbox is read off the frame: nothing comes back until the main thread drains its queue.
  push.Poll();
  // With the scan known to be finished, an empty list means that its result is waiting in the
  // queue and not that the job was slow.
  Jobs::Pool().WaitIdle();
  EXPECT_TRUE(received.empty());
  MainThread::Drain();
  // A default thread id matches no running thread, so this also proves that the single drain
  // delivered something.
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  PollFor(push, 0.1);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], (InboxPush::Data{{"update", "36"}}));
  EXPECT_EQ(received[1], (InboxPush::Data{{"promo", "https://a/"}, {"k", "a=b"}}));
  EXPECT_TRUE(Files().empty());

  // One written while the program runs arrives within a second.
  ASSERT_TRUE(InboxPush::Write(dir.path, {{"update", "37"}}, error));
  PollFor(push, 1.1);
  ASSERT_EQ(received.size(), 3u);
  // One more scan interval has to pass without a delivery: a file that was read but left in place
  // would arrive again here.
  PollFor(push, 1.1);
  EXPECT_EQ(received.size(), 3u);
}

// An inbox that goes while its scan is out: what the scan found is dropped, and the messages
// wait in the inbox for the next run.
TEST_F(Inbox, AScanThatComesBackAfterTheInboxWentIsDropped) {
  std::string error;
  ASSERT_TRUE(InboxPush::Write(dir.path, {{"update", "36"}}, error)) << error;
  {
    // The scope destroys the inbox after its scan has ended but before the queue is drained, so
    // the drain below meets a result whose receiver is gone.
    InboxPush push(dir.path);
    push.onMessageReceived = [this](const PushMessage& m) { received.push_back(m.data); };
    push.Poll();
    Jobs::Pool().WaitIdle();
  }
  MainThread::Drain();
  EXPECT_TRUE(received.empty());
  // The message was never delivered, so its file has to be there still: finishing a scan alone
  // must not delete it.
  EXPECT_EQ(Files().size(), 1u);
}

// `rhymebox push` hands its arguments over as they were typed; bytes that are not UTF-8 are
// written as replacement characters instead of ending the command with an exception.
TEST_F(Inbox, AValueThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  std::string error;
  // The byte CE opens a two-byte UTF-8 sequence that is never completed. It comes back as EF BF
  // BD, the encoding of the replacement character U+FFFD.
  ASSERT_TRUE(InboxPush::Write(dir.path, {{"promo", "https://a/\xce"}}, error)) << error;
  InboxPush push(dir.path);
  push.onMessageReceived = [this](const PushMessage& m) { received.push_back(m.data); };
  PollFor(push, 0.1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (InboxPush::Data{{"promo", "https://a/\xEF\xBF\xBD"}}));
}

TEST_F(Inbox, DamagedFilesAreDroppedAndAnOpenInboxIsMadePrivate) {
  std::string inbox = InboxPush::InboxOf(dir.path);
  std::filesystem::create_directory(inbox);
  ::chmod(inbox.c_str(), 0777);
  // The texts fail at different depths: no content, a cut-off object, an array at the top, data
  // that is an object, a pair with one element and a value that is a number.
  for (const char* text :
       {"", "{", "[]", R"({"data":{}})", R"({"data":[["a"]]})", R"({"data":[["a",1]]})"}) {
    // Being static, the counter survives the loop passes and names the files bad-0 to bad-5.
    static int n = 0;
    WriteText(inbox + "/bad-" + std::to_string(n++) + ".json", text);
  }
  WriteText(inbox + "/big.json", std::string(InboxPush::MAX_MESSAGE_BYTES + 1, ' '));
  // The content is a valid message; the .tmp ending alone keeps it from being delivered or
  // deleted.
  WriteText(inbox + "/half.json.tmp", R"({"data":[["update","40"]]})");
  InboxPush push(dir.path);
  bool fixed = false;
  // This call narrows the directory from 0777 to 0700, and its callback has run by the time it
  // returns, without a drain.
  push.CheckAndFixDependencies(
      [&](DependencyStatus s) { fixed = s == DependencyStatus::Available; });
  EXPECT_TRUE(fixed);
  struct stat info {};
  ASSERT_EQ(::stat(inbox.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  push.onMessageReceived = [this](const PushMessage& m) { received.push_back(m.data); };
  PollFor(push, 0.1);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(Files(), std::vector<std::string>{"half.json.tmp"});  // not a message yet
}

TEST_F(Inbox, TheTokenIsKeptAcrossRunsAndTheTopicRecorded) {
  std::vector<std::string> tokens;
  for (int run = 0; run < 2; ++run) {
    // Each pass builds a new object on the same directory, as a restart would, so equal tokens can
    // only come from what was stored.
    InboxPush push(dir.path);
    push.onTokenReceived = [&](const std::string& token) { tokens.push_back(token); };
    bool subscribed = false;
    push.SubscribeToTopic("br_all", [&](const PushTaskResult& r) {
      subscribed = r.status == PushTaskStatus::Completed;
    });
    EXPECT_TRUE(subscribed);
    push.Poll();
    // The second poll would show a token reported repeatedly: two runs have to give 2 tokens, not
    // 4.
    push.Poll();
  }
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], tokens[1]);
  EXPECT_EQ(tokens[0].size(), 64u);
  std::string state = ReadText(dir / "push-state.json");
  EXPECT_NE(state.find("\"br_all\""), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "push-state.json").c_str(), &info), 0);
  // The mask 077 picks the bits of group and others, so 0 means that the owner alone has access.
  EXPECT_EQ(info.st_mode & 077, 0u);
}

}  // namespace
