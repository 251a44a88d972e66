#pragma once
// Whether the platform reports the internet reachable, over carrier data or a local network.
// Reads the platform's state only; no request is made.

class TsrInternet {
 public:
  static bool Status();
};
