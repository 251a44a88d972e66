/*
 * Lends plain objects a persistent component on which their routines can run. Starting a routine
 * gives it a generated name, and the returned handle carries that name so that StopRoutine can
 * find it again.
 */
#include "monetisation/engine_routine.h"

#include "engine/core/engine.h"

namespace tsr::routines {

IRoutineService* EngineRoutine::GenericInsance() {
  if (EngineRoutine* runner = genericInsance->Get()) return runner;
  // The downcast holds because GetInstance creates an EngineRoutine in every case.
  genericInsance = static_cast<EngineRoutine*>(GetInstance(GENERIC));
  return genericInsance->Get();
}

IRoutineObjService* EngineRoutine::GetInstance(const std::string& name) {
  GameObject* holder = Engine::Get().AddToActiveScene(GameObject::Create(name));
  DontDestroyOnLoad(holder);
  return holder->AddComponent<EngineRoutine>();
}

RoutineHandle EngineRoutine::StartRoutine(Routine routine) {
  // The first name is "routine-1", the next "routine-2". Each runner counts for itself, so a
  // handle is meaningful only to the runner that issued it.
  RoutineHandle handle{"routine-" + std::to_string(++nextId)};
  Component::StartRoutine(handle.name, std::move(routine));
  return handle;
}

void EngineRoutine::StopRoutine(const RoutineHandle& routine) {
  if (routine.Valid()) Component::StopRoutine(routine.name);
}

void EngineRoutine::StopAllRoutines() {
  Component::StopAllRoutines();
}

// The leading :: selects the engine's free function; without it the name would resolve to this
// member, which takes no argument.
void EngineRoutine::Destroy() {
  ::Destroy(gameObject());
}

}  // namespace tsr::routines
