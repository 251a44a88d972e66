/*
 * Asks the host whether the network is reachable; without a host, no.
 */
#include "foundation/tsr_internet.h"

#include "platform/host.h"
#include "platform/platform.h"

bool TsrInternet::Status() {
  const Host* host = Services().host;
  return host && host->InternetReachability() != NetworkReachability::NotReachable;
}
