// The link opener's check: nothing but http, https, store and mail links is handed to the
// system, nothing with a control character, a web link has a host and no white space, a store
// id is a package name, nothing starts with '-', and a mail link carries no attachment and no
// raw white space.

#include <algorithm>
#include <cctype>

#include "fuzz/fuzz_support.h"
#include "platform/desktop/xdg_url_opener.h"
#include "platform/links.h"

namespace {

const std::string STORE = "https://store.example/details?id=";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// A mail link's field name as a mail program reads it: percent escapes decoded.
std::string FieldName(std::string_view field) {
  std::string name;
  for (size_t i = 0; i < field.size() && field[i] != '=' && field[i] != '&'; ++i) {
    if (field[i] == '%' && i + 2 < field.size() && std::isxdigit((unsigned char)field[i + 1]) &&
        std::isxdigit((unsigned char)field[i + 2])) {
      name += static_cast<char>(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      name += field[i];
    }
  }
  return Lower(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static XdgUrlOpener opener(STORE);
  std::string url = fuzz::Text(data, size);
  std::string target = opener.Translate(url);
  if (target.empty()) return 0;
  fuzz::Check(std::none_of(target.begin(), target.end(),
                           [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
              "no control character is handed on");
  std::string lower = Lower(target);
  std::string scheme = lower.substr(0, lower.find(':'));
  bool web = scheme == "http" || scheme == "https";
  bool mail = scheme == "mailto";
  fuzz::Check(web || mail, "only http, https and mailto links are handed on");
  if (web) {
    fuzz::Check(Links::IsWebUrl(target), "a web link handed on has a host and no white space");
  }
  // What the app lets through to the opener, the opener lets through too (a store page
  // only with a store id that is a package name).
  if (!Links::StoreId(url).empty()) {
    const std::string id = Links::StoreId(url);
    fuzz::Check(
        std::all_of(id.begin(), id.end(),
                    [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; }),
        "a store id is a package name");
    fuzz::Check(target == STORE + id, "a store link opens the page of its id");
  }
  fuzz::Check(target.rfind("-", 0) != 0, "xdg-open never sees an option");
  if (Lower(url).rfind("market:", 0) == 0) {
    fuzz::Check(target.rfind(STORE, 0) == 0, "a store link opens the store's page");
  }
  if (mail) {
    fuzz::Check(
        std::none_of(target.begin(), target.end(), [](unsigned char c) { return std::isspace(c); }),
        "a mail link has no raw white space");
    size_t query = lower.find('?');
    bool attaches = false;
    for (size_t at = query; at != std::string::npos; at = lower.find('&', at + 1)) {
      std::string name = FieldName(std::string_view(target).substr(at + 1));
      if (name == "attach" || name == "attachment") {
        attaches = true;
      }
    }
    fuzz::Check(!attaches, "a mail link attaches no file");
  }
  return 0;
}
