#pragma once
// A launched app in a chosen session, with helpers that answer the newest dialog box, pass or
// close the parental gate and read the links handed to the system.

#include "engagement/analytics_script.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "foundation/app_constants.h"
#include "menus/button_animator_handler.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dialog_box.h"
#include "ui/dialog_box_creator.h"

#include <string>
#include <vector>

class EngagementTest : public ShellTest {
 protected:
  // Starts session `session` (the counter is bumped at launch); `rated` sets the rated flag.
  void LaunchSession(int session, bool rated = false) {
    Screen::SetSize(1920, 1080);
    world->fakes.prefs.SetInt(AppConstants::SESSIONCOUNTER, session - 1);
    world->fakes.prefs.SetInt(AppConstants::HAS_RATED_APP, rated ? 1 : 0);
    world->Launch();
    world->Step(1.0);
    world->ClearEvents();
  }

  // The box shown last, while it is still open.
  DialogBox* NewestBox() const {
    GameObject* panel = DialogBoxCreator::Instance ? DialogBoxCreator::Instance->panel : nullptr;
    if (!panel) return nullptr;
    for (size_t i = panel->ChildCount(); i-- > 0;) {
      GameObject* child = panel->GetChild(i);
      if (child->IsDestroyed()) continue;
      if (auto* box = child->GetComponent<DialogBox>()) return box;
    }
    return nullptr;
  }
  // The text of the last dialog shown, "" for none since the events were cleared.
  std::string LastQuestion() const {
    auto shown = world->Events("dialog_shown");
    return shown.empty() ? "" : shown.back().value("text", "");
  }
  // Presses "Button1", "Button2" or "CloseBtn" of the newest box.
  void Answer(const std::string& which) {
    DialogBox* box = NewestBox();
    ASSERT_NE(box, nullptr) << "no dialog box to answer with " << which;
    Button* button = which == "Button1"   ? box->Button1
                     : which == "Button2" ? box->Button2
                                          : box->CloseBtn;
    ASSERT_TRUE(button && button->gameObject()->ActiveInHierarchy()) << which << " not shown";
    button->Press();
    world->Step(0.6);
  }
  void Press(const std::string& name) {
    GameObject* object = world->Find(name);
    ASSERT_NE(object, nullptr) << name;
    Button* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    button->Press();
    world->Step(0.6);
  }
  // Holds the gate's button until its fill has run, then lets go.
  void PassGate() {
    ASSERT_TRUE(ButtonAnimatorHandler::Instance && ButtonAnimatorHandler::Instance->IsOpen());
    GameObject* hold = world->Find("HoldButton");
    ASSERT_NE(hold, nullptr);
    hold->GetComponent<ButtonAnimator>()->OnPointerDown(PointerEventData{});
    world->Step(2.5);
    hold->GetComponent<ButtonAnimator>()->OnPointerUp(PointerEventData{});
    world->Step(0.6);
  }
  bool RateUsButtonShown() const {
    GameObject* button = world->Find("RateUsButton");
    return button && button->ActiveSelf();
  }
  const std::vector<std::string>& OpenedUrls() const { return world->fakes.urlOpener.openedUrls; }
  std::vector<LoggedEvent> AnalyticsEvents(const std::string& name) {
    if (AnalyticsScript::Instance) AnalyticsScript::Instance->Flush();
    std::vector<LoggedEvent> found;
    for (const LoggedEvent& e : world->fakes.analytics.Events()) {
      if (e.name == name) found.push_back(e);
    }
    return found;
  }
};
