/*
 * Maps libVLC plugin files into the process with dlopen, ahead of their first use. PluginFolder
 * picks the directory, FirstPlayPlugins gives paths relative to it, and Load joins the two and
 * opens the files in list order. The handles go into one process-wide list behind a mutex. An
 * empty folder name stands for "none found", and Load answers it with 0.
 */
#include "platform/desktop/vlc_plugin_preload.h"

#include <dlfcn.h>
#include <vlc/vlc.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Never closed: libVLC binds to them later, and closing would undo the work.
std::mutex handlesMutex;
// Built on first use; Load holds handlesMutex while it touches the vector, as several threads may
// be loading.
std::vector<void*>& Handles() {
  static std::vector<void*> handles;
  return handles;
}

// The error_code overload reports failure without throwing, so a missing or unreadable path simply
// counts as no folder.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

std::string VlcPluginPreload::PluginFolder() {
  if (const char* list = std::getenv("VLC_PLUGIN_PATH"); list && *list) {
    std::string all = list;
    // Walks the colon-separated entries. With "/a:/b" (size 5) the first pass finds the colon at 2
    // and tries "/a", the second starts at 3, finds no colon and tries "/b" up to 5; `at` is then
    // 6 and the loop ends.
    for (size_t at = 0; at <= all.size();) {
      size_t end = all.find(':', at);
      if (end == std::string::npos) end = all.size();
      fs::path folder = all.substr(at, end - at);
      if (!folder.empty() && IsFolder(folder)) return folder.string();
      at = end + 1;
    }
  }
  Dl_info info{};
  // Asks the dynamic loader which file holds libvlc_new, which finds the library actually in use
  // wherever it is installed.
  if (dladdr(reinterpret_cast<void*>(&libvlc_new), &info) == 0 || !info.dli_fname) return "";
  std::error_code error;
  // Symbolic links are resolved so that the folder is sought beside the real file; if that fails,
  // the loader's own name for it serves.
  fs::path library = fs::canonical(info.dli_fname, error);
  if (error) library = info.dli_fname;
  fs::path folder = library.parent_path() / "vlc" / "plugins";
  return IsFolder(folder) ? folder.string() : "";
}

const std::vector<std::string>& VlcPluginPreload::FirstPlayPlugins() {
  // What a first play of an H.264/AAC MP4 file maps into the process, read from
  // /proc/PID/maps before and after it; the heavy decoders first. libVLC probes the
  // cheaper decoders, meta readers and picture converters in turn before it settles, so
  // those are on the list too.
  static const std::vector<std::string> plugins = {
      "codec/libavcodec_plugin.so",
      "demux/libmp4_plugin.so",
      "codec/libfaad_plugin.so",
      "video_chroma/libswscale_plugin.so",
      "video_output/libvmem_plugin.so",
      "access/libfilesystem_plugin.so",
      "codec/libdav1d_plugin.so",
      "codec/libtheora_plugin.so",
      "codec/libvorbis_plugin.so",
      "codec/libmpg123_plugin.so",
      "codec/libsvgdec_plugin.so",
      "codec/libjpeg_plugin.so",
      "codec/libpng_plugin.so",
      "codec/libaraw_plugin.so",
      "codec/libcdg_plugin.so",
      "codec/liblpcm_plugin.so",
      "codec/libspdif_plugin.so",
      "access/libdvdnav_plugin.so",
      "access/liblibbluray_plugin.so",
      "access/libvdr_plugin.so",
      "audio_filter/libscaletempo_plugin.so",
      "audio_filter/libugly_resampler_plugin.so",
      "audio_mixer/libfloat_mixer_plugin.so",
      "demux/libplaylist_plugin.so",
      "lua/liblua_plugin.so",
      "meta_engine/libfolder_plugin.so",
      "meta_engine/libtaglib_plugin.so",
      "stream_extractor/libarchive_plugin.so",
      "stream_filter/libadf_plugin.so",
      "stream_filter/libcache_read_plugin.so",
      "stream_filter/libdecomp_plugin.so",
      "stream_filter/libhds_plugin.so",
      "stream_filter/libinflate_plugin.so",
      "stream_filter/libprefetch_plugin.so",
      "stream_filter/librecord_plugin.so",
      "stream_filter/libskiptags_plugin.so",
      "text_renderer/libtdummy_plugin.so",
      "video_chroma/libchain_plugin.so",
      "video_chroma/libgrey_yuv_plugin.so",
      "video_chroma/libi420_10_p010_plugin.so",
      "video_chroma/libi420_nv12_plugin.so",
      "video_chroma/libi420_rgb_mmx_plugin.so",
      "video_chroma/libi420_rgb_plugin.so",
      "video_chroma/libi420_rgb_sse2_plugin.so",
      "video_chroma/libi420_yuy2_mmx_plugin.so",
      "video_chroma/libi420_yuy2_plugin.so",
      "video_chroma/libi420_yuy2_sse2_plugin.so",
      "video_chroma/libi422_i420_plugin.so",
      "video_chroma/libi422_yuy2_mmx_plugin.so",
      "video_chroma/libi422_yuy2_plugin.so",
      "video_chroma/libi422_yuy2_sse2_plugin.so",
      "video_chroma/librv32_plugin.so",
      "video_chroma/libyuvp_plugin.so",
      "video_chroma/libyuy2_i420_plugin.so",
      "video_chroma/libyuy2_i422_plugin.so",
      "video_filter/libscale_plugin.so",
  };
  return plugins;
}

int VlcPluginPreload::Load(const std::string& folder, const std::vector<std::string>& relativePaths,
                           const std::atomic<bool>& stop) {
  if (folder.empty()) return 0;
  int opened = 0;
  for (const std::string& relative : relativePaths) {
    // Looked at between files only: a dlopen already under way finishes before a stop takes
    // effect.
    if (stop) break;
    fs::path path = fs::path(folder) / relative;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) continue;
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) continue;
    // Locked only once dlopen has returned, so a slow load does not keep other threads from
    // recording their handles.
    std::lock_guard lock(handlesMutex);
    Handles().push_back(handle);
    // Counts successful opens: a plugin that was already in the process yields a handle too and
    // adds one.
    ++opened;
  }
  return opened;
}
