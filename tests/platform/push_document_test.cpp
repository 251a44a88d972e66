/*
 * Checks that messages in a JSON document which may be read many times are each handed out once.
 * The ids already seen live in prefs, so the fixture builds a new reader over the same fake prefs
 * for every read, and only what was saved can carry over. The ids must be saved before the handler
 * runs; the handler checks this and collects the data for the tests to compare.
 */
#include "platform/push_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/fake/fake_prefs.h"

namespace {

using Data = std::vector<std::pair<std::string, std::string>>;

// Data is written as a list of two-element arrays, such as [["update","36"]], and not as an
// object, so the order of the pairs is kept.
std::string Document(const std::vector<std::pair<std::string, Data>>& messages) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, data] : messages) {
    nlohmann::json pairs = nlohmann::json::array();
    for (const auto& [key, value] : data) pairs.push_back({key, value});
    list.push_back({{"id", id}, {"data", pairs}});
  }
  return nlohmann::json{{"messages", list}}.dump();
}

class PushDocumentTest : public ::testing::Test {
 protected:
  size_t Read(const std::string& text) {
    PushDocument reader(prefs);  // a new reader each time, as after a restart
    return reader.HandNew(text, [this](const PushMessage& message) {
      EXPECT_GT(prefs.saveCount, savesBefore) << "handed out before the ids were saved";
      EXPECT_EQ(message.from, "messages");
      received.push_back(message.data);
    });
  }
  FakePrefs prefs;
  // The save count must be above this when a message arrives. A test raises it to the current
  // count before a further read, so that an earlier save cannot satisfy the check.
  int savesBefore = 0;
  std::vector<Data> received;
};

TEST_F(PushDocumentTest, EachMessageIsHandedOutOnceInOrderAcrossRestarts) {
  const std::string first =
      Document({{"a", {{"update", "36"}}}, {"b", {{"promo", "https://a/"}, {"k", "a=b"}}}});
  EXPECT_EQ(Read(first), 2u);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], (Data{{"update", "36"}}));
  EXPECT_EQ(received[1], (Data{{"promo", "https://a/"}, {"k", "a=b"}}));

  savesBefore = prefs.saveCount;
  EXPECT_EQ(Read(first), 0u);
  EXPECT_EQ(prefs.saveCount, savesBefore) << "nothing new, nothing to save";
  // A message added to the document, and one taken off it: only the new one comes.
  EXPECT_EQ(Read(Document({{"b", {{"promo", "https://a/"}}}, {"c", {{"update", "37"}}}})), 1u);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2], (Data{{"update", "37"}}));
  EXPECT_EQ(Read(first), 0u) << "an id seen before stays seen";
}

TEST_F(PushDocumentTest, DamagedDocumentsAreIgnoredAndDamagedMessagesSkipped) {
  ASSERT_EQ(Read(Document({{"a", {{"update", "36"}}}})), 1u);
  // Every damaged document must leave this text as it was. If one cleared the ids, the next good
  // document would be handed out again.
  const std::string stored = prefs.GetString(PushDocument::PREFS_KEY);
  for (const char* text :
       {"", "{", "[]", R"({"messages":{}})", R"({"data":[]})", "<html>Not Found</html>"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Read(text), 0u);
    EXPECT_EQ(prefs.GetString(PushDocument::PREFS_KEY), stored);
  }
  EXPECT_EQ(Read(std::string(PushDocument::MAX_DOCUMENT_BYTES + 1, ' ')), 0u);

  const std::string longId(PushDocument::MAX_ID_BYTES + 1, 'x');
  // Of these ten entries only the first "d" and "e" are valid. The others fail on a wrong type, a
  // missing, empty or overlong id, missing data or a value that is not a string, and the second
  // "d" repeats an id within the document. Empty data is allowed, so "e" arrives with no pairs.
  const std::string mixed = R"({"messages":[
      "text", {"data":[["k","no id"]]}, {"id":7,"data":[]}, {"id":"","data":[]},
      {"id":")" + longId + R"(","data":[]}, {"id":"b"}, {"id":"c","data":[["k",1]]},
      {"id":"d","data":[["k","d"]]}, {"id":"d","data":[["k","again"]]}, {"id":"e","data":[]}]})";
  received.clear();
  EXPECT_EQ(Read(mixed), 2u);
  EXPECT_EQ(received, (std::vector<Data>{{{"k", "d"}}, {}}));
  // A message mended later still comes, once.
  EXPECT_EQ(Read(Document({{"c", {{"k", "c"}}}})), 1u);
}

TEST_F(PushDocumentTest, TheSeenIdsStayBoundedAndNeverLoseTheCurrentDocument) {
  std::vector<std::pair<std::string, Data>> standing;
  for (int i = 0; i < 20; ++i) standing.push_back({"standing-" + std::to_string(i), {}});
  for (int round = 0; round < 40; ++round) {
    auto messages = standing;
    for (int i = 0; i < 50; ++i) {
      messages.push_back({"r" + std::to_string(round) + "-" + std::to_string(i), {}});
    }
    // The first round brings 20 standing and 50 new messages, later ones only the 50. The standing
    // ids were seen first, so dropping ids purely by age would lose them and the count would rise
    // above 50.
    EXPECT_EQ(Read(Document(messages)), round == 0 ? 70u : 50u) << round;
  }
  nlohmann::json seen = nlohmann::json::parse(prefs.GetString(PushDocument::PREFS_KEY));
  // The rounds used 20 + 40 * 50 = 2020 different ids, and the stored list has been cut to its
  // limit.
  EXPECT_EQ(seen.size(), PushDocument::MAX_SEEN_IDS);

  // A document longer than the cap: the messages past it are not read.
  std::vector<std::pair<std::string, Data>> many;
  for (size_t i = 0; i < PushDocument::MAX_MESSAGES + 5; ++i) {
    many.push_back({"many-" + std::to_string(i), {}});
  }
  EXPECT_EQ(Read(Document(many)), PushDocument::MAX_MESSAGES);
}

// Handing a message out without its id on record would let it come again after a restart, so a
// failed save holds everything back.
TEST_F(PushDocumentTest, WhenTheIdsCannotBeSavedNothingIsHandedOut) {
  prefs.failSave = true;
  EXPECT_EQ(Read(Document({{"a", {{"update", "36"}}}})), 0u);
  EXPECT_TRUE(received.empty());
}

}  // namespace
