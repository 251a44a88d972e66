#pragma once
// Builds "mailto:" links whose subject and body stay text: everything but the unreserved
// characters is percent-encoded, so "&", "#", "?" and line breaks cannot end the body or add
// header fields, and line breaks become CRLF as mail wants. Plain functions of their inputs.

#include <string>
#include <string_view>

class MailLink {
 public:
  // Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ ; a lone "\n" or "\r" and a
  // "\r\n" each become "%0D%0A".
  static std::string Encode(std::string_view text);
  // "mailto:" ADDRESS "?subject=" SUBJECT "&body=", ready for the encoded body.
  static std::string Prefix(std::string_view address, std::string_view subject);
  // The whole link.
  static std::string Build(std::string_view address, std::string_view subject,
                           std::string_view body);
};
