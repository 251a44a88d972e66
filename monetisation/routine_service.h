#pragma once
// Runners of step-wise routines for code that is not itself a scene component: a plain object
// hands its routine to a runner, which steps it on the frame loop. Main thread only.

#include <string>

#include "engine/core/routine.h"

namespace tsr::routines {

// Names one routine that a runner steps; empty when nothing was started.
struct RoutineHandle {
  std::string name;
  bool Valid() const { return !name.empty(); }
};

class IRoutineService {
 public:
  virtual ~IRoutineService() = default;
  virtual RoutineHandle StartRoutine(Routine routine) = 0;
  virtual void StopRoutine(const RoutineHandle& routine) = 0;
  virtual void StopAllRoutines() = 0;
};

class IRoutineObjService : public IRoutineService {};

}  // namespace tsr::routines
