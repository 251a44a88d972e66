/*
 * Drives the app's popups in a launched app with stepped time: toasts, sliding panels, question
 * boxes, the parental gate and, at the end, a scripted session across several of them. The tests
 * press buttons or call their handlers, step the world so that animations and waits run, and
 * compare the logged events, the sounds and the recorded answers. Open panels and boxes are
 * counted in PanelCounter, which the back key's close-all empties, while the gate stays open
 * through it. PopupTest launches the app and clears the log first; the scripted test launches for
 * itself, because it checks the greeting that this clearing would drop.
 */
#include "audio/talker.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dialog_box_creator.h"
#include "ui/panel_counter.h"
#include "ui/pop_up.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

// Gives each test a running app with an empty event log, and collects the answers of the boxes it
// opens.
class PopupTest : public ShellTest {
 protected:
  void SetUp() override {
    // The size is set before the launch, so the first layout already uses it; the positions
    // checked below depend on it.
    Screen::SetSize(1920, 1080);
    world->Launch();
    world->Step(1.0);
    // Drops the events of the start, so that a test counts what it caused itself.
    world->ClearEvents();
  }
  // Lists the toasts that have been shown, in order; a text still waiting in the queue is not in
  // it.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (const auto& e : world->Events("toast")) texts.push_back(e["text"]);
    return texts;
  }
  DialogBoxCreator& Creator() { return *DialogBoxCreator::Instance; }
  // Records the answers of a box.
  DialogCallback Recorder() {
    // The callback writes into this fixture, so it must not be called after the test has ended.
    return [this](ButtonClickType t) { answers.push_back(t); };
  }
  // A missing button counts as not shown. The check reads the button object's own flag, not those
  // of its parents.
  static bool Shown(Button* b) { return b && b->gameObject()->ActiveSelf(); }
  std::vector<ButtonClickType> answers;
};

// Three toasts are asked for, but the repeated text is dropped because it is already waiting,
// which leaves two.
TEST_F(PopupTest, ToastsShowOneAtATimeAndAWaitingTextIsNeverQueuedTwice) {
  PopUp::PopIn("Downloading...");
  PopUp::PopIn("successfully downloaded");
  PopUp::PopIn("successfully downloaded");
  EXPECT_EQ(PopUp::Waiting().size(), 2u);
  // Asking only queues a toast; the next frame takes the first one from the queue and shows it.
  world->Frame();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Downloading..."});
  world->Step(1.0);
  EXPECT_EQ(Toasts().size(), 1u);  // the first still shows
  world->Step(2.0);
  // Three seconds after the first toast it has made way for the second. The extra parentheses keep
  // the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Downloading...", "successfully downloaded"}));
  // Only waiting texts block a repeat. This one has left the queue, so it is accepted and makes
  // the third toast.
  PopUp::PopIn("successfully downloaded");  // shown already: may come again
  world->Step(3.0);
  EXPECT_EQ(Toasts().size(), 3u);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound.plop", "sound.plop", "sound.plop"}));
}

// Two panels and one box are open, so the counter starts at 3. Closing them all must leave the
// recorded answers empty, as going back is no choice.
TEST_F(PopupTest, BackKeyCloseAllClosesEveryPanelAndDialogWithoutAnswers) {
  FAQPanel::Instance->Open();
  LovePanel::Instance->Open();
  Creator().CreateNewDialogBox("Erase all videos?", "Yes", "No", Recorder(),
                               DialogBoxType::Settings);
  EXPECT_EQ(PanelCounter::Instance->Count(), 3u);
  // The opening slides need this second, since a panel closed before its slide ends skips the
  // close animation.
  world->Step(1.0);
  EXPECT_TRUE(FAQPanel::Instance->animator->IsInState("Open"));
  PanelCounter::Instance->CloseAllPanels();
  EXPECT_EQ(PanelCounter::Instance->Count(), 0u);
  // The animator changes state at once, while the object stays active until the slide-out is over.
  EXPECT_TRUE(FAQPanel::Instance->animator->IsInState("Close"));
  world->Step(0.5);
  EXPECT_FALSE(FAQPanel::Instance->animator->gameObject()->ActiveSelf());
  EXPECT_FALSE(LovePanel::Instance->animator->gameObject()->ActiveSelf());
  // The closed panel is parked 3200 units to the right; an open one stands at 0, as checked at the
  // end.
  EXPECT_FLOAT_EQ(FAQPanel::Instance->transform().OffsetMin().x, 3200.0f);
  EXPECT_EQ(world->Find("DialogBox"), nullptr);  // destroyed
  EXPECT_TRUE(answers.empty());
  // Opened again, the panel comes back.
  FAQPanel::Instance->Open();
  world->Step(0.6);
  EXPECT_TRUE(FAQPanel::Instance->animator->IsInState("Open"));
  EXPECT_FLOAT_EQ(FAQPanel::Instance->transform().OffsetMin().x, 0.0f);
}

