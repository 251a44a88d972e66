/*
 * Adds commands that find objects, push synthetic input and wait for frames to handle it. `tap`
 * and `hold` resolve a name with FindScriptObject, turn the object's centre into a window pixel,
 * trace the tap and then press there; `tap-at` starts from canvas coordinates instead. The press
 * goes to a position and not to an object, so the trace records both the target asked for and the
 * object hit. A missing or inactive target ends the script with exit code 2.
 */
#include "engine/run/ui_script_commands.h"

#include "engine/core/engine.h"
#include "engine/run/screenshots.h"
#include "engine/run/script.h"
#include "engine/run/trace.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

// At most this many candidates are named in an error.
constexpr size_t MAX_NAMED = 8;

std::string Lower(std::string s) {
  // tolower needs a value that fits unsigned char; a negative plain char, as UTF-8 bytes can be,
  // would be undefined behaviour.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string JoinPaths(const std::vector<GameObject*>& objects) {
  std::string out;
  for (size_t i = 0; i < objects.size() && i < MAX_NAMED; ++i) {
    out += (i ? ", " : "") + objects[i]->Path() +
           (objects[i]->ActiveInHierarchy() ? "" : " (inactive)");
  }
  // Eight objects are listed in full; with nine, the first eight are followed by the dots.
  if (objects.size() > MAX_NAMED) out += ", ...";
  return out;
}

void Walk(GameObject* object, const std::function<void(GameObject*)>& visit) {
  if (object->IsDestroyed()) return;
  visit(object);
  for (const auto& child : object->Children()) Walk(child.get(), visit);
}

// The window pixel at the centre of an object's rectangle.
Vector2 CentreOf(GameObject* object) {
  auto corners = object->transform.GetWorldCorners();
  // These corners are opposite each other, so their midpoint is the centre even when the rectangle
  // is rotated.
  Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  return Canvas::CanvasToScreen(centre);
}

std::string CheckNumbers(const std::vector<std::string>& args, size_t from) {
  for (size_t i = from; i < args.size(); ++i) {
    if (!ScriptRunner::Number(args[i])) return "'" + args[i] + "' is not a number";
  }
  return "";
}

// The object under a window pixel that a tap there reaches (its path), or "" for none.
std::string HitPath(Vector2 pixel) {
  auto hits = EventSystem::RaycastAll(pixel);
  return hits.empty() || !hits.front().gameObject ? "" : hits.front().gameObject->Path();
}

void TraceTap(const std::string& target, Vector2 pixel, const std::string& hit) {
  Vector2 at = Canvas::ScreenToCanvas(pixel);
  // `object` is null when nothing is hit. When something else lies on top, it names that object
  // and not the target.
  Trace::Emit("tap", {{"target", target},
                      {"x", at.x},
                      {"y", at.y},
                      {"object", hit.empty() ? Trace::Value(nullptr) : Trace::Value(hit)}});
}

// Down, `seconds` of real time, up; each push is dispatched by the next frame's input step,
// so the routine ends once the release has been handled.
Routine Press(Vector2 pixel, double seconds) {
  // A hold of 1.5 s goes: down, one frame, 1.5 s, up, one frame. A tap passes 0 and still has a
  // frame between down and up, so the two pushes are not handled in the same input step.
  Input::PushPointerDown(pixel.x, pixel.y);
  co_await NextFrame();
  if (seconds > 0.0) co_await WaitForSecondsRealtime(seconds);
  Input::PushPointerUp(pixel.x, pixel.y);
  co_await NextFrame();
}

GameObject* TargetOrFail(ScriptRunner& runner, const std::string& name) {
  std::string error;
  GameObject* object = FindScriptObject(name, error);
  if (!object) {
    runner.Fail(error, 2);
    return nullptr;
  }
  if (!object->ActiveInHierarchy()) {
    runner.Fail("'" + object->Path() + "' is not active, so it cannot be tapped", 2);
    return nullptr;
  }
  return object;
}

Routine Tap(ScriptRunner& runner, ScriptLine line) {
  GameObject* object = TargetOrFail(runner, line.args[0]);
  if (!object) co_return;
  Vector2 pixel = CentreOf(object);
  // Traced before the press, so the `tap` event precedes those its handlers raise. `object` is not
  // touched once the wait begins, so a handler may destroy it.
  TraceTap(line.args[0], pixel, HitPath(pixel));
  co_await Press(pixel, 0.0);
}

Routine TapAt(ScriptRunner&, ScriptLine line) {
  // The command's check has already made sure that both arguments are numbers, so the optionals
  // hold values.
  Vector2 at{static_cast<float>(*ScriptRunner::Number(line.args[0])),
             static_cast<float>(*ScriptRunner::Number(line.args[1]))};
  Vector2 pixel = Canvas::CanvasToScreen(at);
  TraceTap("", pixel, HitPath(pixel));
  co_await Press(pixel, 0.0);
}

Routine Hold(ScriptRunner& runner, ScriptLine line) {
  GameObject* object = TargetOrFail(runner, line.args[0]);
  if (!object) co_return;
  // The pixel is worked out once: an object that moves during the hold is not followed.
  Vector2 pixel = CentreOf(object);
  TraceTap(line.args[0], pixel, HitPath(pixel));
  co_await Press(pixel, *ScriptRunner::Number(line.args[1]));
}

Routine Back(ScriptRunner&, ScriptLine) {
  Input::PushBackKey();
  co_await NextFrame();
}

