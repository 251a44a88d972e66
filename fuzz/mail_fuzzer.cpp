// The feedback mail's link: whatever the address, subject and typed text, the link is one the
// link check lets through, with exactly a subject and a body field, no attachment, no raw
// white space, and a body that reads back as the typed text (line breaks as CRLF).

#include <cctype>

#include "engagement/mail_link.h"
#include "fuzz/fuzz_support.h"
#include "platform/desktop/xdg_url_opener.h"

namespace {

std::string Decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
        std::isxdigit((unsigned char)text[i + 2])) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The text with every line break (CR, LF or CRLF) as CRLF.
std::string Crlf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static XdgUrlOpener opener("https://store.example/details?id=");
  // address NUL subject NUL body; a missing part is empty.
  std::string input = fuzz::Text(data, size);
  std::string parts[3];
  for (size_t part = 0, start = 0; part < 3 && start <= input.size(); ++part) {
    size_t end = part == 2 ? input.size() : std::min(input.find('\0', start), input.size());
    parts[part] = input.substr(start, end - start);
    start = end + 1;
  }
  const std::string& address = parts[0].empty() ? "support@rhymebox.example" : parts[0];
  std::string link = MailLink::Build(address, parts[1], parts[2]);

  fuzz::Check(opener.Translate(link) == link, "the link check lets the feedback mail through");
  size_t query = link.find('?');
  fuzz::Check(query != std::string::npos, "the link has fields");
  std::string fields = link.substr(query + 1);
  fuzz::Check(fields.rfind("subject=", 0) == 0, "the first field is the subject");
  size_t amp = fields.find('&');
  fuzz::Check(amp != std::string::npos && fields.find('&', amp + 1) == std::string::npos,
              "exactly two fields");
  fuzz::Check(fields.compare(amp + 1, 5, "body=") == 0, "the second field is the body");
  fuzz::Check(link.substr(0, query).find_first_of("?&#") == std::string::npos,
              "the address adds no field");
  fuzz::Check(Decoded(fields.substr(8, amp - 8)) == Crlf(parts[1]), "the subject reads back");
  fuzz::Check(Decoded(fields.substr(amp + 6)) == Crlf(parts[2]), "the body reads back");
  return 0;
}
