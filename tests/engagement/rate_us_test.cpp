/*
 * Plays the rating offer in the launched app, from the home button through the parental gate to
 * the questions and on to the rating or mail panel. Button1 on the first question opens the rating
 * panel; Button2 leads to a second question, whose Button1 opens the mail panel. Tests walk these
 * paths with the fixture's helpers and read the outcome from dialogs, toasts, opened links,
 * analytics and the stored rated flag. Results of the fake review flow and URL opener have to be
 * set before the step that uses them. A flow started with a callback reports its end through it,
 * and the home button shows whether the offer still stands.
 */
#include "engagement/mail_us_panel.h"
#include "engagement/rate_us_panel.h"
#include "engagement/rate_us_process.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"
#include "foundation/local_storage.h"
#include "shell/on_rate_us_btn_click.h"
#include "shell/rate_us_animator_button.h"
#include "shell/user_input.h"
#include "tests/engagement/engagement_fixture.h"
#include "ui/panel_counter.h"

#include <algorithm>

namespace {

struct OfferCase {
  int session;
  bool rated;
  bool shown;
};

// GoogleTest finds this overload through the namespace of the type and uses it to name the case;
// without it the parameter would be printed as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* out) {
  *out << "session " << c.session << (c.rated ? ", rated" : "");
}

class RateUsOffer : public EngagementTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RateUsOffer, ButtonShowsFromTheSecondSessionUntilRated) {
  const OfferCase& c = GetParam();
  LaunchSession(c.session, c.rated);
  EXPECT_EQ(RateUsButtonShown(), c.shown);
  ASSERT_NE(RateUsProcess::Instance, nullptr);
  // Quitting is the mirror image of the button: while the offer stands after a launch, the app
  // does not simply let the user go.
  EXPECT_EQ(RateUsProcess::Instance->AllowQuitting(), !c.shown);
}

// Session 1 lies below the threshold and session 2 is the first with the offer. The two cases for
// session 3 differ in the rated flag alone, so that flag is what hides the button.
INSTANTIATE_TEST_SUITE_P(Sessions, RateUsOffer,
                         ::testing::Values(OfferCase{1, false, false}, OfferCase{2, false, true},
                                           OfferCase{3, false, true}, OfferCase{3, true, false}));

class RateUsFlow : public EngagementTest {
 protected:
  void SetUp() override { LaunchSession(3); }
  // The home screen's button, the gate, then the first question.
  void StartFromHomeButton() {
    Press("RateUsButton");
    PassGate();
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's next
    // steps would still run and fail in turn.
    ASSERT_EQ(LastQuestion(), RateUsProcess::FIRST_QUESTION);
  }
  bool Open(SlidePopup* popup) const {
    // A panel counts as open while the counter holds it. A null panel or a missing counter reads
    // as closed, so an expectation that a panel is closed also passes when it does not exist.
    return popup && PanelCounter::Instance && PanelCounter::Instance->Contains(popup);
  }
};

TEST_F(RateUsFlow, HomeButtonAsksOnlyAfterTheGateIsPassed) {
  Press("RateUsButton");
  ASSERT_TRUE(ButtonAnimatorHandler::Instance->IsOpen());
  EXPECT_TRUE(world->Events("dialog_shown").empty());
  // Closes the gate without passing it. The offer is not used up by that, as the same button
  // starts the flow again below.
  ButtonAnimatorHandler::Instance->Close(false);
  world->Step(0.6);
  EXPECT_TRUE(world->Events("dialog_shown").empty());

  StartFromHomeButton();
  DialogBox* box = NewestBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->CloseBtn->gameObject()->ActiveSelf());
  EXPECT_EQ(world->Events("dialog_shown").back().value("type", ""), "Feedback");
}

struct ReviewCase {
  ReviewErrorCode request;
  ReviewErrorCode launch;
  bool rated;
};

