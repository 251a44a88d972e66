/*
 * Checks the incremental SHA-256 against known digests, feeding the same text in pieces of
 * different sizes because the result must depend only on the bytes. One helper hashes with a fresh
 * object each time, and the last test reuses an object after its digest was taken.
 */
#include "platform/portable_sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last piece is cut to what remains. Empty text makes no Update call at all, so its digest
// comes from HexDigest alone.
std::string HashInPieces(const std::string& text, size_t piece) {
  PortableSha256 hash;
  for (size_t at = 0; at < text.size(); at += piece) {
    hash.Update(text.data() + at, std::min(piece, text.size() - at));
  }
  return hash.HexDigest();
}

}  // namespace

TEST(PortableSha256Test, KnownDigestsWhateverThePiecesTheBytesArriveIn) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    // 63, 64 and 65 fall on either side of the 64-byte block, where buffered bytes carry over
    // between calls.
    for (size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{100000}}) {
      if (piece == 1 && c.text.size() > 1000) continue;
      EXPECT_EQ(HashInPieces(c.text, piece), c.digest)
          << c.text.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST(PortableSha256Test, StartsAgainAfterADigest) {
  PortableSha256 hash;
  // If HexDigest did not reset the state, the second digest would be that of "xyzabc".
  hash.Update("xyz", 3);
  hash.HexDigest();
  hash.Update("abc", 3);
  EXPECT_EQ(hash.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
