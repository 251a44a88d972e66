/*
 * Connects the engine's audio interface to the page's sound calls. LoadClip pairs a clip with a
 * browser id, and Play hands that id to a voice; the voice numbers are chosen here, and the other
 * calls pass them on unchanged.
 */
#include "engine/web/web_audio.h"

#include "engine/core/log.h"
#include "engine/web/web_calls.h"

namespace {

// A clip the browser fetches and decodes when first played.
class WebClip : public AudioClip {
 public:
  WebClip(std::string name, double length, int id) : AudioClip(std::move(name), length), id(id) {}
  const int id;
};

}  // namespace

WebAudio::WebAudio(std::function<std::string(const std::string&)> urlOf,
                   std::function<double(const std::string&)> lengthOf)
    : urlOf_(std::move(urlOf)), lengthOf_(std::move(lengthOf)) {}

std::shared_ptr<AudioClip> WebAudio::LoadClip(const std::string& name) {
  std::string url = urlOf_(name);
  if (url.empty()) {
    Debug::LogWarning("audio clip '{}' is not in the asset list", name);
    return nullptr;
  }
  // An unknown length is logged and set to 0 and the clip still loads, unlike a name without an
  // address, which gives no clip.
  double length = lengthOf_(name);
  if (length < 0.0) {
    Debug::LogWarning("audio clip '{}' has no known length", name);
    length = 0.0;
  }
  return std::make_shared<WebClip>(name, length, rb_web_clip_new(url.c_str()));
}

// Numbers count up from 1 and are not reused after CloseVoice, so an old number cannot reach a
// newer voice.
int WebAudio::OpenVoice() {
  return nextVoice_++;
}

void WebAudio::CloseVoice(int voice) {
  rb_web_voice_close(voice);
}

void WebAudio::Play(int voice, AudioClip& clip, bool loop, float volume, bool) {
  auto* web = dynamic_cast<WebClip*>(&clip);
  if (!web) {
    rb_web_voice_stop(voice);  // a clip with no sound of its own
    return;
  }
  rb_web_voice_play(voice, web->id, loop ? 1 : 0, volume);
}

void WebAudio::SetVolume(int voice, float volume) {
  rb_web_voice_volume(voice, volume);
}

void WebAudio::Pause(int voice) {
  rb_web_voice_pause(voice);
}

void WebAudio::Resume(int voice) {
  rb_web_voice_resume(voice);
}

void WebAudio::Stop(int voice) {
  rb_web_voice_stop(voice);
}
