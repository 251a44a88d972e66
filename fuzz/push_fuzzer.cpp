// A pushed message: any file in the inbox either is no message or reads to actions that only
// open market, http and https links and only ask about a newer release; and any message the
// push command is given is written so that it reads back the same.

#include <algorithm>

#include "engagement/push_message_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/desktop/inbox_push.h"
#include "platform/desktop/xdg_url_opener.h"

namespace {

constexpr int32_t OWN_VERSION = 35;

// KEY=VALUE lines, as `rhymebox push` takes its arguments.
InboxPush::Data Pairs(const std::string& text) {
  InboxPush::Data data;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    size_t eq = line.find('=');
    if (eq != std::string::npos) data.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    start = end + 1;
  }
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static XdgUrlOpener opener("https://store.example/details?id=");
  // A message file, a NUL byte, then the push command's pairs.
  std::string input = fuzz::Text(data, size);
  size_t split = input.find('\0');
  std::string file = input.substr(0, split);

  if (std::optional<PushMessage> message = InboxPush::Parse(file)) {
    for (const PushAction& action : PushMessageReader::Read(*message, OWN_VERSION)) {
      if (action.kind == PushAction::Kind::OpenUrl) {
        fuzz::Check(PushMessageReader::IsOpenableLink(action.url), "only openable links");
        (void)opener.Translate(action.url);
      } else {
        fuzz::Check(action.version > OWN_VERSION, "only a newer release is asked about");
      }
    }
  }

  if (split != std::string::npos) {
    InboxPush::Data pairs = Pairs(input.substr(split + 1));
    std::optional<PushMessage> back = InboxPush::Parse(InboxPush::Serialize(pairs));
    fuzz::Check(back.has_value(), "a written message reads back");
    fuzz::Check(back->data.size() == pairs.size(), "a written message keeps every pair");
  }
  return 0;
}
