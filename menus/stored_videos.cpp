/*
 * Scans a folder's direct subfolders for finished videos and turns the totals into a translated
 * line of text. Measure returns a plain value that both Describe overloads only read, so the text
 * is as old as the scan. The overload that takes storage figures starts from the plain line and
 * appends to it.
 */
#include "menus/stored_videos.h"

#include "foundation/texts.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

StoredVideos StoredVideos::Measure(const std::string& folder) {
  namespace fs = std::filesystem;
  StoredVideos stored;
  std::error_code error;
  // Only real folders and files count: links (which the app never makes) are not followed.
  if (!fs::is_directory(fs::symlink_status(folder, error))) return stored;
  fs::directory_iterator it(folder, error);
  if (error) return stored;
  for (const fs::directory_entry& entry : it) {
    // A separate error code for each entry lets one unreadable entry be skipped while the scan
    // goes on.
    std::error_code entryError;
    if (!fs::is_directory(entry.symlink_status(entryError))) continue;
    // For a subfolder "abc" only "abc/abc.mp4" is looked at; whatever else lies in it is not
    // counted.
    fs::path video = entry.path() / (entry.path().filename().string() + ".mp4");
    if (!fs::is_regular_file(fs::symlink_status(video, entryError))) continue;
    uintmax_t size = fs::file_size(video, entryError);
    // Leaving before both additions keeps the count and the bytes in step.
    if (entryError) continue;
    ++stored.count;
    stored.bytes += size;
  }
  return stored;
}

std::string StoredVideos::Describe() const {
  if (count == 0) return Texts::Tr("No videos on this device");
  constexpr double MB = 1000.0 * 1000.0;
  double megabytes = static_cast<double>(bytes) / MB;
  std::string size;
  // Tested first because one decimal would print 40,000 bytes as "0.0 MB". Above it, 4,200,000
  // bytes read "4.2 MB" and 61,300,000 read "61 MB".
  if (bytes < 100'000) {
    size = Texts::Tr("less than 0.1 MB");
  } else if (megabytes >= 1000.0) {
    size = Texts::Format(Texts::Tr("{0} GB"), {fmt::format("{:.1f}", megabytes / 1000.0)});
  } else if (megabytes < 10.0) {
    size = Texts::Format(Texts::Tr("{0} MB"), {fmt::format("{:.1f}", megabytes)});
  } else {
    size = Texts::Format(Texts::Tr("{0} MB"), {fmt::format("{:.0f}", megabytes)});
  }
  return Texts::Format(Texts::Tr(count == 1 ? "{0} video \u00b7 {1}" : "{0} videos \u00b7 {1}"),
                       {std::to_string(count), size});
}

std::string StoredVideos::Describe(const StorageFigures& storage) const {
  std::string line = Describe();
  // A negative figure adds nothing to the line. 999,500,000 free bytes read "1.0 GB", while
  // 999,400,000 read "999 MB".
  if (storage.freeBytes >= 0.0) {
    constexpr double GB = 1000.0 * 1000.0 * 1000.0;
    // In gigabytes from what would round to 1000 MB.
    line = storage.freeBytes >= GB - 500'000.0
               ? Texts::Format(Texts::Tr("{0} \u00b7 {1} GB free"),
                               {line, fmt::format("{:.1f}", storage.freeBytes / GB)})
               : Texts::Format(Texts::Tr("{0} \u00b7 {1} MB free"),
                               {line, fmt::format("{:.0f}", storage.freeBytes / (GB / 1000.0))});
  }
  // Short enough for the line to stay one line: the browser keeps the videos, or may clear
  // them when its disk runs short.
  if (storage.kept >= 0) {
    line = Texts::Format(
        Texts::Tr(storage.kept == 1 ? "{0} \u00b7 kept safe" : "{0} \u00b7 may be cleared"),
        {line});
  }
  return line;
}
