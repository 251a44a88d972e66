// Every text a parent reads, on every parents' screen and in every box and toast, in English
// and in Hindi at 1280 x 720 and 1920 x 1080: in Hindi each one is in Hindi, and in either
// language each fits its box as the renderer lays it out.

#include "engagement/mail_us_panel.h"
#include "engagement/my_push.h"
#include "engagement/rate_us_process.h"
#include "engine/assets/assets.h"
#include "engine/core/screen.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "foundation/no_more_videos.h"
#include "foundation/songs_constants.h"
#include "foundation/texts.h"
#include "library/content_host_notice.h"
#include "library/video_button.h"
#include "menus/button_animator_handler.h"
#include "menus/settings_popup.h"
#include "parents/bedtime_popup.h"
#include "parents/rhymes_popup.h"
#include "parents/trip_popup.h"
#include "parents/week_popup.h"
#include "playback/media_player_ui.h"
#include "shell/user_input.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/test_world.h"
#include "ui/dialog_box.h"
#include "ui/dialog_box_creator.h"
#include "ui/pop_up.h"
#include "ui/questions.h"
#include "ui/slide_popup.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A screen size in pixels, the second half of the test parameter.
struct Size {
  int width, height;
};

// Runs the app in one language at one screen size. Check gathers its findings in two sets instead
// of failing on the spot, so a single run lists all offending texts, and a text met twice under
// the same label is listed once.
class ParentsTexts : public ::testing::TestWithParam<std::tuple<Language, Size>> {
 protected:
  // The data path, storage, locale and screen size are in place before Launch, so the first screen
  // is already built from them. The language comes in through the host's locale and not through
  // SetLanguage, which puts the app's own choice of language under test as well.
  void SetUp() override {
    Assets::SetRoot(std::string(RHYMEBOX_SOURCE_DIR) + "/assets");
    world.fakes.host.persistentDataPath = data.path.string();
    // The longest storage line a browser gives.
    world.fakes.host.storage = {10'740'000'000, 0};
    world.fakes.host.systemLanguage =
        std::get<0>(GetParam()) == Language::Hindi ? "hi_IN.UTF-8" : "en_US.UTF-8";
    Screen::SetSize(std::get<1>(GetParam()).width, std::get<1>(GetParam()).height);
    world.Launch();
    world.Step(1.0);
  }
  // Screen size and language are static and would otherwise carry over into the next test of the
  // process.
  void TearDown() override {
    Screen::SetSize(1920, 1080);
    Texts::SetLanguage(Language::English);
  }

  // Every text on the screen now: in Hindi when the app is, and inside its box.
  void Check(const std::string& where) {
    // Gives whatever was just opened time to settle before it is measured.
    world.Step(0.8);
    const bool hindi = Texts::Current() == Language::Hindi;
    const float scale = Canvas::ScaleFactor();
    for (GameObject* root : world.engine().AllRoots()) {
      for (Text* text : root->GetComponentsInChildren<Text>()) {
        // A text without letters, such as a bare number, belongs to no language and is left out of
        // both checks.
        if (!text->enabled() || text->text.empty() || !Texts::HasLetter(text->text)) continue;
        // Languages are named in their own letters; the rhymes' titles are Hindi anyway.
        if (hindi && !Texts::HasDevanagari(text->text) && !NAMED_IN_ENGLISH.count(text->text))
          english.insert(where + ": \"" + text->text + "\"");
        Rect box = text->transform().rect();
        // Boxes and font sizes are in canvas units and the layout works in pixels. At a scale of
        // 2/3, a 30-unit font is laid out at 20 px and a 300-unit box is 200 px wide. The lower
        // limit of 1 keeps a tiny box from giving a wrap width of 0, which is the value passed for
        // a text that does not wrap.
        int pixels = std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
        int wrap = text->wrap ? std::max(1, static_cast<int>(std::floor(box.width * scale))) : 0;
        SDL_Surface* laid = layout.Render(text->text, pixels, text->bold, wrap, LineAlign::Left);
        // A failed assertion here leaves Check but not the test that called it.
        ASSERT_NE(laid, nullptr) << text->text;
        // One pixel of slack absorbs the rounding of the font size: a 200 px box accepts a text of
        // 201 px and reports one of 202.
        if (laid->w > box.width * scale + 1.0f || laid->h > box.height * scale + 1.0f) {
          overflowing.insert(where + ": \"" + text->text + "\" needs " + std::to_string(laid->w) +
                             "x" + std::to_string(laid->h) + " px in a box of " +
                             std::to_string(static_cast<int>(box.width * scale)) + "x" +
                             std::to_string(static_cast<int>(box.height * scale)));
        }
        SDL_FreeSurface(laid);
      }
    }
  }
  // Closes one box per turn and gives it 0.6 s to go. If the same box is still found after that,
  // the loop ends instead of spinning forever.
  void CloseDialogs() {
    while (GameObject* box = world.Find("DialogBox")) {
      box->GetComponent<DialogBox>()->Close(false);
      world.Step(0.6);
      if (world.Find("DialogBox") == box) break;
    }
  }
  // For panels that are reached by object name. A missing panel fails the test and returns from
  // here before the pointer is used.
  void Close(const std::string& name) {
    GameObject* panel = world.Find(name);
    ASSERT_NE(panel, nullptr) << name;
    panel->GetComponent<SlidePopup>()->Close(false);
    world.Step(0.6);
  }

  // Compared with the whole text, so a longer text that merely contains "English" is not excused
  // by this set.
  static inline const std::set<std::string> NAMED_IN_ENGLISH = {"English", "भाषा: English"};

  // Declared before the world, so the directory object outlives the app that was pointed at it. In
  // the same way the fonts come before the layout that is built on them.
  TempDir data;
  TestWorld world;
  FontLibrary fonts;
  TextLayout layout{fonts};
  std::set<std::string> english;
  std::set<std::string> overflowing;
};

TEST_P(ParentsTexts, EveryTextIsInTheAppsLanguageAndFitsItsBox) {
  Check("home");
  // The callback ignores the gate's answer, as just the texts of the gate matter here.
  ButtonAnimatorHandler::Instance->OpenButtonHandler([](bool) {});
  Check("gate");
  Close("ParentalGate");
  SettingsPopup::Instance->Open();
  Check("settings");
  SettingsPopup::Instance->DeleteAllVideos();
  Check("erase question");
  CloseDialogs();
  // Settings stays open under this popup and the three after it, and is closed last. Their Close
  // calls are followed by no step of their own; the 0.8 s at the start of the next Check covers
  // that.
  BedtimePopup::Instance->Open();
  Check("bedtime");
  BedtimePopup::Instance->Close(false);
  WeekPopup::Instance->Open();
  Check("week");
  WeekPopup::Instance->Close(false);
  RhymesPopup::Instance->Open();
  Check("rhymes");
  RhymesPopup::Instance->Close(false);
  TripPopup::Instance->Open();
  Check("trip");
  TripPopup::Instance->Close(false);
  SettingsPopup::Instance->Close(false);
  world.Find("FAQPanel")->GetComponent<SlidePopup>()->Open();
  Check("questions");
  Close("FAQPanel");
  world.Find("LovePanel")->GetComponent<SlidePopup>()->Open();
  Check("made with love");
  Close("LovePanel");
  // The object name doubles as the label in a failure message.
  for (const char* panel : {"RateUsPanel", "MailUsPanel"}) {
    world.Find(panel)->GetComponent<SlidePopup>()->Open();
    Check(panel);
    Close(panel);
  }

  auto none = [](Questions::Answer) {};
  // Questions and answers are handed over in English even in the Hindi runs, so they pass there if
  // they have been translated by the time they are on the screen.
  Questions::AskYesNo(UserInput::DOWNLOAD_QUESTION, "Yes", "No", [](bool) {});
  Questions::AskFeedbackQuestion(RateUsProcess::FIRST_QUESTION, "Yes", "No", none);
  Questions::AskFeedbackQuestion(RateUsProcess::SECOND_QUESTION, "Sure", "Later", none);
  Questions::AskSimpleQuestion(MyPush::UPDATE_QUESTION, "Yes", "No", none);
  Questions::AskSimpleQuestion(MyPush::PromoQuestion("market://details?id=x"), "Yes", "No", none);
  DialogBoxCreator::Instance->CreateNewDialogBox(VideoButton::VIDEO_PERM_NOT_GRANTED, nullptr,
                                                 DialogBoxType::Info);
  // The event is raised directly, which brings up the boxes for both reasons without playing
  // videos up to a limit or waiting for bedtime.
  MediaPlayerUI::noMoreVideos->Invoke(NoMoreVideos::Reason::WatchLimit);
  MediaPlayerUI::noMoreVideos->Invoke(NoMoreVideos::Reason::Bedtime);
  DialogBoxCreator::Instance->CreateNewInfoBox("Info", "Info");
  // As a desktop names it: a path wider than the box.
  SongsActivity::Constants::userSettingsFile.Get() = "/home/parent/.config/rhymebox/settings.json";
  ContentHostNotice::Show();
  // The boxes stand on each other, all of them looked at at once; then they go.
  Check("boxes");
  // Closes the whole stack in one pass, so a single 0.6 s step serves all the boxes.
  for (GameObject* root : world.engine().AllRoots()) {
    for (DialogBox* box : root->GetComponentsInChildren<DialogBox>()) box->Close(false);
  }
  world.Step(0.6);
  for (const char* toast :
       {"No Internet Connection", "successfully downloaded",
        "there is not enough space on the disk", "the video arrived damaged, please tap it again",
        MailUsPanel::MAIL_FAILED, RateUsProcess::REVIEW_FAILED}) {
    // The toast is measured 1.1 s after it appears, 0.3 s here and 0.8 s in Check. The 2.5 s
    // afterwards let it go before the next one comes.
    PopUp::PopIn(toast);
    world.Step(0.3);
    Check(std::string("toast ") + toast);
    world.Step(2.5);
  }

  // These failures are not fatal, so both lists are printed in full, one failure per line.
  for (const std::string& line : english) ADD_FAILURE() << "not in Hindi: " << line;
  for (const std::string& line : overflowing) ADD_FAILURE() << "overflows: " << line;
}

// The Devanagari runs of a Hindi text are drawn with the Devanagari font, their digits and
// punctuation too: each of their characters must be in that font, or it shows as a box. (A
// name in Latin letters inside a Hindi text is a run of the Latin font.)
TEST(HindiGlyphsTest, EveryCharacterOfTheHindiTextsIsInTheDevanagariFont) {
  FontLibrary fonts;
  TTF_Font* font = fonts.Font(FontScript::Devanagari, 40, false);
  ASSERT_NE(font, nullptr);
  std::vector<std::string> texts;
  // The table's Hindi entries are joined by the three long texts that are kept in files of their
  // own.
  for (const Texts::Entry& entry : Texts::All()) texts.emplace_back(entry.hindi);
  for (const char* name : {"help", "faq", "love"}) {
    std::ifstream in(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/texts/hi/" + name + ".txt");
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const std::string& whole : texts) {
    for (const TextRun& run : TextLayout::SplitRuns(whole)) {
      if (run.script != FontScript::Devanagari) continue;
      const std::string& text = run.utf8;
      // Walks by character and not by byte: the offsets of characters i and i + 1 enclose the
      // bytes of one character.
      for (size_t i = 0; i < Utf8::Length(text); ++i) {
        size_t at = Utf8::Offset(text, i);
        std::string one = text.substr(at, Utf8::Offset(text, i + 1) - at);
        // A line break is not drawn, so the font needs no glyph for it.
        if (one == "\n") continue;
        // Plain char may be signed; without the unsigned step a byte from 0x80 up would spread its
        // sign bit over the shifted value.
        auto byte = [&one](size_t k) {
          return static_cast<uint32_t>(static_cast<unsigned char>(one[k]));
        };
        // Joins the payload bits of the lead byte with six bits from each byte that follows. For
        // न, the bytes E0 A4 A8 give 0, 0x24 << 6 = 0x900 and 0x28, together U+0928. A four-byte
        // character comes out as 0.
        uint32_t cp = one.size() == 1   ? byte(0)
                      : one.size() == 2 ? ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F)
                      : one.size() == 3
                          ? ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F)
                          : 0;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
            << "U+" << std::hex << cp << " in \"" << whole << "\"";
      }
    }
  }
}

