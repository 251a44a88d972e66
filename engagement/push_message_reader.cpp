/*
 * Translates the key and value pairs of a push message into typed actions for the caller to carry
 * out. Read checks each known key's value with IsOpenableLink or ParseVersion, and logs unusable
 * values through Shown. No state is kept between calls.
 */
#include "engagement/push_message_reader.h"

#include "engine/core/log.h"
#include "foundation/app_constants.h"
#include "platform/links.h"

#include <cctype>
#include <charconv>

namespace {

// A value fit for a log line: short and without control characters.
std::string Shown(std::string_view text) {
  std::string out;
  for (unsigned char c : text.substr(0, 80)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
  if (text.size() > 80) out += "...";
  return out;
}

}  // namespace

bool PushMessageReader::IsOpenableLink(std::string_view url) {
  return Links::IsOpenable(url);
}

std::optional<int32_t> PushMessageReader::ParseVersion(std::string_view text) {
  // from_chars accepts '-' but not '+', so a leading plus is removed by hand; a "+" alone then
  // counts as empty.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: a number beyond int32 sets the error, while "12a" parses as 12 without
  // one and stops short of the end.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<PushAction> PushMessageReader::Read(const PushMessage& message,
                                                int32_t ownBundleVersion) {
  std::vector<PushAction> actions;
  for (const auto& [key, value] : message.data) {
    if (key == AppConstants::PROMOKEYWORD) {
      if (IsOpenableLink(value)) {
        actions.push_back({PushAction::Kind::OpenUrl, value, 0});
      } else {
        Debug::LogWarning(
            "push: the promo link \"{}\" is dropped: only store pages and http or https "
            "links with a host are opened",
            Shown(value));
      }
    } else if (key == AppConstants::UPDATEAPPKEYWORD) {
      std::optional<int32_t> version = ParseVersion(value);
      if (!version) {
        Debug::LogWarning("push: the update \"{}\" is ignored: not a whole number", Shown(value));
      } else if (*version > ownBundleVersion) {
        actions.push_back({PushAction::Kind::AskUpdate, "", *version});
      } else {
        Debug::Log("push: the update to {} is not newer than this build ({})", *version,
                   ownBundleVersion);
      }
    }
  }
  return actions;
}
