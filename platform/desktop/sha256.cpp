/*
 * Hashes bytes through one libcrypto digest context, which the constructor allocates and readies,
 * Update feeds, and HexDigest finishes and readies again for the next stream.
 */
#include "platform/desktop/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cassert>
#include <cctype>

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  assert(context_ != nullptr);
  Reset();
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(context_);
}

void Sha256::Reset() {
  EVP_DigestInit_ex(context_, EVP_sha256(), nullptr);
}

void Sha256::Update(const void* data, size_t size) {
  if (size > 0) EVP_DigestUpdate(context_, data, size);
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_, digest, &length);
  static const char* HEX = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3f gives '3' (index 3), then 'f' (index 15).
    text.push_back(HEX[digest[i] >> 4]);
    text.push_back(HEX[digest[i] & 0xf]);
  }
  // A finalised context takes no further updates until it is initialised again.
  Reset();
  return text;
}

bool Sha256::IsHexDigest(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                          [](unsigned char c) { return std::isxdigit(c) != 0; });
}