void PrintTo(const ReviewCase& c, std::ostream* out) {
  *out << "request " << ReviewErrorCodeName(c.request) << ", launch "
       << ReviewErrorCodeName(c.launch);
}

class RateUsReview : public RateUsFlow, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(RateUsReview, TheAppCountsAsRatedOnlyWhenTheReviewFlowSucceeds) {
  const ReviewCase& c = GetParam();
  // Both results are set before the flow starts, because the fake answers with them as soon as the
  // rate button is pressed.
  world->fakes.review.requestError = c.request;
  world->fakes.review.launchError = c.launch;
  StartFromHomeButton();
  Answer("Button1");
  ASSERT_TRUE(Open(RateUsPanel::Instance));
  Press("RateButton");
  world->Step(1.0);
  EXPECT_FALSE(Open(RateUsPanel::Instance));
  EXPECT_EQ(world->fakes.review.requestCount, 1);
  // The launch is attempted only after a successful request, so a failed request leaves this count
  // at 0.
  EXPECT_EQ(world->fakes.review.launchCount, c.request == ReviewErrorCode::NoError ? 1 : 0);
  EXPECT_EQ(LocalStorage::HasEverRated(), c.rated);
  EXPECT_EQ(RateUsButtonShown(), !c.rated);
  // Holds for the failed reviews too, although the button is still shown then: one attempt in this
  // run is enough to let the user quit.
  EXPECT_TRUE(RateUsProcess::Instance->AllowQuitting());
  // A review that could not start says so.
  std::vector<std::string> toasts;
  for (const auto& e : world->Events("toast")) toasts.push_back(e.value("text", ""));
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), RateUsProcess::REVIEW_FAILED),
            c.rated ? 0 : 1);
  // The offer's state survives a restart.
  world->Restart();
  world->Launch();
  world->Step(1.0);
  EXPECT_EQ(RateUsButtonShown(), !c.rated);
}

// One of the three outcomes counts as rated, the one where both steps succeed. In the second case
// the launch value is never used, since the request has already failed.
INSTANTIATE_TEST_SUITE_P(Outcomes, RateUsReview,
                         ::testing::Values(ReviewCase{ReviewErrorCode::NoError,
                                                      ReviewErrorCode::NoError, true},
                                           ReviewCase{ReviewErrorCode::ErrorRequestingFlow,
                                                      ReviewErrorCode::NoError, false},
                                           ReviewCase{ReviewErrorCode::NoError,
                                                      ReviewErrorCode::PlayStoreNotFound, false}));

TEST_F(RateUsFlow, LaterDeclineAndCloseEndTheFlowAndKeepTheOffer) {
  struct Path {
    std::vector<std::string> answers;  // dialog answers, then a panel button if any
    std::string panelButton;
  };
  // Each row is one way out. The first two say yes and leave by a button of the rating panel, the
  // third closes the first question, and the last two say no to it and then decline or close the
  // second one.
  const Path paths[] = {
      {{"Button1"}, "DeclineButton"}, {{"Button1"}, "LaterButton"},  {{"CloseBtn"}, ""},
      {{"Button2", "Button2"}, ""},   {{"Button2", "CloseBtn"}, ""},
  };
  for (const Path& path : paths) {
    bool heard = false;
    // Starting the process directly skips the home button and the gate, so each row begins at the
    // first question. The callback stores the value it gets, so heard turns true only if it is
    // called with true.
    RateUsProcess::Instance->OnStartRatingProcess([&heard](bool value) { heard = value; });
    world->Step(0.6);
    for (const std::string& answer : path.answers) Answer(answer);
    // The full path is needed because the mail panel has a LaterButton of its own.
    if (!path.panelButton.empty()) Press("Canvas/Popups/RateUsPanel/Panel/" + path.panelButton);
    EXPECT_TRUE(heard);
    // The rows share one launched app, so each has to leave the process idle for the next one to
    // start.
    EXPECT_FALSE(RateUsProcess::Instance->IsRatingInProgress());
    EXPECT_FALSE(Open(MailUsPanel::Instance));
    EXPECT_FALSE(Open(RateUsPanel::Instance));
    EXPECT_TRUE(RateUsButtonShown());
    EXPECT_FALSE(LocalStorage::HasEverRated());
    EXPECT_EQ(world->fakes.review.requestCount, 0);
  }
  // And the question comes again on the next tap.
  world->ClearEvents();
  StartFromHomeButton();
}

