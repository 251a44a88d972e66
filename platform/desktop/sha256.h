#pragma once
// SHA-256 of a byte stream fed in pieces (libcrypto's, which uses the CPU's SHA instructions
// where there are some). Not thread-safe: one owner at a time.

#include <cstddef>
#include <cstdint>
#include <string>

struct evp_md_ctx_st;

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // Starts again from no bytes.
  void Reset();
  void Update(const void* data, size_t size);
  // The digest of every byte fed since the last Reset, as 64 lower-case hex digits; the hash
  // starts again afterwards.
  std::string HexDigest();

  // Whether `text` is 64 hex digits (either case).
  static bool IsHexDigest(const std::string& text);

 private:
  evp_md_ctx_st* context_ = nullptr;
};
