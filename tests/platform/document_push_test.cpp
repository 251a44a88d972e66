/*
 * Checks a push service that polls a JSON document of messages and hands each message to the app
 * once. It fetches at start and then once per `REFRESH_SECONDS`, and it remembers handed-out ids
 * in the prefs, so a restart repeats nothing. Time and URL come from the test through callbacks,
 * and the fake web answers when it is polled.
 */
#include "platform/document_push.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "platform/fake/fake_prefs.h"
#include "platform/fake/fake_web.h"

namespace {

constexpr const char* URL = "https://cdn.test/messages.json";

// Builds the document for the given ids. For a and b it holds two messages joined by a comma, each
// with one data pair: the key promo and a link ending in the id.
std::string Messages(const std::vector<std::string>& ids) {
  std::string list;
  for (const std::string& id : ids) {
    if (!list.empty()) list += ",";
    list += R"({"id": ")" + id + R"(", "data": [["promo", "https://a.test/)" + id + R"("]]})";
  }
  return R"({"messages": [)" + list + "]}";
}

class DocumentPushTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  // One frame at `seconds`: the service, then the transfers, then the service again.
  void FrameAt(double seconds) {
    now = seconds;
    // The first poll starts a fetch if one is due, the web then completes it, and the second poll
    // picks up the result. With a single poll the answer would wait for the next frame.
    push.Poll();
    web.Poll();
    push.Poll();
  }
  size_t Fetches() const { return web.Requested().size(); }
  void Listen() {
    push.onMessageReceived = [this](const PushMessage& message) {
      received.push_back(message.data.at(0).second);
    };
  }

  FakeWeb web;
  FakePrefs prefs;
  double now = 0.0;
  std::string url = URL;
  // Declared after the members it refers to, so it is built after them and destroyed before them.
  DocumentPush push{web, prefs, [this] { return url; }, [this] { return now; }};
  std::vector<std::string> received;
};

TEST_F(DocumentPushTest, FetchedAtStartAndEveryRoundEachMessageHandedOnce) {
  web.Respond(URL, Messages({"a"}));
  FrameAt(0.0);
  EXPECT_EQ(Fetches(), 1u);
  EXPECT_TRUE(received.empty());
  Listen();  // the app sets its handler after the document arrived: it still gets it
  FrameAt(1.0);
  EXPECT_EQ(received, (std::vector<std::string>{"https://a.test/a"}));

  FrameAt(DocumentPush::REFRESH_SECONDS - 1.0);
  EXPECT_EQ(Fetches(), 1u) << "fetched again before the round was up";
  web.Respond(URL, Messages({"a", "b"}));
  FrameAt(DocumentPush::REFRESH_SECONDS);
  EXPECT_EQ(Fetches(), 2u);
  EXPECT_EQ(received, (std::vector<std::string>{"https://a.test/a", "https://a.test/b"}));

  // A restart with the same prefs: nothing is handed out twice.
  DocumentPush again(
      web, prefs, [this] { return url; }, [this] { return now; });
  std::vector<std::string> later;
  again.onMessageReceived = [&](const PushMessage& m) { later.push_back(m.data.at(0).second); };
  // The clock hasn't moved, but a new instance fetches at its start, so the same document with a
  // and b arrives again. The ids stored in the prefs are what keeps `later` empty.
  again.Poll();
  web.Poll();
  again.Poll();
  EXPECT_TRUE(later.empty());
}

TEST_F(DocumentPushTest, AFailedFetchWaitsForTheNextRoundAndNoHostFetchesNothing) {
  Listen();
  web.Fail(URL, "offline");
  FrameAt(0.0);
  FrameAt(60.0);
  EXPECT_EQ(Fetches(), 1u) << "a failure was retried at once";
  // The wait counts from the failed attempt at 0, so 60 seconds later exactly 60 are gone from the
  // round.
  EXPECT_NEAR(push.SecondsToNextFetch(), DocumentPush::REFRESH_SECONDS - 60.0, 1e-9);
  web.Respond(URL, Messages({"a"}));
  FrameAt(DocumentPush::REFRESH_SECONDS);
  EXPECT_EQ(received.size(), 1u);

  url.clear();
  // A fetch is long overdue here, so the count staying at 2 is down to the empty URL alone.
  FrameAt(3 * DocumentPush::REFRESH_SECONDS);
  EXPECT_EQ(Fetches(), 2u);
}

}  // namespace