// After 0.1 seconds the opening slide is still running, so Close() must leave the animator alone
// and still get the panel hidden.
TEST_F(PopupTest, APopupClosedWhileOpeningSkipsTheCloseAnimationButStillHides) {
  SlidePopup* faq = FAQPanel::Instance;
  faq->Open();
  world->Step(0.1);
  faq->Close(false);
  EXPECT_FALSE(faq->animator->IsInState("Close"));
  // The panel leaves the counter at once, before it is hidden, so the back key no longer finds it.
  EXPECT_FALSE(PanelCounter::Instance->Contains(faq));
  world->Step(0.5);  // the opening routine ends too, as both waits expire in turn
  world->Step(0.5);
  EXPECT_FALSE(faq->animator->gameObject()->ActiveSelf());
  // The dimming behind the panel has to go too, or it would stay over the app with no panel in
  // front.
  EXPECT_FALSE(faq->m_background->enabled());
}

// Covers which buttons the creator shows for each way of calling it. Two labels give the pair, one
// label or none gives the single button, and a true flag adds the close button to either.
TEST_F(PopupTest, ButtonsOfEachOverload) {
  struct Case {
    // A function instead of a finished box, so that each box is created in its own turn, after the
    // one before has closed.
    std::function<DialogBox*()> make;
    bool one, two, solo, close;
  };
  const Case cases[] = {
      {[&] { return Creator().CreateNewDialogBox("b", "Yes", "No", false, Recorder()); }, true,
       true, false, false},
      {[&] { return Creator().CreateNewDialogBox("b", "Yes", "No", true, Recorder()); }, true, true,
       false, true},
      {[&] { return Creator().CreateNewDialogBox("b", "Yes", "No", Recorder()); }, true, true,
       false, false},
      {[&] { return Creator().CreateNewDialogBox("b", "Go", Recorder()); }, false, false, true,
       false},
      {[&] { return Creator().CreateNewDialogBox("b", "Go", true, Recorder()); }, false, false,
       true, true},
      {[&] { return Creator().CreateNewDialogBox("b", Recorder()); }, false, false, true, false},
      {[&] { return Creator().CreateNewDialogBox("b"); }, false, false, true, false},
  };
  for (const Case& c : cases) {
    DialogBox* box = c.make();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Shown(box->Button1), c.one);
    EXPECT_EQ(Shown(box->Button2), c.two);
    EXPECT_EQ(Shown(box->Button1_Solo), c.solo);
    EXPECT_EQ(Shown(box->CloseBtn), c.close);
    // Closing and waiting half a second clears the box away before the next case opens its own.
    PanelCounter::Instance->CloseAllPanels();
    world->Step(0.5);
  }
  // Labels: given texts replace the model's; the close button keeps its own.
  DialogBox* box =
      Creator().CreateNewDialogBox("Update?", "Later", "", Recorder(), DialogBoxType::Simple, true);
  // An empty label keeps the model's text: the first button takes "Later", the second keeps "No".
  EXPECT_EQ(box->Button1->gameObject()->GetComponentInChildren<Text>(true)->text, "Later");
  EXPECT_EQ(box->Button2->gameObject()->GetComponentInChildren<Text>(true)->text, "No");
  EXPECT_EQ(box->messageBody->fontSize, 50);
  auto shown = world->Events("dialog_shown");
  ASSERT_FALSE(shown.empty());
  // Two plain strings in braces make a JSON array, so their order counts: first button, then
  // second.
  EXPECT_EQ(shown.back()["buttons"], (nlohmann::json{"Later", "No"}));
}

