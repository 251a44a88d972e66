/*
 * Builds mailto links by percent-encoding text one byte at a time, so a multi-byte UTF-8 character
 * becomes several escapes.
 */
#include "engagement/mail_link.h"

#include <cctype>

namespace {

bool Unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// The high four bits pick the first digit and the low four the second: '&' is 0x26 and gives
// "%26". The unsigned type keeps both indexes within 0 to 15.
void AppendEncoded(std::string& out, unsigned char c) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  out += '%';
  out += HEX[c >> 4];
  out += HEX[c & 0x0f];
}

// The address keeps its "@"; anything that could start a query or a header is encoded.
std::string EncodeAddress(std::string_view address) {
  std::string out;
  for (unsigned char c : address) {
    if (Unreserved(c) || c == '@' || c == '+') {
      out += static_cast<char>(c);
    } else {
      AppendEncoded(out, c);
    }
  }
  return out;
}

}  // namespace

std::string MailLink::Encode(std::string_view text) {
  std::string out;
  // Room for three characters per byte; a lone line feed becomes six, so the string may still
  // grow.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      // Skips the second half of a CR LF pair, so "a\r\nb" gives one break, "a%0D%0Ab", not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "%0D%0A";
    } else if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      AppendEncoded(out, c);
    }
  }
  return out;
}

// Ends at "&body=", so whatever is appended must already be encoded.
std::string MailLink::Prefix(std::string_view address, std::string_view subject) {
  return "mailto:" + EncodeAddress(address) + "?subject=" + Encode(subject) + "&body=";
}

std::string MailLink::Build(std::string_view address, std::string_view subject,
                            std::string_view body) {
  return Prefix(address, subject) + Encode(body);
}
