/*
 * Checks the WebVTT reader that turns subtitle text into timed lyrics, each cue with a main line
 * and an optional Latin one. Parse fills a Lyrics object or returns false with a reason, Load does
 * the same from a file, and Find maps a playback time to a cue index. The cases cover tolerant
 * reading of untidy but usable files, refusal of unusable ones, and the limits on file size, cue
 * count and line length.
 */
#include "playback/web_vtt.h"

#include "tests/platform/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebVttTest, ReadsCuesWithIdentifiersSettingsMarkupAndASecondLatinLine) {
  const std::string file =
      "\xEF\xBB\xBFWEBVTT - lyrics\r\nKind: captions\r\n\r\n"
      "NOTE the first verse\r\nspans two lines\r\n\r\n"
      "STYLE\r\n::cue { color: yellow }\r\n\r\n"
      "1\r\n00:01.000 --> 00:04.500 align:center line:90%\r\n"
      "<v Singer>मछली  जल की <i>रानी</i> है</v>\r\nMachli jal ki rani hai\r\nextra line\r\n\r\n"
      "01:00:04.500-->01:00:08.000\n\tTom &amp; Jerry &lt;3&gt;&nbsp;&lrm;\n\n"
      "00:08.000 --> 00:09.000\n";
  Lyrics lyrics;
  std::string error;
  ASSERT_TRUE(WebVtt::Parse(file, lyrics, error)) << error;
  // The NOTE and STYLE blocks give no cue, and neither does the last timing, which has no text
  // under it.
  ASSERT_EQ(lyrics.cues.size(), 2u);
  EXPECT_EQ(lyrics.cues[0].startMs, 1000);
  EXPECT_EQ(lyrics.cues[0].endMs, 4500);
  // Tags are removed and the double space shrinks to one. The second line of the cue becomes the
  // Latin text, and a third is dropped.
  EXPECT_EQ(lyrics.cues[0].line, "मछली जल की रानी है");
  EXPECT_EQ(lyrics.cues[0].latin, "Machli jal ki rani hai");
  // The hours count: 3600000 + 4500 = 3604500.
  EXPECT_EQ(lyrics.cues[1].startMs, 3604500);
  EXPECT_EQ(lyrics.cues[1].endMs, 3608000);
  // Entities have to be decoded after the tags are stripped, or "<3>" would be taken for a tag and
  // lost.
  EXPECT_EQ(lyrics.cues[1].line, "Tom & Jerry <3>");
  EXPECT_EQ(lyrics.cues[1].latin, "");
}

TEST(WebVttTest, FindsTheCueShowingAtATimeAndNoneBetweenCues) {
  Lyrics lyrics;
  std::string error;
  ASSERT_TRUE(
      WebVtt::Parse("WEBVTT\n\n"
                    "00:05.000 --> 00:07.000\nc\n\n"
                    "00:01.000 --> 00:03.000\na\n\n"
                    "00:02.000 --> 00:02.500\nb\n\n",
                    lyrics, error))
      << error;
  // Sorted by start: a (1-3 s), b (2-2.5 s), c (5-7 s).
  const std::pair<int64_t, int> cases[] = {{0, -1},    {999, -1}, {1000, 0}, {1999, 0},
                                           {2000, 1},  {2499, 1}, {2500, 0}, {2999, 0},
                                           {3000, -1}, {5000, 2}, {6999, 2}, {7000, -1}};
  // A cue covers its start but not its end: 1000 finds "a", 3000 finds nothing. Where cues overlap
  // the later start wins, so 2000 gives "b"; at 2500 "b" is over and "a", still running, is found
  // again. Looking only at the last cue started would miss that.
  for (const auto& [ms, index] : cases) EXPECT_EQ(lyrics.Find(ms), index) << ms;
}

