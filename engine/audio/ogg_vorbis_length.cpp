#include "engine/audio/ogg_vorbis_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr size_t PAGE_HEADER = 27;
// The largest page: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr size_t MAX_PAGE = PAGE_HEADER + 255 + 255 * 255;
constexpr int64_t NO_POSITION = -1;
constexpr uint64_t FIRST_WINDOW = 16 * 1024;

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int64_t Le64(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
  return static_cast<int64_t>(value);
}

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting at 0, over the
// page with its checksum field taken as zero.
uint32_t PageCrc(const uint8_t* page, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

// The size of the whole page at `p` (header, lacing and body) when a complete, intact page
// starts there within `available` bytes; 0 otherwise.
size_t PageAt(const uint8_t* p, size_t available) {
  if (available < PAGE_HEADER || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
  size_t segments = p[26];
  if (available < PAGE_HEADER + segments) return 0;
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += p[PAGE_HEADER + i];
  size_t size = PAGE_HEADER + segments + body;
  if (size > available || PageCrc(p, size) != Le32(p + 22)) return 0;
  return size;
}

std::vector<uint8_t> ReadAt(std::ifstream& in, uint64_t offset, size_t count) {
  std::vector<uint8_t> bytes(count);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(in ? count : static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  in.clear();
  return bytes;
}

}  // namespace

std::optional<double> OggVorbisLength::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  auto fileSize = static_cast<uint64_t>(in.tellg());

  // The first page holds the identification header alone: packet type 1, "vorbis", the
  // version (0), the channel count and the sample rate.
  std::vector<uint8_t> head = ReadAt(in, 0, std::min<uint64_t>(fileSize, MAX_PAGE));
  size_t firstSize = PageAt(head.data(), head.size());
  if (firstSize == 0 || !(head[5] & 0x02)) return std::nullopt;  // not a stream's first page
  const uint8_t* packet = head.data() + PAGE_HEADER + head[26];
  size_t packetSize = firstSize - PAGE_HEADER - head[26];
  if (packetSize < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0 ||
      Le32(packet + 7) != 0 || packet[11] == 0) {
    return std::nullopt;
  }
  uint32_t rate = Le32(packet + 12);
  uint32_t serial = Le32(head.data() + 14);
  if (rate == 0) return std::nullopt;

  // The last complete page of this stream that has a position, searched backwards from the
  // end, a window at a time. A page is at most MAX_PAGE long, so one that begins before a
  // window's start lies whole in the next window, which ends MAX_PAGE past that start.
  // The first window is small: the last page is rarely longer than a few kilobytes.
  uint64_t window = FIRST_WINDOW;
  uint64_t end = fileSize;
  for (;;) {
    uint64_t start = end > window ? end - window : 0;
    std::vector<uint8_t> tail = ReadAt(in, start, static_cast<size_t>(end - start));
    for (size_t at = tail.size() >= PAGE_HEADER ? tail.size() - PAGE_HEADER + 1 : 0; at-- > 0;) {
      if (tail[at] != 'O' || PageAt(tail.data() + at, tail.size() - at) == 0) continue;
      const uint8_t* page = tail.data() + at;
      int64_t granule = Le64(page + 6);
      if (Le32(page + 14) != serial || granule == NO_POSITION) continue;
      if (granule < 0) return std::nullopt;
      return static_cast<double>(granule) / rate;
    }
    if (start == 0) return std::nullopt;
    end = std::min(end, start + MAX_PAGE);
    window = 2 * MAX_PAGE;
  }
}