TEST_F(RateUsFlow, AMailThatWasHandedOverEndsTheOfferWithItsTextEncoded) {
  StartFromHomeButton();
  Answer("Button2");
  EXPECT_EQ(LastQuestion(), RateUsProcess::SECOND_QUESTION);
  Answer("Button1");
  ASSERT_TRUE(Open(MailUsPanel::Instance));

  // Nothing typed (or only blanks): nothing happens and the panel stays.
  MailUsPanel::Instance->field->SetText("  ");
  Press("Canvas/Popups/MailUsPanel/Panel/SendButton");
  EXPECT_TRUE(OpenedUrls().empty());
  EXPECT_TRUE(Open(MailUsPanel::Instance));

  // Mixes an accented letter, a line break and characters with a meaning in links, so a missing
  // escape would cut the body short or add a cc field.
  MailUsPanel::Instance->field->SetText("Más & more?#\nBye&cc=x@y");
  Press("Canvas/Popups/MailUsPanel/Panel/SendButton");
  ASSERT_EQ(OpenedUrls().size(), 1u);
  EXPECT_EQ(OpenedUrls()[0],
            "mailto:support@rhymebox.example?subject=rhymebox%20Ver%3A%201.34%20%28Google%29"
            "&body=M%C3%A1s%20%26%20more%3F%23%0D%0ABye%26cc%3Dx%40y");
  // The typed text is the parent's: analytics gets its length in characters only.
  auto feedback = AnalyticsEvents("Feedback");
  ASSERT_EQ(feedback.size(), 1u);
  EXPECT_EQ(feedback[0].parameterName, "Mail");
  // Counted in characters: 12 before the line break, 1 for it and 10 after make 23. In UTF-8 bytes
  // it would be 24, since the accented letter takes two, and the CR LF pair that the link carries
  // is not counted either.
  EXPECT_EQ(feedback[0].parameterValue, "23");
  EXPECT_FALSE(Open(MailUsPanel::Instance));
  EXPECT_FALSE(RateUsButtonShown());
  // The mail ends the offer without setting the rated flag, so the button is hidden for a reason
  // other than a rating.
  EXPECT_FALSE(LocalStorage::HasEverRated());
}

TEST_F(RateUsFlow, AMailNoProgramTookSaysSoAndKeepsTheTextThePanelAndTheOffer) {
  StartFromHomeButton();
  Answer("Button2");
  Answer("Button1");
  ASSERT_TRUE(Open(MailUsPanel::Instance));
  // The opener now reports failure for each link, as if no mail program were installed.
  world->fakes.urlOpener.refuse = true;
  MailUsPanel::Instance->field->SetText("More songs please");
  Press("Canvas/Popups/MailUsPanel/Panel/SendButton");
  ASSERT_FALSE(world->Events("toast").empty());
  EXPECT_EQ(world->Events("toast").back().value("text", ""), MailUsPanel::MAIL_FAILED);
  EXPECT_TRUE(Open(MailUsPanel::Instance));
  EXPECT_EQ(MailUsPanel::Instance->field->text(), "More songs please");
  // The analytics event belongs to a successful handover, so a refused attempt leaves no trace
  // there.
  EXPECT_TRUE(AnalyticsEvents("Feedback").empty());
  EXPECT_TRUE(RateUsButtonShown());
  // Once a mail program takes it, it is sent.
  world->fakes.urlOpener.refuse = false;
  // The text is still in the field, so pressing again is enough. The count of 1 below also shows
  // that the refused attempt was not recorded as an opened link.
  Press("Canvas/Popups/MailUsPanel/Panel/SendButton");
  EXPECT_EQ(OpenedUrls().size(), 1u);
  EXPECT_FALSE(Open(MailUsPanel::Instance));
  EXPECT_FALSE(RateUsButtonShown());
}

