/*
 * Checks the code that hands things out of the app, without launching it: mail links are built and
 * percent-encoded, the desktop opener translates or refuses URLs and starts its program, the store
 * page review reports result codes, and push arguments are split into pairs. Most tests run a
 * table of strings through a function and compare the result, with an empty translation standing
 * for a refusal. Tests that let the opener start a process point it at a path of their own, so no
 * browser or mail program comes up. Review answers travel through the main-thread queue, which has
 * to be drained before they are read.
 */
#include "engagement/mail_link.h"
#include "engine/core/main_thread.h"
#include "engine/run/push_script_command.h"
#include "platform/desktop/store_page_review.h"
#include "platform/desktop/xdg_url_opener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// What `run` writes to stderr.
std::string CapturedStderr(const std::function<void()>& run) {
  // Text still buffered for stderr goes to the real stream first, or it would end up in the
  // capture.
  std::fflush(stderr);
  // mkstemp replaces the X characters in place, so this has to be a writable array; afterwards it
  // holds the name of the created file.
  char path[] = "/tmp/rhymebox-stderr-XXXXXX";
  int capture = ::mkstemp(path);
  // dup2 closes the descriptor it replaces, so this copy is the one way back to the real stderr.
  int saved = ::dup(STDERR_FILENO);
  ::dup2(capture, STDERR_FILENO);
  run();
  // Flushed while descriptor 2 still points at the file; after the restore the rest of the text
  // would go to the real stderr and be missing from the result.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(capture);
  // Opening the file again by name starts reading at offset 0, and has to happen before the unlink
  // removes that name.
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  ::unlink(path);
  return text;
}

TEST(MailLink, SubjectAndBodyStayTextWhateverTheyHold) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  // Line breaks of all three kinds come out as %0D%0A, and other escaped text is taken byte by
  // byte: the four Devanagari characters are three bytes each and give twelve escapes. The NUL
  // case passes its length, 3 + 1 + 2 = 6, because a string made from the bare literal would end
  // at the NUL.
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
  // The recipient keeps its + and @, while subject and body are encoded, so the one bare & left in
  // the link is the separator between the two fields.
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
  // Field names are compared without regard to case and after decoding: %61 is the letter a, so
  // %61ttach counts as attach. The word is refused as a name only, which is why body=attach
  // passes. A raw space, tab or non-ASCII byte means that the link was not encoded, and it is
  // refused as well.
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
      {"market://details?id=com.x", true},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!opener.Translate(c.url).empty(), c.opened) << c.url;
  }
  EXPECT_EQ(opener.Translate("market://details?id=com.x"), "https://store.example/app?id=com.x");
}

TEST(XdgUrlOpener, OnlyWebLinksWithAHostAndStoreIdsThatArePackageNamesAreHandedOver) {
  XdgUrlOpener opener("https://store.example/app?id=");
  // An accepted web link comes back unchanged, down to the case of its scheme. Refused are an
  // empty host, also one hidden before a path or a port, a host that starts with a dash and a port
  // with a letter, such as 80x. Of a market link only the id is used, so com.x_y.z&referrer=a
  // loses its referrer.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://example.com/a", "https://example.com/a"},
      {"HTTP://example.com:8080/x?y=1#z", "HTTP://example.com:8080/x?y=1#z"},
      {"https://[::1]:8443/", "https://[::1]:8443/"},
      {"https://user@example.com/", "https://user@example.com/"},
      {"https://a b", ""},
      {"https://example.com/a b", ""},
      {"http://", ""},
      {"http:///etc/passwd", ""},
      {"https://:80/", ""},
      {"https://-rf/", ""},
      {"https://example.com:80x/", ""},
      {"market://details?id=com.x_y.z&referrer=a", "https://store.example/app?id=com.x_y.z"},
      {"market://details?id=--help", ""},
      {"market://details?id=/etc/passwd", ""},
      {"market://details?id=", ""},
      {"market://details?id=a b", ""},
  };
  for (const auto& [url, target] : cases) EXPECT_EQ(opener.Translate(url), target) << url;
  // With no store page set, an id alone is never handed over (it would be a file or option).
  XdgUrlOpener noStore("");
  EXPECT_EQ(noStore.Translate("market://details?id=com.x"), "");
  EXPECT_EQ(noStore.Translate("market://details?id=--help"), "");
}