// The box has to be closing and out of the counter before its callback runs, because the callback
// may open another box straight away.
TEST_F(PopupTest, AnOptionClicksStartsTheCloseThenAnswersOnce) {
  std::vector<std::string> order;
  // Declared ahead of the call because the callback reads it; by the time a button is pressed it
  // points to the box.
  DialogBox* box = nullptr;
  box = Creator().CreateNewDialogBox("Erase all videos?", "Yes", "No", [&](ButtonClickType t) {
    order.push_back(box->IsClosing() && !PanelCounter::Instance->Contains(box)
                        ? "answered while closing"
                        : "open");
    answers.push_back(t);
    // The answer may ask the next question at once.
    Creator().CreateNewDialogBox("Sure?", "Yes", Recorder());
  });
  // The opening animation has to finish first; the scale of 1 checks that it has.
  world->Step(0.3);
  EXPECT_EQ(box->transform().localScale.x, 1.0f);
  world->ClearEvents();
  box->Button2->Press();
  box->Button2->Press();  // a second tap while it closes answers nothing
  box->Button1->Press();
  EXPECT_EQ(answers, std::vector<ButtonClickType>{ButtonClickType::OPTION2});
  EXPECT_EQ(order, std::vector<std::string>{"answered while closing"});
  // One click for three presses shows that the two late presses are silent as well as unanswered.
  EXPECT_EQ(Sounds(),
            (std::vector<std::string>{"sound.click", "sound.plop"}));  // the next box's plop
  world->Step(0.3);
  EXPECT_EQ(world->Find("Dialogs")->ChildCount(), 1u);  // the first has gone, the second stays
}

// A close tap reaches the callback as its own answer, CLOSE, so a caller can tell it from the
// second option.
TEST_F(PopupTest, TheCloseButtonSendsCloseWithoutAClick) {
  DialogBox* box = Creator().CreateNewDialogBox("Rate us?", "Yes", "No", true, Recorder());
  world->Step(0.3);
  world->ClearEvents();
  box->CloseBtn->Press();
  EXPECT_EQ(answers, std::vector<ButtonClickType>{ButtonClickType::CLOSE});
  EXPECT_TRUE(Sounds().empty());
}

// A template belongs to a box type and replaces the model's headline and picture; a type without a
// template keeps the model's.
TEST_F(PopupTest, NewerBoxesGoOnTopAndTemplatesSetHeadlineAndFittedPicture) {
  auto texture = std::make_shared<Texture>(900, 300);
  Creator().dialogBoxTemplates.push_back({DialogBoxType::Update, "", Sprite::Whole(texture)});
  Creator().dialogBoxTemplates.insert(Creator().dialogBoxTemplates.begin(),
                                      {DialogBoxType::Feedback, "Tell us", Sprite::Whole(texture)});
  DialogBox* first = Creator().CreateNewDialogBox("one", DialogBoxType::Feedback);
  DialogBox* second = Creator().CreateNewDialogBox("two", DialogBoxType::Simple);
  // Siblings are drawn in order, so the higher index lies on top.
  EXPECT_LT(first->gameObject()->SiblingIndex(), second->gameObject()->SiblingIndex());
  EXPECT_EQ(first->headlineText->text, "Tell us");
  // The 900 by 300 picture is enlarged 1.5 times to 1350 by 450, which keeps its 3 to 1 shape.
  EXPECT_EQ(first->image->transform().Size(), (Vector2{1350.0f, 450.0f}));
  EXPECT_TRUE(second->imageObj->ActiveSelf());  // no template: the model's own
  EXPECT_EQ(second->headlineText->text, "");
  // With no template for a type the lookup gives null, which callers have to allow for.
  EXPECT_EQ(Creator().GetDialogBoxType(DialogBoxType::Simple), nullptr);
}

