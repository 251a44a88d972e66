#pragma once
// A scene component that steps routines on behalf of plain objects. The generic runner lives
// on its own persistent object "GENERIC" for the rest of the run.

#include "engine/core/app_scope.h"

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "monetisation/routine_service.h"

namespace tsr::routines {

class EngineRoutine : public Component, public IRoutineObjService {
 public:
  static inline const std::string GENERIC = "GENERIC";

  // The generic runner, created on first use (and again if its object has been destroyed).
  static IRoutineService* GenericInsance();
  static IRoutineService* GetGenericInstance() { return GenericInsance(); }
  // Always a new runner on a new persistent object named `name`.
  static IRoutineObjService* GetInstance(const std::string& name);

  RoutineHandle StartRoutine(Routine routine) override;
  void StopRoutine(const RoutineHandle& routine) override;
  void StopAllRoutines() override;
  // Destroys the runner's object (at the end of the frame) with its routines.
  virtual void Destroy();

 private:
  static inline AppLocal<WeakRef<EngineRoutine>> genericInsance;
  uint64_t nextId = 0;
};

}  // namespace tsr::routines