// With dryRun set, Open still applies its URL checks, so the web link gives true although the
// program does not exist, and the file link gives false. Without it the same web link fails,
// because now the program has to start.
TEST(XdgUrlOpener, ADryRunChecksButStartsNothing) {
  XdgUrlOpener opener("https://store.example/?id=");
  opener.program = "/nonexistent/opener";
  opener.dryRun = true;
  EXPECT_TRUE(opener.Open("https://example.com/"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  opener.dryRun = false;
  EXPECT_FALSE(opener.Open("https://example.com/"));  // the program cannot be started
}

// A program that lists what its shell holds open, as the opener would be started.
struct FdRecorder {
  FdRecorder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rhymebox-fds-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    script = dir + "/opener";
    out = dir + "/fds";
    // The script lists its own descriptors into a .part file and renames it when done, since Wait
    // looks only for the file's existence and could otherwise read half a list. The temporary
    // stream closes at the end of this statement; Linux refuses to execute a file that is still
    // open for writing.
    std::ofstream(script) << "#!/bin/sh\nls -l /proc/$$/fd > " << out << ".part 2>&1; mv " << out
                          << ".part " << out << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  ~FdRecorder() { std::filesystem::remove_all(dir); }
  // What the opener saw, once it has written it.
  std::string Wait() const {
    // Waits up to 500 times 10 ms, 5 seconds. On a timeout the file cannot be opened and the
    // result is an empty string.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir, script, out;
};

TEST(XdgUrlOpener, TheOpenerInheritsNothingButStandardInputOutputAndError) {
  FdRecorder recorder;
  // Descriptors of this program that a careless spawn would hand on: a file and a socket.
  std::string secret = recorder.dir + "/secret-file";
  // Neither this file nor the sockets are marked close-on-exec, so a plain fork and exec would
  // pass them on. They have to stay open until the script has made its list.
  int file = ::open(secret.c_str(), O_WRONLY | O_CREAT, 0600);
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  XdgUrlOpener opener("https://store.example/?id=");
  opener.program = recorder.script;
  ASSERT_TRUE(opener.Open("https://example.com/"));
  std::string seen = recorder.Wait();
  ::close(file);
  ::close(sockets[0]);
  ::close(sockets[1]);
  // Asserted first because an empty or failed listing would also lack the two names below, and
  // those checks would then prove nothing.
  ASSERT_NE(seen.find(" 0 -> "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("secret-file"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("socket:"), std::string::npos) << seen;
}

TEST(XdgUrlOpener, AMailThatCannotBeHandedOverLogsNoneOfItsText) {
  XdgUrlOpener opener("");
  opener.program = "/nonexistent/opener";
  std::string log = CapturedStderr([&opener] {
    opener.Open(MailLink::Build("help@example.com", "About my child", "Private words"));
  });
  EXPECT_NE(log.find("cannot start /nonexistent/opener for mailto: ("), std::string::npos) << log;
  // Letters pass the encoder unchanged, so these words would be found even if the log held the
  // link in its encoded form.
  EXPECT_EQ(log.find("Private"), std::string::npos) << log;
  EXPECT_EQ(log.find("child"), std::string::npos) << log;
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
  // Captures by reference, so changing accept or info between calls changes the case. The drain
  // makes sure that the answer read back belongs to this launch.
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
  // accept is still false here, so this code rather than ErrorLaunchingFlow shows that the missing
  // info decides before the page is tried.
  EXPECT_EQ(launch(), ReviewErrorCode::NoActiveReviewInfo);

  // Without a package name the request itself already fails, even though this opener would take
  // any page.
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
