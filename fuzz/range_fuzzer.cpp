// The CDN server's Range header: any header against any body size is served whole, as one
// range inside the body, or refused as unsatisfiable.

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "tools/cdn/file_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first eight bytes are the body's size, the rest the header's value.
  uint64_t bodySize = 0;
  if (size >= sizeof bodySize) {
    std::memcpy(&bodySize, data, sizeof bodySize);
    data += sizeof bodySize;
    size -= sizeof bodySize;
  }
  // Small sizes matter most; keep a few of the huge ones.
  if (bodySize >> 63 == 0) bodySize %= 1 << 20;
  ByteRange range = ParseRange(fuzz::Text(data, size), bodySize);
  switch (range.kind) {
    case ByteRange::Kind::Whole:
    case ByteRange::Kind::Unsatisfiable:
      break;
    case ByteRange::Kind::Partial:
      fuzz::Check(range.first <= range.last, "a range is not reversed");
      fuzz::Check(range.last < bodySize, "a range ends inside the body");
      break;
  }
  return 0;
}
