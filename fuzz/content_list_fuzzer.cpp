// The content list (videos.json): whatever it holds, every video it yields has a base name
// whose download folder and file stay inside the app's video folder.

#include "fuzz/fuzz_support.h"
#include "library/video_catalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::ScratchDir() / "videos.json";
  fuzz::WriteFile(file, data, size);
  std::vector<VideoEntry> entries;
  std::string error;
  if (!VideoCatalogue::Load(file.string(), entries, error)) {
    fuzz::Check(!error.empty(), "a refused list says why");
    return 0;
  }
  const std::filesystem::path videos = "/data/PlayLocalFolder";
  for (const VideoEntry& entry : entries) {
    fuzz::Check(!entry.base.empty() && !entry.path.empty(), "an entry has a base name and path");
    // As the video button builds them: <folder>/<base> and <folder>/<base>/<base>.mp4.
    std::filesystem::path folder = videos.string() + "/" + entry.base;
    std::filesystem::path video = folder.string() + "/" + entry.base + ".mp4";
    fuzz::Check(fuzz::StaysInside(videos, folder) && fuzz::StaysInside(videos, video),
                "a video's folder and file stay in the video folder");
    fuzz::Check(folder.lexically_normal().parent_path() == videos,
                "a video's folder is one level below the video folder");
  }
  return 0;
}
