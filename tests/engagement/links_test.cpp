#include "engagement/mail_link.h"
#include "engine/core/main_thread.h"
#include "engine/run/push_script_command.h"
#include "platform/desktop/store_page_review.h"
#include "platform/desktop/xdg_url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MailLink, SubjectAndBodyStayTextWhateverTheyHold) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  const Case cases[] = {
      {"plain-text_1.0~", "plain-text_1.0~"},
      {"a b", "a%20b"},
      {"x&cc=evil@example.com", "x%26cc%3Devil%40example.com"},
      {"?#%+=;/", "%3F%23%25%2B%3D%3B%2F"},
      {"one\ntwo\r\nthree\rfour", "one%0D%0Atwo%0D%0Athree%0D%0Afour"},
      {"नानी", "%E0%A4%A8%E0%A4%BE%E0%A4%A8%E0%A5%80"},
      {std::string("nul\0in", 6), "nul%00in"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MailLink::Encode(c.text), c.encoded) << c.text;
  EXPECT_EQ(MailLink::Build("help+kids@example.com", "Hi?", "a&b"),
            "mailto:help+kids@example.com?subject=Hi%3F&body=a%26b");
  // An address cannot open a query or a header field of its own.
  EXPECT_EQ(MailLink::Prefix("x@y.z?cc=a@b", "s"), "mailto:x@y.z%3Fcc%3Da@b?subject=s&body=");
}

TEST(XdgUrlOpener, MailLinksAreHandedOverOnlyWhenEncodedAndWithoutAttachments) {
  XdgUrlOpener opener("https://store.example/app?id=");
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {MailLink::Build("a@b.c", "s", "line one\nline two & more"), true},
      {"mailto:a@b.c", true},
      {"mailto:a@b.c?subject=x&attach=/home/u/.ssh/id_rsa", false},
      {"mailto:a@b.c?ATTACHMENT=/etc/passwd", false},
      {"mailto:a@b.c?body=x&%61ttach=/etc/passwd", false},
      {"mailto:a@b.c?subject=two words", false},
      {"mailto:a@b.c?body=tab\there", false},
      {"mailto:a@b.c?body=M\xC3\xA1s", false},
      {"mailto:a@b.c?body=attach", true},
      {"https://example.com/a b", true},  // only mail links carry typed text
      {"market://details?id=com.x", true},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!opener.Translate(c.url).empty(), c.opened) << c.url;
  }
  EXPECT_EQ(opener.Translate("market://details?id=com.x"), "https://store.example/app?id=com.x");
}

TEST(XdgUrlOpener, ADryRunChecksButStartsNothing) {
  XdgUrlOpener opener("https://store.example/?id=");
  opener.program = "/nonexistent/opener";
  opener.dryRun = true;
  EXPECT_TRUE(opener.Open("https://example.com/"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  opener.dryRun = false;
  EXPECT_FALSE(opener.Open("https://example.com/"));  // the program cannot be started
}

TEST(StorePageReview, ReportsALaunchOnlyWhenTheStorePageWasHandedOver) {
  std::vector<std::string> pages;
  bool accept = true;
  StorePageReview review(
      [&](const std::string& url) {
        pages.push_back(url);
        return accept;
      },
      "com.rhymebox.hindirhymes");
  std::vector<ReviewErrorCode> answers;
  std::shared_ptr<ReviewInfo> info;
  review.RequestReviewFlow([&](ReviewErrorCode error, std::shared_ptr<ReviewInfo> given) {
    answers.push_back(error);
    info = given;
  });
  EXPECT_TRUE(answers.empty());  // answers come on the main thread, later
  MainThread::Drain();
  ASSERT_EQ(answers, std::vector<ReviewErrorCode>{ReviewErrorCode::NoError});
  ASSERT_TRUE(info);
  auto launch = [&] {
    review.LaunchReviewFlow(info, [&](ReviewErrorCode error) { answers.push_back(error); });
    MainThread::Drain();
    return answers.back();
  };
  EXPECT_EQ(launch(), ReviewErrorCode::NoError);
  EXPECT_EQ(pages, std::vector<std::string>{"market://details?id=com.rhymebox.hindirhymes"});
  accept = false;
  EXPECT_EQ(launch(), ReviewErrorCode::ErrorLaunchingFlow);
  info = nullptr;
  EXPECT_EQ(launch(), ReviewErrorCode::NoActiveReviewInfo);

  StorePageReview nameless([](const std::string&) { return true; }, "");
  nameless.RequestReviewFlow([&](ReviewErrorCode error, std::shared_ptr<ReviewInfo> given) {
    answers.push_back(error);
    info = given;
  });
  MainThread::Drain();
  EXPECT_EQ(answers.back(), ReviewErrorCode::ErrorRequestingFlow);
  EXPECT_FALSE(info);
}

TEST(PushArguments, SplitAtTheFirstEqualsSignAndNeedAKey) {
  PushData data;
  EXPECT_EQ(ParsePushArguments({"update=36", "promo=https://x/?a=b", "empty="}, data), "");
  EXPECT_EQ(data, (PushData{{"update", "36"}, {"promo", "https://x/?a=b"}, {"empty", ""}}));
  EXPECT_NE(ParsePushArguments({"update"}, data), "");
  EXPECT_NE(ParsePushArguments({"=36"}, data), "");
}

}  // namespace
