/*
 * Checks what the shell does with analytics events and outside links, first against the fake
 * services of a TestWorld, then with the desktop services on real threads, temporary files and a
 * child process. The shell tests set up preferences, remote config or fake status before Launch,
 * act through the static instances, and then read what the fakes recorded. Event counts go through
 * Flushed, because sending does not finish within the call. The event log grows for as long as a
 * world lives, so a count includes the one event that launching sends.
 */
#include "engagement/analytics_script.h"
#include "engine/ui/button.h"
#include "foundation/songs_constants.h"
#include "platform/desktop/jsonl_analytics.h"
#include "platform/desktop/xdg_url_opener.h"
#include "promotion/market_url_helper.h"
#include "tests/shell/shell_fixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

// Flushes before reading, or events still on their way would be missing from the count. Reading
// does not empty the log: the result holds everything since the world was made, so callers compare
// sizes before and after.
std::vector<LoggedEvent> Flushed(TestWorld& world) {
  AnalyticsScript::Instance->Flush();
  return world.fakes.analytics.Events();
}

TEST_F(ShellTest, FirstRunSendsOneTestingEventAndSwitchesCollectionOn) {
  world->Launch();
  auto events = Flushed(*world);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (LoggedEvent{"SentEvent", "Testing", "Zumbeli"}));
  EXPECT_TRUE(world->fakes.analytics.CollectionEnabled());
  EXPECT_EQ(AnalyticsScript::Instance->dependencyStatus(), DependencyStatus::Available);
}