TEST_F(RateUsFlow, MailLaterEndsTheFlowAndAStrayPanelLaterDoesNothing) {
  bool heard = false;
  RateUsProcess::Instance->OnStartRatingProcess([&heard](bool value) { heard = value; });
  world->Step(0.6);
  Answer("Button2");
  Answer("Button1");
  ASSERT_TRUE(Open(MailUsPanel::Instance));
  // The rating panel is not open: its later button must not act.
  RateUsPanel::Instance->OnLater();
  // Acting on the stray call would have ended the flow and run the callback while the mail panel
  // was still open.
  EXPECT_FALSE(heard);
  Press("Canvas/Popups/MailUsPanel/Panel/LaterButton");
  EXPECT_TRUE(heard);
  EXPECT_FALSE(Open(MailUsPanel::Instance));
  EXPECT_TRUE(RateUsButtonShown());
  EXPECT_TRUE(OpenedUrls().empty());
  EXPECT_TRUE(AnalyticsEvents("Feedback").empty());
}

TEST_F(RateUsFlow, ARatingWithACallbackStillLeavesOnlyThroughTheGate) {
  bool heard = false;
  RateUsProcess::Instance->OnStartRatingProcess([&heard](bool value) { heard = value; });
  ASSERT_TRUE(RateUsProcess::Instance->IsRatingInProgress());
  world->Step(0.6);
  // The first press closes the question, the second asks the way out.
  Input::PushBackKey();
  world->Step(0.6);
  EXPECT_FALSE(ButtonAnimatorHandler::Instance->IsOpen());
  Input::PushBackKey();
  world->Step(0.6);
  // The second press has opened the gate but must not have sent the app to the background yet;
  // that waits until the gate is passed.
  EXPECT_EQ(world->fakes.host.moveTaskToBackCount, 0);
  ASSERT_TRUE(ButtonAnimatorHandler::Instance->IsOpen());
  PassGate();
  // Leaving through the gate also ends the rating, so the starter's callback still gets its
  // answer.
  EXPECT_TRUE(heard);
  EXPECT_EQ(world->fakes.host.moveTaskToBackCount, 1);
}

TEST_F(RateUsFlow, OtherStartersAskTheFirstQuestion) {
  GameObject* guarded = world->engine().AddToActiveScene(GameObject::Create("Guarded"));
  guarded->AddComponent<Button>();
  auto* gatedStarter = guarded->AddComponent<RateUsAnimatorButton>();
  GameObject* plain = world->engine().AddToActiveScene(GameObject::Create("Plain"));
  plain->AddComponent<Button>();
  auto* plainStarter = plain->AddComponent<OnRateUsBtnClick>();
  world->Frame();

  gatedStarter->OnClickHandle();
  world->Step(0.6);
  // No dialog has been shown since the launch cleared the events, so the empty text means that
  // this starter is waiting for the gate.
  EXPECT_EQ(LastQuestion(), "");
  PassGate();
  EXPECT_EQ(LastQuestion(), RateUsProcess::FIRST_QUESTION);
  Answer("CloseBtn");
  // Both starters ask the same question, so without clearing the events the earlier dialog would
  // satisfy the last check.
  world->ClearEvents();
  // This starter has no gate in front: the question appears after a time step alone, with no
  // PassGate.
  plainStarter->OnClickHandle();
  world->Step(0.6);
  EXPECT_EQ(LastQuestion(), RateUsProcess::FIRST_QUESTION);
}

}  // namespace
