#pragma once
// Loads, ahead of time, the libVLC plugins (and the libraries they need) that the first play
// of one of the app's videos (H.264 video and AAC sound in MP4) would otherwise load on the
// spot. libVLC finds a plugin already in the process and only binds to it, so the first tap
// plays as fast as the later ones. Each plugin is opened with RTLD_LAZY | RTLD_LOCAL, as
// libVLC itself opens it, and kept open for the life of the process; a plugin that is not
// installed is skipped. Safe on any thread (the dynamic loader serialises itself).

#include <atomic>
#include <string>
#include <vector>

class VlcPluginPreload {
 public:
  // The plugin folder: the first directory of VLC_PLUGIN_PATH that exists, else vlc/plugins
  // beside the libvlc library this program runs with. "" when neither is found.
  static std::string PluginFolder();

  // The plugins a first play loads, relative to the plugin folder.
  static const std::vector<std::string>& FirstPlayPlugins();

  // Opens each plugin of `relativePaths` found in `folder`, stopping early once `stop` is
  // set. Returns how many are now open.
  static int Load(const std::string& folder, const std::vector<std::string>& relativePaths,
                  const std::atomic<bool>& stop);
};
