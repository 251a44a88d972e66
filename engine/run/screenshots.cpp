/*
 * Forwards screenshot requests to a replaceable callback; while none is set, a request fails with
 * a reason instead of calling anything.
 */
#include "engine/run/screenshots.h"

namespace {

Screenshots::Taker& Current() {
  static Screenshots::Taker taker;
  return taker;
}

}  // namespace

namespace Screenshots {

void SetTaker(Taker taker) {
  Current() = std::move(taker);
}

bool Take(const std::string& path, std::string& error) {
  if (!Current()) {
    error = "nothing draws frames in this run";
    return false;
  }
  return Current()(path, error);
}

}  // namespace Screenshots
