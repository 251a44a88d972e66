// Placeholder until the frame sets time.
#include "engine/time.h"
namespace Time {
double realtimeSinceStartup() { return RealClock().Now(); }
}
