#include "foundation/video_library.h"

void VideoLibrary::DownloadStarted(const std::string& name, Stopper stop) {
  std::erase_if(*downloads, [&name](const auto& entry) { return entry.first == name; });
  downloads->emplace_back(name, std::move(stop));
}

int VideoLibrary::StopAllDownloads() {
  stopping->Invoke();
  // Taken out first: a stop may register nothing new, but it must not walk a changing list.
  std::vector<std::pair<std::string, Stopper>> running = std::move(*downloads);
  downloads->clear();
  int stopped = 0;
  for (const auto& [name, stop] : running) {
    if (stop && stop()) ++stopped;
  }
  return stopped;
}
