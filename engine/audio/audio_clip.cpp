/*
 * Holds the installed loader and output, and the clips loaded so far. Load looks in the cache,
 * then in the missing names, then asks the loader; either outcome is remembered, so a name is not
 * asked for again until ClearCache.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <map>
#include <set>

namespace {

AudioLoader* loader = nullptr;
AudioOutput* output = nullptr;
// Starts at 1 because a source uses 0 to mean that it has no voice.
unsigned outputGeneration = 1;

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

// Names already reported as missing, so a clip asked for every tap is logged once.
std::set<std::string>& Missing() {
  static std::set<std::string> missing;
  return missing;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, double length) {
  return std::make_shared<AudioClip>(name, length < 0.0 ? 0.0 : length);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  if (Missing().count(name)) return nullptr;
  std::shared_ptr<AudioClip> clip = loader ? loader->LoadClip(name) : nullptr;
  if (!clip) {
    if (!loader)
      Debug::LogWarning("audio clip '{}' asked for with no audio loader installed", name);
    // A name asked for with no loader is remembered too; installing one clears it through
    // SetLoader.
    Missing().insert(name);
    return nullptr;
  }
  cache[name] = clip;
  return clip;
}

namespace Audio {

void SetLoader(AudioLoader* newLoader) {
  // Setting the same loader again keeps the cached clips and the missing names.
  if (newLoader != loader) ClearCache();
  loader = newLoader;
}
AudioLoader* Loader() {
  return loader;
}
void SetOutput(AudioOutput* newOutput) {
  if (newOutput != output) ++outputGeneration;
  output = newOutput;
}
unsigned OutputGeneration() {
  return outputGeneration;
}
AudioOutput* Output() {
  return output;
}

void ClearCache() {
  Cache().clear();
  Missing().clear();
}

}  // namespace Audio
