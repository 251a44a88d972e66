/*
 * Holds on to the controller it is given and otherwise does nothing: setters, Play, Rebind and
 * Step have empty bodies, and queries answer false or 0 whatever was set before. It defines the
 * same Animator methods as engine/anim/animator.cpp, so a program can link only one of the two.
 */
#include "engine/animator.h"

void Animator::SetController(AnimatorController controller) {
  SetController(std::make_shared<const AnimatorController>(std::move(controller)));
}
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
}
void Animator::SetBool(const std::string&, bool) {}
bool Animator::GetBool(const std::string&) const { return false; }
void Animator::SetInteger(const std::string&, int) {}
int Animator::GetInteger(const std::string&) const { return 0; }
void Animator::SetFloat(const std::string&, float) {}
float Animator::GetFloat(const std::string&) const { return 0.0f; }
void Animator::SetTrigger(const std::string&) {}
void Animator::ResetTrigger(const std::string&) {}
bool Animator::HasParameter(const std::string&) const { return false; }
void Animator::Play(const std::string&, float) {}
void Animator::Rebind() {}
bool Animator::IsClipPlaying(const std::string&) const { return false; }
float Animator::GetNormalizedTime() const { return 0.0f; }
// The callback is dropped without being stored, so it is never called.
void Animator::AddEvent(const std::string&, float, std::function<void()>) {}
void Animator::Step(float) {}
void Animator::Awake() {}
void Animator::OnDestroy() {}
