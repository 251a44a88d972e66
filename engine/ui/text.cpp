#include "engine/ui/text.h"

namespace {

// Bytes of the UTF-8 sequence starting with `lead`; 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Decodes the code point at `i` and moves `i` past it; a malformed sequence gives U+FFFD.
char32_t Next(const std::string& s, size_t& i) {
  auto lead = static_cast<unsigned char>(s[i]);
  size_t n = SequenceLength(lead);
  if (n == 1 || i + n > s.size()) {
    ++i;
    return lead < 0x80 ? lead : 0xFFFD;
  }
  char32_t cp = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += n;
  return cp;
}

}  // namespace

TextScript Text::DetectScript(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = Next(utf8, i);
    if (cp >= 0x0900 && cp <= 0x097F) return TextScript::Devanagari;
  }
  return TextScript::Latin;
}

namespace Utf8 {

size_t Length(const std::string& s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++count) Next(s, i);
  return count;
}

size_t Offset(const std::string& s, size_t index) {
  size_t i = 0;
  for (size_t k = 0; k < index && i < s.size(); ++k) Next(s, i);
  return i;
}

}  // namespace Utf8
