#pragma once
// Reads the kind and size of a PNG or JPEG picture from its first bytes, without decoding it,
// so that a caller can refuse a picture too large to decode before spending memory and time on
// it. A plain function of the bytes: safe on any input.

#include <cstddef>
#include <cstdint>
#include <optional>

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Png;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Nothing when the bytes are not a PNG or JPEG picture with a size in its header, or the
// size is zero.
std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size);
