#pragma once
// Keep one instance of an object alive across scene loads: the first copy survives, a copy in
// a scene loaded later destroys its own object.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

template <typename Tag>
class DontDestroy : public Component {
 public:
  static DontDestroy* Instance() { return _instance; }

 protected:
  void Awake() override {
    if (_instance && _instance != this) {
      Destroy(gameObject());
      return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
  }
  void OnDestroy() override {
    if (_instance == this) _instance = nullptr;
  }

 private:
  static inline AppInstance<DontDestroy> _instance;
};

// For the user-interface canvas.
class DontDestroy_Canvas : public DontDestroy<struct CanvasTag> {};
// For the canvas of the parental gate, over every other one.
class DontDestroy_GateCanvas : public DontDestroy<struct GateCanvasTag> {};
// For other objects that must outlive scene loads.
class DontDestroy_SceneObject : public DontDestroy<struct SceneObjectTag> {};