// The parents' choice overrides the locale: every label of the open popup follows at once, and
// the choice is kept for the next start.
TEST(LanguageChoiceTest, TheButtonStepsThroughAutoEnglishAndHindiAndEveryLabelFollows) {
  Assets::SetRoot(std::string(RHYMEBOX_SOURCE_DIR) + "/assets");
  TempDir data;
  TestWorld world;
  world.fakes.host.persistentDataPath = data.path.string();
  // With an English locale, Auto and English show the same words, so at first just the button's
  // own label tells the two apart.
  world.fakes.host.systemLanguage = "en_IN.UTF-8";
  world.Launch();
  world.Step(1.0);
  SettingsPopup::Instance->Open();
  world.Step(0.8);
  // Looks the text up by its full path, since the buttons all call their label object "Text".
  auto label = [&world](const char* path) {
    return world.Find(std::string("Canvas/Popups/SettingsPopup/Panel/") + path)
        ->GetComponent<Text>()
        ->text;
  };
  auto press = [&world] {
    world.Find("LanguageButton")->GetComponent<Button>()->Press();
    world.Step(0.1);
  };
  EXPECT_EQ(label("LanguageButton/Text"), "Language: Auto");
  press();
  EXPECT_EQ(label("LanguageButton/Text"), "Language: English");
  EXPECT_EQ(label("Headline"), "Settings");
  press();
  EXPECT_EQ(Texts::Current(), Language::Hindi);
  EXPECT_EQ(label("LanguageButton/Text"), "भाषा: हिन्दी");
  EXPECT_EQ(label("Headline"), "सेटिंग्स");
  EXPECT_EQ(label("MusicSwitchLabel"), "संगीत");
  EXPECT_EQ(label("StorageText"), "इस डिवाइस पर कोई वीडियो नहीं है");
  EXPECT_EQ(label("VersionText"), "संस्करण : 1.34");
  EXPECT_EQ(label("WatchLimit15/Text"), "15 मिनट");
  // The saved value is what the second launch below has to pick up.
  EXPECT_EQ(world.fakes.prefs.GetString("language", ""), "hi");
  auto set = world.Events("language_set");
  // Two presses, two events. This one is an assertion because the next line indexes the second
  // event.
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[1].value("language", ""), "hi");

  // Starts a second session over the same stored preferences, with the locale still English.
  world.Restart();
  world.Launch();
  world.Step(1.0);
  EXPECT_EQ(Texts::Current(), Language::Hindi) << "the choice outlives the session";
  SettingsPopup::Instance->Open();
  world.Step(0.8);
  // The third step wraps from Hindi to Auto. It also leaves the static language at English for
  // tests that follow in the same process.
  press();
  EXPECT_EQ(Texts::Current(), Language::English) << "Auto follows the English locale";
  EXPECT_EQ(label("Headline"), "Settings");
  EXPECT_EQ(label("LanguageButton/Text"), "Language: Auto");
}

// Makes four runs with names such as Hindi720. The name carries the height alone, so another size
// of the same height would need a different name to stay unique.
INSTANTIATE_TEST_SUITE_P(BothLanguagesBothSizes, ParentsTexts,
                         ::testing::Combine(::testing::Values(Language::English, Language::Hindi),
                                            ::testing::Values(Size{1280, 720}, Size{1920, 1080})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Language::Hindi
                                                  ? "Hindi"
                                                  : "English") +
                                  std::to_string(std::get<1>(info.param).height);
                         });

}  // namespace
