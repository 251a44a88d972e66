/*
 * Holds the process's one set of service pointers, initially all null.
 */
#include "platform/platform.h"

PlatformServices& Services() {
  static PlatformServices services;
  return services;
}
