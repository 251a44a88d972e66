/*
 * Finds a picture's format and size by trying fixed PNG offsets first, then a walk over JPEG
 * segments. Each reader checks `size` before it touches the bytes it needs.
 */
#include "engine/assets/picture_header.h"

#include <cstring>

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t BigEndian16(const uint8_t* p) {
  return (uint32_t{p[0]} << 8) | p[1];
}

std::optional<PictureHeader> Png(const uint8_t* data, size_t size) {
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the IHDR chunk: length, type, width, height.
  if (size < 24 || std::memcmp(data, SIGNATURE, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  // Signature (8), chunk length (4) and type (4) put the width at byte 16 and the height at 20.
  PictureHeader header{PictureFormat::Png, BigEndian32(data + 16), BigEndian32(data + 20)};
  if (header.width == 0 || header.height == 0) return std::nullopt;
  return header;
}

std::optional<PictureHeader> Jpeg(const uint8_t* data, size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  // Walks the marker segments up to the first start-of-frame, which holds the size.
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return std::nullopt;
    uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      // Moves one byte, not two, because the second 0xFF may itself begin the marker.
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;  // markers without a length
      continue;
    }
    // The length counts its own two bytes but not the marker's, so a value below 2 is malformed.
    uint32_t length = BigEndian16(data + at + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC fall inside the frame range but do not start a frame.
    bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // Marker (2), length (2), precision (1), height (2) and width (2) make 9 bytes, 7 of them
      // counted by the length. Height comes before width.
      if (at + 9 > size || length < 7) return std::nullopt;
      PictureHeader header{PictureFormat::Jpeg, BigEndian16(data + at + 7),
                           BigEndian16(data + at + 5)};
      if (header.width == 0 || header.height == 0) return std::nullopt;
      return header;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
    // A segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size) {
  if (data == nullptr) return std::nullopt;
  if (auto png = Png(data, size)) return png;
  return Jpeg(data, size);
}
