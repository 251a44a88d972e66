#pragma once
// The factory of dialog and info boxes that every screen uses to ask or tell the user
// something. Each request makes a new box at once as the last child of `panel` (the newest on
// top) and opens it; boxes are not queued. Main thread only.
//
//   DialogBoxCreator::Instance->CreateNewDialogBox("Erase all videos?", "Yes", "No",
//       [](ButtonClickType answer) { ... }, DialogBoxType::Settings);
//
// The showClose overloads take a real bool only, so a label or a callback never picks them.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "ui/dialog_box.h"
#include "ui/dialog_types.h"
#include "ui/info_box.h"

#include <concepts>
#include <string>
#include <vector>

class DialogBoxCreator : public Component {
 public:
  static inline AppInstance<DialogBoxCreator> Instance;

  Prefab dialogBoxModel;
  Prefab infoBoxModel;
  GameObject* panel = nullptr;
  std::vector<DialogBoxTemplate> dialogBoxTemplates;

  // Button1: btn1 -> OPTION1, Button2: btn2 -> OPTION2, and CloseBtn -> CLOSE if showClose.
  template <std::same_as<bool> B>
  DialogBox* CreateNewDialogBox(const std::string& body, const std::string& btn1,
                                const std::string& btn2, B showClose, DialogCallback callback,
                                DialogBoxType dialogBoxType = DialogBoxType::Simple) {
    return CreateTwoOptions(body, btn1, btn2, showClose, std::move(callback), dialogBoxType, false);
  }
  // Button1 and Button2, no close button; isSecond sets the message in font size 50.
  DialogBox* CreateNewDialogBox(const std::string& body, const std::string& btn1,
                                const std::string& btn2, DialogCallback callback,
                                DialogBoxType dialogBoxType = DialogBoxType::Simple,
                                bool isSecond = false) {
    return CreateTwoOptions(body, btn1, btn2, false, std::move(callback), dialogBoxType, isSecond);
  }
  // Button1_Solo: btn1 -> OPTION1.
  DialogBox* CreateNewDialogBox(const std::string& body, const std::string& btn1,
                                DialogCallback callback,
                                DialogBoxType dialogBoxType = DialogBoxType::Simple) {
    return CreateOneOption(body, btn1, false, std::move(callback), dialogBoxType);
  }
  // Button1_Solo: btn1 -> OPTION1, and CloseBtn -> CLOSE if showClose.
  template <std::same_as<bool> B>
  DialogBox* CreateNewDialogBox(const std::string& body, const std::string& btn1, B showClose,
                                DialogCallback callback,
                                DialogBoxType dialogBoxType = DialogBoxType::Simple) {
    return CreateOneOption(body, btn1, showClose, std::move(callback), dialogBoxType);
  }
  // Button1_Solo: "OK" -> OPTION1.
  DialogBox* CreateNewDialogBox(const std::string& body, DialogCallback callback,
                                DialogBoxType dialogBoxType = DialogBoxType::Simple) {
    return CreateOneOption(body, "OK", false, std::move(callback), dialogBoxType);
  }
  // Button1_Solo: "OK", which only closes the box.
  DialogBox* CreateNewDialogBox(const std::string& body,
                                DialogBoxType dialogBoxType = DialogBoxType::Simple);

  InfoBox* CreateNewInfoBox(const std::string& body, const std::string& headline);

  // The first template of `type`, or null.
  const DialogBoxTemplate* GetDialogBoxType(DialogBoxType type) const;

  static constexpr int SECOND_FONT_SIZE = 50;

 protected:
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  DialogBox* CreateTwoOptions(const std::string& body, const std::string& btn1,
                              const std::string& btn2, bool showClose, DialogCallback callback,
                              DialogBoxType type, bool isSecond);
  DialogBox* CreateOneOption(const std::string& body, const std::string& btn1, bool showClose,
                             DialogCallback callback, DialogBoxType type);
  // A fresh copy of the model under `panel`, its message and callback set.
  DialogBox* NewBox(const std::string& body, DialogCallback callback);
  // The template, zero scale, the trace, then Open.
  DialogBox* Finish(DialogBox* box, DialogBoxType type);
};
