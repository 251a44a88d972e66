#pragma once
// The background fetch of the remote-config document: started once at start-up, it asks the
// web client for the document and, when a JSON object arrives, caches it in the data dir for
// the next start (this run keeps the values it started with). A failed fetch, or a document
// larger than the cap (whose transfer ends as soon as it passes it), leaves the old cache in
// place. Main thread only.

#include <cstddef>
#include <memory>
#include <string>

class Web;
class WebRequest;

class RemoteConfigFetch {
 public:
  // `url` empty: nothing is fetched.
  void Start(Web& web, const std::string& url, const std::string& dataDir, size_t maxBytes);
  // Checks the request; called once per frame.
  void Poll();
  bool IsRunning() const { return request_ != nullptr; }

 private:
  std::shared_ptr<WebRequest> request_;
  std::string dataDir_;
  size_t maxBytes_ = 0;
};
