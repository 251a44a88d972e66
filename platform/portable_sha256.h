#pragma once
// SHA-256 of a byte stream fed in pieces, in plain C++ (no library, no CPU extension), for
// the builds that have no libcrypto: the browser's hashes a video as its chunks arrive, so
// memory stays flat whatever the file's size. Not thread-safe: one owner at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class PortableSha256 {
 public:
  PortableSha256() { Reset(); }

  // Starts again from no bytes.
  void Reset();
  void Update(const void* data, size_t size);
  // The digest of every byte fed since the last Reset, as 64 lower-case hex digits; the hash
  // starts again afterwards.
  std::string HexDigest();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state_{};
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;  // bytes fed
};
