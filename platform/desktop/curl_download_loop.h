#pragma once
// The one thread that moves every running file download of a web client: a libcurl multi
// handle with each download's transfer in it, so any number of downloads cost one thread. The
// thread starts with the first download and sleeps in the multi handle's poll while nothing
// arrives; a new download or a stop wakes it at once. What a finished transfer leaves to do
// to its file (the last of its hash, the sync and the rename) goes to the app's job pool, so
// one download's end never holds up the others' bytes.
//
// Threads: Add and Wake on any thread (Add from the download's Start); the rest is the
// thread's own. Every download handed in must have settled (see CurlFileDownload) before
// the loop is destroyed.

#include <mutex>
#include <thread>
#include <vector>

typedef void CURLM;
class CurlFileDownload;

class CurlDownloadLoop {
 public:
  CurlDownloadLoop() = default;
  ~CurlDownloadLoop();
  CurlDownloadLoop(const CurlDownloadLoop&) = delete;
  CurlDownloadLoop& operator=(const CurlDownloadLoop&) = delete;

  // Hands `download` to the thread, which starts its transfer. False when libcurl could not
  // give the loop its multi handle (nothing was handed in).
  bool Add(CurlFileDownload* download);
  // Makes the thread look at its downloads now (one of them is stopping).
  void Wake();

 private:
  void Run();

  std::mutex mutex_;
  // Guarded by mutex_.
  std::vector<CurlFileDownload*> arriving_;
  bool stopping_ = false;
  CURLM* multi_ = nullptr;
  std::thread thread_;
};
