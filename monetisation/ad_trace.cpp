/*
 * Builds the field lists of ad events and passes them to the trace, with network and kind leading
 * each list.
 */
#include "monetisation/ad_trace.h"

#include <vector>

namespace tsr::ads {

void AdTrace::Request(const std::string& network, const std::string& kind,
                      std::optional<bool> childDirected, std::optional<std::string> rating) {
  // Absent values are written as null, not left out, so every request has the same four fields.
  // The optional itself is tested, which keeps a tag of false distinct from no tag.
  Trace::Emit("ad_requested",
              {{"network", network},
               {"kind", kind},
               {"child_directed", childDirected ? Trace::Value(*childDirected) : nullptr},
               {"rating", rating ? Trace::Value(*rating) : nullptr}});
}

void AdTrace::Emit(const std::string& event, const std::string& network, const std::string& kind,
                   std::initializer_list<Trace::Field> extra) {
  std::vector<Trace::Field> fields = {{"network", network}, {"kind", kind}};
  fields.insert(fields.end(), extra.begin(), extra.end());
  Trace::Emit(event, fields);
}

}  // namespace tsr::ads