TEST_F(PopupTest, HelpButtonShowsTheHelpTextInAnInfoBox) {
  world->Find("HelpButton")->GetComponent<Button>()->Press();
  auto shown = world->Events("dialog_shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["headline"], "Info");
  EXPECT_NE(shown[0]["text"].get<std::string>().find("offline"), std::string::npos);
  // Its own click, then the box's sound.
  EXPECT_TRUE((Sounds() == std::vector<std::string>{"sound.click", "sound.plop"}));
  // The info box counts as an open panel, so the back key can close it too.
  ASSERT_EQ(PanelCounter::Instance->Count(), 1u);
  world->Step(0.5);
  world->Find("OkBtn")->GetComponent<Button>()->Press();
  world->Step(0.3);
  // This box goes by the name InfoBox in the scene, not DialogBox, so a search for the usual name
  // would miss it.
  EXPECT_EQ(world->Find("InfoBox"), nullptr);
}

// ---- the parental gate ----

class GateTest : public PopupTest {
 protected:
  // The base SetUp runs first, since the gate exists only in a launched app. If the gate is
  // missing, the assertion fails the set-up and the test body is not run.
  void SetUp() override {
    PopupTest::SetUp();
    gate = ButtonAnimatorHandler::Instance;
    ASSERT_NE(gate, nullptr);
    hold = world->Find("HoldButton")->GetComponent<ButtonAnimator>();
  }
  // Each answer is appended to the results, so a double answer shows up as a second entry. The 0.6
  // seconds cover the slide-in.
  void Open() {
    gate->OpenButtonHandler([this](bool ok) { results.push_back(ok); });
    world->Step(0.6);
  }
  ButtonAnimatorHandler* gate = nullptr;
  ButtonAnimator* hold = nullptr;
  std::vector<bool> results;
};

// A hold of 2.2 seconds is long enough to pass, while the next test shows that 1.9 is not.
TEST_F(GateTest, AFullHoldAnswersTrueOnceAndTheClosingAfterItAddsNothing) {
  Open();
  EXPECT_EQ(Prompts().back()["prompt"], "onParentalControlsOpen");
  hold->OnPointerDown({});
  world->Step(2.2);
  EXPECT_EQ(results, std::vector<bool>{true});
  // The ring is emptied on completion, ready for the next time the gate opens.
  EXPECT_FLOAT_EQ(gate->fillImage->fillAmount, 0.0f);
  // The gate has already answered true and is sliding out; this close must not add a false.
  gate->Close(false);  // the close button during the slide-out
  world->Step(0.5);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(gate->animator->gameObject()->ActiveSelf());
  EXPECT_TRUE(world->Saw("gate_completed"));
}

// Tests a release in two places: 1.9 seconds into the hold, and within the last half percent of
// the clip.
TEST_F(GateTest, ReleasingJustBeforeTheEndNeverAnswersAndEmptiesTheFill) {
  Open();
  hold->OnPointerDown({});
  world->Step(1.9);
  EXPECT_GT(gate->fillImage->fillAmount, 0.8f);
  hold->OnPointerUp({});
  world->Step(1.0);
  EXPECT_TRUE(results.empty());
  EXPECT_FLOAT_EQ(gate->fillImage->fillAmount, 0.0f);
  // Released in the last frame: the clip's end in the next step is no completion.
  hold->OnPointerDown({});
  while (gate->buttonAnim->GetNormalizedTime() < 0.995f) world->Frame(0.004);
  // The clip is over within a 2.2 second hold, so half a percent of it is at most 11 milliseconds.
  // The next frame of 20 would pass the end, and the release has to win.
  hold->OnPointerUp({});
  world->Frame(0.02);
  world->Step(0.5);
  EXPECT_TRUE(results.empty());
  EXPECT_FLOAT_EQ(gate->fillImage->fillAmount, 0.0f);
  // A failed hold does not close the gate; the parent can try again.
  EXPECT_TRUE(gate->IsOpen());
}

TEST_F(GateTest, TheCloseButtonAnswersFalseOnceAndStopsThePrompt) {
  Open();
  // Searched for under the gate's own object, because question boxes have a close button too.
  Button* close = gate->animator->gameObject()->Find("CloseBtn")->GetComponent<Button>();
  close->Press();
  close->Press();
  EXPECT_EQ(results, std::vector<bool>{false});
  // The spoken prompt must not go on after the gate has been dismissed.
  EXPECT_FALSE(Talker::Instance()->audioSource->isPlaying());
}

// Tells two ways of leaving apart: close-all does not touch the gate, while pausing the app closes
// it and reports neither true nor false.
TEST_F(GateTest, PauseClosesTheGateWithoutAnAnswerAndTheBackKeysCloseAllLeavesItOpen) {
  Open();
  PanelCounter::Instance->CloseAllPanels();
  world->Step(0.5);
  EXPECT_TRUE(gate->IsOpen());
  EXPECT_TRUE(gate->animator->gameObject()->ActiveSelf());
  world->engine().SetApplicationPaused(true);
  world->Step(0.5);
  // The app is resumed and stepped, so that a late answer or a reopened gate would show.
  world->engine().SetApplicationPaused(false);
  world->Step(0.5);
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(gate->animator->gameObject()->ActiveSelf());
  hold->OnPointerDown({});  // a stray hold on the closed gate completes nothing
  world->Step(2.5);
  EXPECT_TRUE(results.empty());
}

// The button's press opens the gate, and the action hangs on the gate's answer: a cancelled gate
// leaves the count at 0, a full hold makes it 1.
TEST_F(GateTest, AGuardedButtonRunsItsActionOnlyAfterACompletedHold) {
  struct Guarded : AnimatorButton {
    int runs = 0;
    void OnExecutionSuccess() override { ++runs; }
  };
  GameObject* o = world->engine().AddToActiveScene(GameObject::Create("Guarded"));
  o->AddComponent<Button>();
  auto* guarded = o->AddComponent<Guarded>();
  o->GetComponent<Button>()->Press();
  world->Step(0.6);
  gate->Close(false);
  EXPECT_EQ(guarded->runs, 0);
  // Lets the gate finish closing before the second press opens it again.
  world->Step(0.5);
  o->GetComponent<Button>()->Press();
  world->Step(0.6);
  hold->OnPointerDown({});
  world->Step(2.2);
  EXPECT_EQ(guarded->runs, 1);
}

}  // namespace

// ---- a whole session, scripted ----

#include "engine/run/script.h"
#include "engine/run/ui_script_commands.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"

namespace {

// Built on the plain shell fixture so that the launch events stay in the log. The script opens and
// closes the help, goes back, says yes to the question, and passes the gate, after which the app
// quits.
TEST_F(ShellTest, AScriptedSessionGreetsShowsHelpAnswersADialogAndPassesTheGate) {
  Screen::SetSize(1920, 1080);
  // The commands have to be registered before the script is parsed, because parsing rejects a
  // command it does not know.
  RegisterUIScriptCommands();
  world->Launch();
  world->Step(0.5);
  ASSERT_FALSE(Prompts().empty());  // the greeting
  EXPECT_EQ(Prompts()[0]["prompt"], "onAppOpenedFirstTime");
  ASSERT_FALSE(SetVideoButtons::buttons->empty());
  VideoButton* first = SetVideoButtons::buttons->front().Get();
  ASSERT_NE(first, nullptr);
  // Only the flag is set and no transfer runs, so the test clears it again at its end.
  first->isDownloading = true;  // a download under way: the back key asks first

  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(
      ScriptRunner::Parse("tap HelpButton\n"
                          "wait 0.5\n"
                          "tap OkBtn\n"
                          "wait 0.5\n"
                          "back\n"
                          "wait 0.5\n"
                          "tap Button1\n"
                          "wait 0.6\n"
                          "hold HoldButton 2.3\n"
                          "wait 0.5\n",
                          lines, error))
      << error;
  GameObject* holder = world->engine().AddToActiveScene(GameObject::Create("Script"));
  auto* runner = holder->AddComponent<ScriptRunner>();
  runner->SetScript(lines);
  // Minus one stands for not finished; the wait below ends when the script reports a code of zero
  // or more.
  int exitCode = -1;
  runner->onFinished = [&](int code, const std::string& message) {
    exitCode = code;
    EXPECT_EQ(message, "");
  };
  // The script's waits and its hold add up to 4.9 seconds, well inside the limit of 20.
  ASSERT_TRUE(world->StepUntil([&] { return exitCode >= 0; }, 20.0));
  EXPECT_EQ(exitCode, 0);

  auto shown = world->Events("dialog_shown");
  // Two boxes in all: the help's info box, then the question that the back key raised.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]["type"], "InfoBox");
  EXPECT_EQ(shown[1]["buttons"], (nlohmann::json{"Yes", "No"}));
  auto answered = world->Events("dialog_answered");
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0]["button"], "OPTION1");
  EXPECT_TRUE(world->Saw("gate_opened"));
  EXPECT_TRUE(world->Saw("gate_completed"));
  EXPECT_TRUE(world->Saw("app_quit"));
  first->isDownloading = false;
}

}  // namespace

namespace {

// Reads in binary mode so that the bytes compare unchanged, and cuts the newlines at the end. A
// file that cannot be opened gives an empty text.
std::string AssetFile(const std::string& name) {
  std::ifstream in(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/texts/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace

TEST_F(PopupTest, ParentTextsComeWholeFromTheAssets) {
  const std::pair<const char*, const char*> panels[] = {{"FAQPanel", "faq.txt"},
                                                        {"LovePanel", "love.txt"}};
  for (const auto& [panel, file] : panels) {
    // The full path is needed because both panels have a child called Body.
    GameObject* body = world->Find(std::string("Canvas/Popups/") + panel + "/Panel/Body");
    ASSERT_NE(body, nullptr) << panel;
    std::string expected = AssetFile(file);
    // Without this check, a missing file and an empty panel would both be empty and compare as
    // equal.
    EXPECT_GT(expected.size(), 100u) << file;
    EXPECT_EQ(body->GetComponent<Text>()->text, expected) << panel;
  }
  auto* help = world->Find("HelpButton")->GetComponent<HelpButton>();
  EXPECT_EQ(help->message, AssetFile("help.txt"));
}
