#pragma once
// The length of an Ogg Vorbis file read from its pages, without decoding it or opening the
// sound device: the sample rate from the identification header on the first page, the
// sample count from the granule position of the stream's last complete page. Any thread.

#include <optional>
#include <string>

class OggVorbisLength {
 public:
  // Seconds; empty when the file is not a readable Ogg Vorbis stream (not found, another
  // codec, no complete page with a position). A file cut short gives the length up to its
  // last complete page, which is what a decoder plays of it.
  static std::optional<double> Read(const std::string& path);
};