TEST_F(ShellTest, MissingPrerequisitesAreRepairedAndCollectionFollowsTheOutcome) {
  for (DependencyStatus after :
       {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    // The old world has to go first. Assigning alone would build the new one while the old still
    // lives and then tear the old one down last, with both using static instances such as
    // AnalyticsScript::Instance.
    world.reset();
    world = std::make_unique<TestWorld>();
    // Both statuses must be in place before Launch, which checks and repairs. The first is what
    // the check finds, the second what the repair leaves behind. With UnavailableMissing the
    // repair still counts as one attempt, but collection stays off.
    world->fakes.analytics.SetDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
    world->fakes.analytics.SetStatusAfterFix(after);
    world->Launch();
    world->Step(0.2);
    EXPECT_EQ(world->fakes.analytics.FixCount(), 1);
    EXPECT_EQ(AnalyticsScript::Instance->dependencyStatus(), after);
    EXPECT_EQ(world->fakes.analytics.CollectionEnabled(), after == DependencyStatus::Available);
    EXPECT_EQ(Flushed(*world).size(), 1u);  // sent all the same
  }
}

TEST_F(ShellTest, AnEuUserSendsNothingToTheService) {
  // Set before Launch, since launching is what carries the remote value into Constants::EU_USER.
  world->fakes.remoteConfig.Set("eu_user", true);
  world->Launch();
  ASSERT_TRUE(SongsActivity::Constants::EU_USER);
  AnalyticsScript::Instance->SendEvent("video_start", "Playing", "x").wait();
  EXPECT_TRUE(Flushed(*world).empty());
  // The trace records attempts, not deliveries: the launch event and the one above both appear in
  // it, though the service received neither.
  auto traced = world->Events("analytics_event");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_FALSE(traced[1]["sent"].get<bool>());
}

TEST_F(ShellTest, ManyEventsFromThePoolAllArriveAndARefusingServiceIsSurvived) {
  world->Launch();
  // The results are dropped on purpose, so only the flush below waits for these events. Together
  // with the launch event they make 200 + 1 = 201.
  for (int i = 0; i < 200; ++i) AnalyticsScript::Instance->SendEvent("e", "n", std::to_string(i));
  auto events = Flushed(*world);
  ASSERT_EQ(events.size(), 201u);
  // The values are "0" to "199" plus the "Zumbeli" of the launch event. 201 distinct values among
  // 201 events prove that none was lost and replaced by a duplicate of another.
  std::set<std::string> values;
  for (const auto& e : events) values.insert(e.parameterValue);
  EXPECT_EQ(values.size(), 201u);
  // A refused event must neither throw out of the wait nor reach the log, so the count stays at
  // 201.
  world->fakes.analytics.SetRefuseEvents(true);
  AnalyticsScript::Instance->SendEvent("e", "n", "refused").wait();
  EXPECT_EQ(Flushed(*world).size(), 201u);
}

// ---- store links ----

TEST_F(ShellTest, StoreLinksOpenTheMarketPageAndCountAllKindsButNone) {
  world->Launch();
  Flushed(*world);
  struct Case {
    PromotionType type;
    const char* eventName;
  };
  // A null event name marks the kind that is not counted. Its link must still open, so the URL
  // check runs for all four cases and only the event check differs.
  const Case cases[] = {{PromotionType::Promo, "GoingToMarket Promo"},
                        {PromotionType::MoreApps, "GoingToMarket MoreApps"},
                        {PromotionType::RoundPromo, "GoingToMarket RoundPromo"},
                        {PromotionType::None, nullptr}};
  for (const Case& c : cases) {
    size_t before = Flushed(*world).size();
    world->fakes.urlOpener.openedUrls.clear();
    MarketURLHelper::Instance->OpenMarketUrl("com.example.abc", c.type);
    EXPECT_EQ(world->fakes.urlOpener.openedUrls,
              std::vector<std::string>{"market://details?id=com.example.abc"});
    auto events = Flushed(*world);
    if (!c.eventName) {
      EXPECT_EQ(events.size(), before);
    } else {
      ASSERT_EQ(events.size(), before + 1);
      EXPECT_EQ(events.back(), (LoggedEvent{c.eventName, "Google", "com.example.abc"}));
    }
  }
}

TEST_F(ShellTest, LinkButtonsClickThenOpenThroughTheGate) {
  world->Launch();
  GameObject* holder = world->engine().AddToActiveScene(GameObject::Create("Links"));
  GameObject* web = holder->CreateChild("Web");
  auto* webButton = web->AddComponent<Button>();
  web->AddComponent<GoToURL>()->url = "https://rhymebox.example/privacy.html";
  GameObject* store = holder->CreateChild("Store");
  auto* storeButton = store->AddComponent<Button>();
  auto* market = store->AddComponent<GoToMarketUrl>();
  market->url = "com.example.numbers";
  market->type = PromotionType::Promo;
  // Drops the sounds of the launch, so that the list compared at the end starts with the first
  // press.
  world->ClearEvents();
  webButton->Press();
  EXPECT_TRUE(world->fakes.urlOpener.openedUrls.empty()) << "a link opens only after the gate";
  ASSERT_TRUE(world->PassGate());
  storeButton->Press();
  ASSERT_TRUE(world->PassGate());
  EXPECT_EQ(world->fakes.urlOpener.openedUrls,
            (std::vector<std::string>{"https://rhymebox.example/privacy.html",
                                      "market://details?id=com.example.numbers"}));
  // Each: the button's click, the hold button's click, the gate's closing sound.
  const std::vector<std::string> one = {"sound.click", "sound.click", "sound.plop"};
  std::vector<std::string> both = one;
  both.insert(both.end(), one.begin(), one.end());
  EXPECT_EQ(Sounds(), both);
  // One event comes from the launch and one from the store link of type Promo. The web link adds
  // none.
  ASSERT_EQ(Flushed(*world).size(), 2u);
}

// ---- desktop services ----

std::filesystem::path TempDir(const std::string& name) {
  // The process id keeps test programs that run at the same time out of each other's folders. Ids
  // are reused, so a folder left by an earlier run is removed first.
  auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(DesktopAnalyticsTest, EventsFromManyThreadsAreWholeLinesOfJson) {
  auto dir = TempDir("rhymebox-analytics");
  {
    // The enclosing block ends the life of the service before the file is read, so nothing can
    // still be held back in a buffer.
    JsonlAnalytics analytics(dir.string());
    EXPECT_EQ(analytics.CheckDependencies(), DependencyStatus::Available);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&analytics, t] {
        for (int i = 0; i < 250; ++i) {
          // The line break, the quotes and a byte that is not valid UTF-8 all have to be escaped
          // or replaced. A raw line break would split one event over two lines, and neither half
          // would parse. Lengths from 100 to 349 letters, with a different letter per thread, make
          // interleaved writes show.
          analytics.LogEvent("Feedback", "Mail",
                             std::string(100 + i, 'a' + t) + "\n\"quoted\" \xff");
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    // With exceptions switched off a bad line comes back as a discarded value, so the test can
    // print the line it failed on.
    auto event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << line;
    EXPECT_EQ(event["name"], "Feedback");
    EXPECT_EQ(event["parameter"], "Mail");
    EXPECT_TRUE(event.contains("time") && event.contains("value"));
    ++lines;
  }
  // 8 threads times 250 events.
  EXPECT_EQ(lines, 2000);
  std::filesystem::remove_all(dir);
}

TEST(DesktopUrlOpenerTest, OnlyWebStoreAndMailLinksAreOpened) {
  XdgUrlOpener opener("https://play.google.com/store/apps/details?id=");
  struct Case {
    const char* url;
    const char* opened;
  };
  // An empty result means the link is refused. The scheme is matched without regard to case, but
  // the link is passed on as written. Of the market links only the details form is translated, by
  // putting its id behind the store prefix given above. "--help" has no scheme and would be read
  // as an option by the program that is started.
  const Case cases[] = {
      {"https://rhymebox.example/privacy.html", "https://rhymebox.example/privacy.html"},
      {"HTTP://example.org/a", "HTTP://example.org/a"},
      {"HTTP://example.org/a b", ""},  // white space would reach the opener
      {"mailto:support@rhymebox.example?subject=Hi", "mailto:support@rhymebox.example?subject=Hi"},
      {"market://details?id=com.example.abc",
       "https://play.google.com/store/apps/details?id=com.example.abc"},
      {"market://search?q=x", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"--help", ""},
      {"/usr/bin/xterm", ""},
      {"https://example.org/\nsecond", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(opener.Translate(c.url), c.opened) << c.url;
}

TEST(DesktopUrlOpenerTest, TheOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
  auto dir = TempDir("rhymebox-opener");
  auto script = dir / "record";
  auto out = dir / "args";
  {
    // The block closes the stream, so the script is complete on disk before it is run.
    std::ofstream s(script);
    // Writes each argument on a line of its own, so a link that was split into several arguments
    // would show up as several lines.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string() << "'; done\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  TestWorld world;  // the trace needs an engine clock
  XdgUrlOpener opener("https://store.example/details?id=");
  opener.program = script.string();
  // If a shell saw this text, it would run touch and create the file "pwned". ${IFS} stands in for
  // the space, because a link with real white space is refused before any program starts.
  opener.OpenURL("https://example.org/?q=$(touch${IFS}" + (dir / "pwned").string() + ");x");
  opener.OpenURL("ftp://example.org/");
  // OpenURL does not wait for the program, so the test polls for its output, for at most 200 times
  // 10 ms, or about two seconds. The file exists from the moment it is opened for the first line,
  // hence the further 50 ms for the rest.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::string line;
  std::vector<std::string> args;
  while (std::getline(in, line)) args.push_back(line);
  EXPECT_EQ(args, std::vector<std::string>{"https://example.org/?q=$(touch${IFS}" +
                                           (dir / "pwned").string() + ");x"});
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  // The ftp link is the refused one. It leaves a trace but never reaches the script, as the single
  // recorded argument shows.
  EXPECT_EQ(world.Events("url_opened").size(), 1u);
  EXPECT_EQ(world.Events("url_refused").size(), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace
