/*
 * Drives scroll views, text fields, switches and key input the way a platform would: events are
 * pushed into the input queue, frames are run, and the resulting state is read back. Each fixture
 * builds its control in the constructor on top of UiTest, and listeners collect the events it
 * raises so that tests can compare whole sequences. Pushed input takes effect when a frame runs,
 * so checks on its result must come after one.
 */
#include "tests/uikit/ui_fixture.h"

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"

namespace {

class ScrollTest : public UiTest {
 protected:
  // A 1000-wide view over a 3000-wide row whose left edge starts at the view's left edge.
  ScrollTest() {
    view = Box("view", {960, 540}, {1000, 300});
    scroll = view->AddComponent<ScrollRect>();
    content = Box("content", {0, 0}, {3000, 300}, view, false);
    // With anchors and pivot on the left edge, X() is 0 when the left edges meet and -2000 when
    // the right edges do: the 3000 of content less the 1000 of view.
    content->transform.anchorMin = content->transform.anchorMax =
        content->transform.pivot = {0, 0.5f};
    scroll->content = content;
  }
  float X() const { return content->transform.anchoredPosition.x; }

  GameObject* view;
  ScrollRect* scroll;
  GameObject* content;
};

TEST_F(ScrollTest, ClampedContentNeverLeavesItsBounds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({600, 540}, {1300, 540});  // pulls right, past the start
  EXPECT_EQ(X(), 0.0f);
  Run(1.0);
  EXPECT_EQ(X(), 0.0f);
  // Three pulls of 900 make 2700, more than the 2000 there is to scroll, so the content must stop
  // at its far end.
  Drag({1400, 540}, {500, 540}, 5);
  Drag({1400, 540}, {500, 540}, 5);
  Drag({1400, 540}, {500, 540}, 5);
  // Checked in each frame, since an overshoot that later corrected itself would pass a check made
  // only at the end.
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_GE(X(), -2000.0f);
  }
  EXPECT_EQ(X(), -2000.0f);
  EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4f);
}

TEST_F(ScrollTest, ElasticContentOvershootsWhileDraggedAndSpringsBack) {
  // The drag is spelled out so that X() can be read while the pointer is still held, before any
  // spring back begins.
  Down({600, 540});
  Frame();
  for (int i = 1; i <= 10; ++i) {
    Move({600.0f + 60.0f * static_cast<float>(i), 540});
    Frame();
  }
  float stretched = X();
  EXPECT_GT(stretched, 0.0f);
  EXPECT_LT(stretched, 600.0f);  // it resists: less than the pointer moved
  Up({1200, 540});
  Frame();
  Run(1.0);
  EXPECT_NEAR(X(), 0.0f, 0.5f);
}

TEST_F(ScrollTest, AFlingCarriesOnAndSlowsToAStop) {
  // Halfway along 2000 of travel leaves room for the fling on both sides.
  scroll->SetNormalizedPosition({0.5f, 0});
  EXPECT_NEAR(X(), -1000.0f, 0.01f);
  Drag({1200, 540}, {1000, 540}, 4);  // quick: 200 units in 4 frames
  float released = X();
  EXPECT_LT(scroll->velocity.x, -1000.0f);
  // Compares the travel of single frames: the one right after release and one half a second later.
  Frame();
  float first = released - X();
  Run(0.5);
  float later = X();
  Frame();
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(later - X(), first);  // slower now
  Run(5.0);
  // Exact zero: the velocity has to be cut off at some point, not just shrink for ever.
  EXPECT_EQ(scroll->velocity.x, 0.0f);
  float rest = X();
  Run(0.5);
  EXPECT_EQ(X(), rest);
  EXPECT_GE(rest, -2000.0f);

  // Without inertia it stops where it is let go.
  scroll->inertia = false;
  scroll->SetNormalizedPosition({0.5f, 0});
  Drag({1200, 540}, {1000, 540}, 4);
  float let = X();
  Run(0.5);
  EXPECT_EQ(X(), let);
}

TEST_F(ScrollTest, NormalizedPositionMapsTheEndsAndIgnoresTheFixedAxis) {
  scroll->SetNormalizedPosition({1.0f, 0.7f});
  EXPECT_NEAR(X(), -2000.0f, 0.01f);
  EXPECT_EQ(content->transform.anchoredPosition.y, 0.0f);
  scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
  // Content narrower than the view has nowhere to go.
  content->transform.sizeDelta = {400, 300};
  // The content is now 400 wide in a view of 1000, so the pull of 300 to the left must be undone
  // within the second.
  scroll->SetNormalizedPosition({0, 0});
  Drag({900, 540}, {600, 540});
  Run(1.0);
  EXPECT_NEAR(X(), 0.0f, 0.5f);
}

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    GameObject* o = Box("email", {960, 540}, {600, 80});
    field = o->AddComponent<InputField>();
    field->textComponent = Box("Text", {0, 0}, {580, 70}, o, false)->AddComponent<Text>();
    field->placeholder = Box("Placeholder", {0, 0}, {580, 70}, o, false)->AddComponent<Text>();
    // Both listeners capture this and append to the fixture's vectors, so they must be gone before
    // those vectors are destroyed.
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
    Frame();
  }
  // The engine (torn down after these members) ends a focused edit as it goes.
  ~InputFieldTest() override {
    field->onEndEdit.RemoveAllListeners();
    field->onSubmit.RemoveAllListeners();
  }
  // Press and release are queued together and handled in the same frame, so the key is not held
  // into the next one.
  void Key(KeyCode key) {
    Input::PushKeyDown(key);
    Input::PushKeyUp(key);
    Frame();
  }
  void Type(const std::string& text) {
    Input::PushTextInput(text);
    Frame();
  }

  InputField* field;
  std::vector<std::string> ended;
  std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, ATapFocusesItAndTypingEditsAtTheCaret) {
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->placeholder->enabled());
  EXPECT_FALSE(Input::IsTextInputActive());

  Tap({960, 540});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::IsTextInputActive());
  Type("helo");
  // Moves the caret from 4 to 3, so the next letter goes in before the final o and leaves the
  // caret at 4.
  Key(KeyCode::LeftArrow);
  Type("l");
  EXPECT_EQ(field->text(), "hello");
  EXPECT_EQ(field->caretPosition(), 4u);
  EXPECT_EQ(field->textComponent->text, "hell|o") << "the caret shows where typing goes";
  EXPECT_FALSE(field->placeholder->enabled());
  Run(0.6);
  EXPECT_EQ(field->textComponent->text, "hello") << "it blinks";
  Key(KeyCode::RightArrow);
  EXPECT_EQ(field->textComponent->text, "hello|") << "a move shows it at once";
  // Backspace at the end takes the o and Delete at the start takes the h. The caret stays at 0, so
  // the next text goes in front of "ell".
  Key(KeyCode::End);
  Key(KeyCode::Backspace);
  Key(KeyCode::Home);
  Key(KeyCode::Delete);
  EXPECT_EQ(field->text(), "ell");
  Type("line\nbreak\t");  // one line: control characters are dropped
  EXPECT_EQ(field->text(), "linebreakell");

  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "linebreakell");
  EXPECT_EQ(submitted, std::vector<std::string>{"linebreakell"});
  EXPECT_EQ(ended, std::vector<std::string>{"linebreakell"});
  Type("more");
  EXPECT_EQ(field->text(), "linebreakell");
}

TEST_F(InputFieldTest, ALimitCountsCharactersAndBackspaceRemovesAWholeOne) {
  // The limit is in characters, not bytes: the two letters use two of the three places, and of
  // "bcd" only the b still fits.
  field->characterLimit = 3;
  Tap({960, 540});
  Type("\xe0\xa4\x85\xe0\xa4\x86");  // two Devanagari letters, six bytes
  Type("bcd");
  // The expected text is split into two literals because b is a hex digit: written together, it
  // would be read as part of the escape before it.
  EXPECT_EQ(field->text(),
            "\xe0\xa4\x85\xe0\xa4\x86"
            "b");
  Key(KeyCode::Backspace);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "\xe0\xa4\x85");
  field->SetText("abcdef");
  EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, ATapElsewhereEndsTheEditWithoutSubmitting) {
  Tap({960, 540});
  Type("abc");
  Tap({100, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"abc"});
  EXPECT_TRUE(submitted.empty());
  // Hiding a focused field ends its edit too.
  Tap({960, 540});
  // No frame is run after this, so hiding must end the edit and switch off text input at once.
  field->gameObject()->SetActive(false);
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_FALSE(Input::IsTextInputActive());
}

