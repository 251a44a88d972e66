/*
 * Writes ad activity to the trace as JSON objects that start from the same two fields, network and
 * kind.
 */
#include "ads/ad_trace.h"

#include "engine/run/trace.h"

namespace tsr::ads {

void AdTrace::Request(const std::string& network, const std::string& kind,
                      std::optional<bool> childDirected, std::optional<std::string> rating) {
  nlohmann::json fields = {{"network", network}, {"kind", kind}};
  // An unset optional is written as JSON null, so "not stated" stays distinct from false and the
  // key is present either way.
  fields["child_directed"] = childDirected ? nlohmann::json(*childDirected) : nlohmann::json();
  fields["rating"] = rating ? nlohmann::json(*rating) : nlohmann::json();
  Trace::Emit("ad_requested", std::move(fields));
}

void AdTrace::Emit(const std::string& event, const std::string& network, const std::string& kind,
                   nlohmann::json extra) {
  nlohmann::json fields = {{"network", network}, {"kind", kind}};
  // update throws on a non-object, hence the check; on equal keys the value from extra wins.
  if (extra.is_object()) fields.update(extra);
  Trace::Emit(event, std::move(fields));
}

}  // namespace tsr::ads