TEST(WebVttTest, RefusesWhatItCannotUseAndSaysWhy) {
  const std::string many = [] {
    std::string text = "WEBVTT\n\n";
    // The <= writes one cue more than the limit allows.
    for (size_t i = 0; i <= WebVtt::MAX_CUES; ++i) text += "00:01.000 --> 00:02.000\nla\n\n";
    return text;
  }();
  // The two byte sequences are a lead byte without its continuation and an overlong form. Among
  // the times, 61 seconds is out of range, "1:00" lacks a minutes digit, and an end before its
  // start is refused too.
  const std::pair<std::string, std::string> cases[] = {
      {"", "not a WebVTT file"},
      {"WEBVTTX\n\n00:01.000 --> 00:02.000\na\n", "not a WebVTT file"},
      {"1\n00:01.000 --> 00:02.000\na\n", "not a WebVTT file"},
      {"WEBVTT\n\n00:01.000 --> 00:02.000\n\xC3\x28\n", "not UTF-8"},
      {"WEBVTT\n\n00:01.000 --> 00:02.000\n\xE0\x80\xAF\n", "not UTF-8"},
      {"WEBVTT\n\n", "no cue"},
      {"WEBVTT\n\n00:61.000 --> 00:62.000\na\n\n1:00.000 --> 1:01.000\nb\n",
       "no cue with a valid time (the first bad one is on line 3)"},
      {"WEBVTT\n\n00:03.000 --> 00:02.000\na\n", "no cue with a valid time"},
      {"WEBVTT\n\n" + std::string(WebVtt::MAX_BYTES, 'a'), "larger than 256 KiB"},
      {many, "more than 2000 cues"},
  };
  for (const auto& [text, reason] : cases) {
    Lyrics lyrics;
    std::string error;
    EXPECT_FALSE(WebVtt::Parse(text, lyrics, error)) << text.substr(0, 40);
    // Looks for the reason inside the message, which may say more around it.
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_TRUE(lyrics.empty());
  }
}

TEST(WebVttTest, LongLinesAreCutAtACharacterAndBadCuesAmongGoodOnesAreSkipped) {
  std::string longLine;
  while (longLine.size() < 2 * WebVtt::MAX_LINE_BYTES) longLine += "गा";
  Lyrics lyrics;
  std::string error;
  ASSERT_TRUE(
      WebVtt::Parse("WEBVTT\n\n00:01.000 --> 00:0x.000\nbad\n\n"
                    "00:01.000 --> 00:02.000\n" +
                        longLine + "\n",
                    lyrics, error))
      << error;
  ASSERT_EQ(lyrics.cues.size(), 1u);
  const std::string& line = lyrics.cues[0].line;
  EXPECT_LE(line.size(), WebVtt::MAX_LINE_BYTES);
  // Each code point in this text takes 3 bytes in UTF-8, so a length divisible by 3 means that
  // none was split.
  EXPECT_EQ(line.size() % 3, 0u) << "cut inside a character";
  EXPECT_EQ(longLine.compare(0, line.size(), line), 0);
}

TEST(WebVttTest, LoadRefusesAFileLargerThanTheLimitAndAMissingOne) {
  TempDir dir;
  Lyrics lyrics;
  std::string error;
  // Apart from the padding this is a valid file, so its size is the only ground for refusing it.
  WriteText(dir / "big.vtt",
            "WEBVTT\n\n00:01.000 --> 00:02.000\na\n\n" + std::string(WebVtt::MAX_BYTES, ' '));
  EXPECT_FALSE(WebVtt::Load(dir / "big.vtt", lyrics, error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  EXPECT_FALSE(WebVtt::Load(dir / "none.vtt", lyrics, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  WriteText(dir / "ok.vtt", "WEBVTT\n\n00:01.000 --> 00:02.000\na\n");
  // The same Lyrics object went through two failed loads and must now hold just the one cue of
  // this file.
  EXPECT_TRUE(WebVtt::Load(dir / "ok.vtt", lyrics, error)) << error;
  EXPECT_EQ(lyrics.cues.size(), 1u);
}

}  // namespace
