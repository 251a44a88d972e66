#pragma once
// The pointing hand shown once per install over the first video button. Setting Instance
// hides the previous hand. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string>

class Helper2D : public Component {
 public:
  static Helper2D* Instance() { return _Instance; }
  // Hides the pointer of the previous hand first.
  static void SetInstance(Helper2D* helper);

  RectTransform* helperTransform = nullptr;
  RectTransform* targetTransform = nullptr;  // scene reference only
  std::string firstRun = "true";

  // Shows the hand if this install has not shown one yet (`shouldMove` has no effect).
  void ShowHelper(bool shouldMove);
  void HideHelper();

  static constexpr const char* FIRST_RUN_KEY = "firstRun";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Vector2 initialPos;
  static inline AppInstance<Helper2D> _Instance;
};