class SwitchTest : public UiTest {
 protected:
  SwitchTest() {
    GameObject* o = Box("music", {500, 500}, {200, 80});
    sw = o->AddComponent<SpriteSwitch>();
    sw->background = o->GetComponent<Image>();
    sw->onSprite = Sprite::Whole(std::make_shared<Texture>(2, 1));
    sw->offSprite = Sprite::Whole(std::make_shared<Texture>(1, 2));
    sw->handle = Box("handle", {0, 0}, {80, 80}, o, false);
    sw->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    // The first argument sets the state and the second holds back the event, so values starts out
    // empty while the off picture is already in place.
    sw->SetIsOn(false, false);
  }
  SpriteSwitch* sw;
  std::vector<float> values;
};

TEST_F(SwitchTest, ATapTogglesItAndSwapsThePicture) {
  EXPECT_EQ(sw->background->sprite, sw->offSprite);
  Tap({500, 500});
  EXPECT_TRUE(sw->IsOn());
  EXPECT_EQ(sw->background->sprite, sw->onSprite);
  EXPECT_EQ(sw->handle->transform.anchorMin.x, 1.0f);
  Tap({450, 500});
  EXPECT_FALSE(sw->IsOn());
  EXPECT_EQ(values, (std::vector<float>{1.0f, 0.0f}));

  sw->interactable = false;
  Tap({500, 500});
  EXPECT_FALSE(sw->IsOn());
  sw->SetIsOn(true, false);  // set by code: no event
  EXPECT_EQ(values.size(), 2u);
}

TEST_F(SwitchTest, ADragSettlesOnTheSideItWasPulledPastHalfOf) {
  // The switch is 200 wide and the pull is 70, or 0.35, short of half, so the handle goes back to
  // 0 and no event is raised.
  Drag({410, 500}, {480, 500});  // 35% of the way
  EXPECT_FALSE(sw->IsOn());
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(sw->HandlePosition(), 0.0f);

  Down({410, 500});
  Frame();
  Move({470, 500});
  Frame();
  EXPECT_NEAR(sw->HandlePosition(), 0.3f, 0.01f);  // follows the pointer
  EXPECT_FALSE(sw->IsOn());
  // Now 120 from where it was pressed, or 0.6 of the width, so letting go turns it on.
  Move({530, 500});
  Frame();
  Up({530, 500});
  Frame();
  EXPECT_TRUE(sw->IsOn());
  EXPECT_EQ(values, std::vector<float>{1.0f});  // a drag is not also a tap
  EXPECT_EQ(sw->HandlePosition(), 1.0f);
}

class KeysTest : public UiTest {};

// Polls from Update as game code would, counting the frames in which the key reads as newly
// pressed.
class BackKeyPoller : public Component {
 public:
  int seen = 0;

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++seen;
  }
};

TEST_F(KeysTest, KeyDownLastsOneFrameAndTheBackKeyIsEscape) {
  auto* poller = canvas->AddComponent<BackKeyPoller>();
  int raised = 0;
  Input::onBackKey().Subscribe(Delegate<>::Function([&raised] { ++raised; }));
  Input::PushBackKey();
  Frame();
  EXPECT_EQ(poller->seen, 1);
  EXPECT_EQ(raised, 1);
  Frame();
  EXPECT_EQ(poller->seen, 1);

  // Three pushes count as one press: repeats, in the same frame or a later one, neither read as a
  // new key down nor raise the back event again.
  Input::PushKeyDown(KeyCode::Escape);
  Input::PushKeyDown(KeyCode::Escape, true);  // the platform's auto-repeat
  Frame();
  Input::PushKeyDown(KeyCode::Escape, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::PushKeyUp(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(poller->seen, 2);
  EXPECT_EQ(raised, 2);
}

TEST_F(KeysTest, PauseAndPointerStateArriveThroughTheInputStep) {
  Input::PushApplicationPause(true);
  EXPECT_FALSE(engine.IsApplicationPaused());
  Frame();
  EXPECT_TRUE(engine.IsApplicationPaused());
  // The resume and the press are queued together, and one frame must deliver both.
  Input::PushApplicationPause(false);
  Down({10, 20});
  Frame();
  EXPECT_FALSE(engine.IsApplicationPaused());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Canvas::ScreenToCanvas(Input::mousePosition()), (Vector2{10, 20}));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