Routine CloseWindow(ScriptRunner&, ScriptLine) {
  Input::PushCloseRequest();
  co_await NextFrame();
}

Routine PauseApp(ScriptRunner&, ScriptLine) {
  // Emitted first, so that events raised while the pause is handled come after it in the trace.
  Trace::Emit("pause");
  Input::PushApplicationPause(true);
  co_await NextFrame();
}

Routine ResumeApp(ScriptRunner&, ScriptLine) {
  Trace::Emit("resume");
  Input::PushApplicationPause(false);
  co_await NextFrame();
}

Routine Type(ScriptRunner& runner, ScriptLine line) {
  EventSystem* events = EventSystem::current();
  GameObject* focused = events ? events->currentSelectedGameObject() : nullptr;
  if (!focused || !focused->GetComponent<InputField>()) {
    runner.Fail("no text field has focus: tap one first", 2);
    co_return;
  }
  std::string text;
  // Words are joined by single spaces, so extra spaces between unquoted words are lost; quotes
  // keep them.
  for (size_t i = 0; i < line.args.size(); ++i) text += (i ? " " : "") + line.args[i];
  Input::PushTextInput(text);
  co_await NextFrame();
}

Routine Shot(ScriptRunner& runner, ScriptLine line) {
  std::string error;
  if (!Screenshots::Take(line.args[0], error)) runner.Fail("no screenshot: " + error);
  co_return;
}

}  // namespace

GameObject* FindScriptObject(const std::string& pathOrName, std::string& error) {
  if (!Engine::Exists() || pathOrName.empty()) {
    error = "nothing to look for";
    return nullptr;
  }
  std::vector<GameObject*> roots = Engine::Get().AllRoots();
  if (pathOrName.find('/') != std::string::npos) {
    // "Canvas/Panel/Button" splits into root "Canvas" and rest "Panel/Button"; "Canvas/" leaves no
    // rest and means the root itself. Several roots may share a name, so the search goes on until
    // one of them holds the rest.
    std::string rootName = pathOrName.substr(0, pathOrName.find('/'));
    std::string rest = pathOrName.substr(rootName.size() + 1);
    for (GameObject* root : roots) {
      if (root->IsDestroyed() || root->name != rootName) continue;
      if (GameObject* found = rest.empty() ? root : root->Find(rest);
          found && !found->IsDestroyed())
        return found;
    }
  }
  std::vector<GameObject*> named;
  std::vector<GameObject*> similar;
  // A path that led nowhere goes on to the name search. Its last part, such as "Button", serves to
  // suggest objects whose names contain it, ignoring case.
  std::string lastPart =
      pathOrName.substr(pathOrName.rfind('/') == std::string::npos ? 0 : pathOrName.rfind('/') + 1);
  std::string needle = Lower(lastPart);
  for (GameObject* root : roots) {
    Walk(root, [&](GameObject* o) {
      if (o->name == pathOrName) {
        named.push_back(o);
      } else if (!needle.empty() && Lower(o->name).find(needle) != std::string::npos) {
        similar.push_back(o);
      }
    });
  }
  std::vector<GameObject*> active;
  std::copy_if(named.begin(), named.end(), std::back_inserter(active),
               [](GameObject* o) { return o->ActiveInHierarchy(); });
  // A sole namesake is returned even if inactive; TargetOrFail refuses it afterwards. Of three
  // namesakes with one active, that one is returned; with two active, the name is ambiguous and
  // the error lists all three.
  if (named.size() == 1) return named.front();
  if (active.size() == 1) return active.front();
  if (named.empty()) {
    error = "no object '" + pathOrName + "'";
    error += similar.empty() ? "" : " (similar: " + JoinPaths(similar) + ")";
  } else {
    error = "'" + pathOrName + "' names " + std::to_string(named.size()) +
            " objects: " + JoinPaths(named) + "; give a path";
  }
  return nullptr;
}

void RegisterUIScriptCommands() {
  // `from` is captured by value because the returned check stays in the command table after this
  // function ends.
  auto numbers = [](size_t from) {
    return [from](const std::vector<std::string>& args) { return CheckNumbers(args, from); };
  };
  ScriptRunner::RegisterCommand("tap", {1, 1, "tap NAME", nullptr, Tap});
  ScriptRunner::RegisterCommand(
      "tap-at", {2, 2, "tap-at X Y (canvas units from the lower left)", numbers(0), TapAt});
  ScriptRunner::RegisterCommand(
      "hold", {2, 2, "hold NAME SECONDS",
               [](const std::vector<std::string>& args) {
                 auto s = ScriptRunner::Number(args[1]);
                 return s && *s >= 0 ? "" : "'" + args[1] + "' is not a number of seconds";
               },
               Hold});
  ScriptRunner::RegisterCommand("back", {0, 0, "back", nullptr, Back});
  ScriptRunner::RegisterCommand("close-window", {0, 0, "close-window", nullptr, CloseWindow});
  ScriptRunner::RegisterCommand("pause", {0, 0, "pause", nullptr, PauseApp});
  ScriptRunner::RegisterCommand("resume", {0, 0, "resume", nullptr, ResumeApp});
  ScriptRunner::RegisterCommand("type", {1, -1, "type TEXT", nullptr, Type});
  ScriptRunner::RegisterCommand("screenshot", {1, 1, "screenshot FILE", nullptr, Shot});
}
