/*
 * Turns a cached or downloaded catalogue into panel items, pictures and a visible button. InIt
 * picks the source; either way UseJsonData filters the apps and starts LoadData, which makes the
 * items, plans one job per distinct picture and waits for the lanes that drain the shared job
 * list. The routines share plain counters without locks and rely on running on one thread, where
 * they interleave only at a co_await. Finish advances the stored version only after a complete,
 * cached download.
 */
#include "promotion/json_manager.h"

#include "engine/assets/assets.h"
#include "engine/assets/picture_header.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "engine/ui/raw_image.h"
#include "foundation/app_constants.h"
#include "foundation/songs_constants.h"
#include "menus/main_button.h"
#include "platform/file_service.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "playback/media_player_ui.h"
#include "promotion/catalogue_links.h"
#include "promotion/other_apps_promo_ui_manger.h"
#include "promotion/promo_icon_manger.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace {

// A steady clock, so that a change of the device's time cannot move the deadline or stretch a
// slice.
double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void JsonManager::Awake() {
  Instance = this;
}

void JsonManager::Start() {
  InIt();
}

void JsonManager::OnDestroy() {
  // Cleared only while it still points here, so a late destroy does not wipe out a newer instance.
  if (Instance == this) Instance = nullptr;
}

std::string JsonManager::MoreAppsDataFolderPath() {
  Host* host = Services().host;
  // Without a host the cache folder is relative to the working directory.
  std::string data = host ? host->PersistentDataPath() : std::string(".");
  return data + "/" + FOLDER_NAME + "/";
}

std::string JsonManager::MoreAppsDataFilePath(const std::string& identicalFileName) {
  return MoreAppsDataFolderPath() + identicalFileName;
}

bool JsonManager::FileExists(const std::string& name) const {
  FileService* files = Services().files;
  return files && files->Exists(MoreAppsDataFilePath(name));
}

// A failed write is logged and does not stop the load: the data in memory is still used, and the
// callers only hold the version back.
bool JsonManager::WriteFile(const std::string& name, const std::string& contents) {
  FileService* files = Services().files;
  if (!files) {
    Debug::LogWarning("no file service; {} not cached", name);
    return false;
  }
  std::string error;
  if (!files->Write(MoreAppsDataFilePath(name), contents, error)) {
    Debug::LogWarning("more-apps cache: {}", error);
    return false;
  }
  return true;
}

void JsonManager::InIt() {
  if (SongsActivity::Constants::DISABLE_ADS) {
    Trace::Emit("more_apps", {{"state", "disabled"}});
    // Marked done although nothing was loaded, so that code polling IsDone does not wait for ever.
    done_ = true;
    return;
  }
  loadDeadline_ = Seconds() + LoadDeadlineSeconds;
  float server = SongsActivity::Constants::promo_server_version();
  // The cache serves while the server's version is not above the stored one: with 3 on both sides
  // it is read, with 4 on the server it is passed over.
  if (FileExists(JsonFileName) && !(server > AppConstants::promo_version())) {
    if (GetLocalJson()) return;
    Debug::LogWarning("the cached more-apps catalogue does not read; fetching it again");
  }
  StartRoutine("GetOnlineJson", GetOnlineJson());
}

// True means that loading from the cache has been started, not that it has ended. On false nothing
// was started, so the caller is free to go to the network or to report failure.
bool JsonManager::GetLocalJson() {
  FileService* files = Services().files;
  if (!files) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!files->Read(MoreAppsDataFilePath(JsonFileName), bytes, error)) {
    Debug::LogWarning("more-apps cache: {}", error);
    return false;
  }
  std::optional<AllAppsData> catalogue =
      AllAppsData::FromJson(std::string(bytes.begin(), bytes.end()));
  if (!catalogue) return false;
  isFetchingOnline = false;
  Trace::Emit("more_apps", {{"state", "catalogue"}, {"source", "cache"}});
  UseJsonData(std::move(*catalogue));
  return true;
}

// `bytes` and `result` point at variables of the awaiting routine, which must stay alive until
// this one ends. The result starts as Failed, so an early exit that sets nothing else reports a
// failure, and `bytes` is written only on success.
Routine JsonManager::Fetch(std::string url, size_t maxBytes, std::vector<uint8_t>* bytes,
                           Fetched* result) {
  *result = Fetched::Failed;
  Web* web = Services().web;
  if (!web) {
    Debug::LogWarning("Link :{}, Error {}", url, "no web client");
    co_return;
  }
  std::shared_ptr<WebRequest> request = web->GetAtMost(url, maxBytes);
  // Checked every frame, so a body far larger than allowed is cut off early.
  bool tooLarge = false;
  bool late = false;
  while (!request->IsDone()) {
    if (request->Bytes().size() > maxBytes) {
      tooLarge = true;
      request->Abort();
    } else if (PastDeadline()) {
      late = true;
      request->Abort();
    }
    // If the abort has already ended the request, the loop leaves without spending another frame.
    if (request->IsDone()) break;
    co_await NextFrame();
  }
  if (late) {
    Debug::LogWarning("Link :{}, Error {}", url, "not here before the catalogue's deadline");
    co_return;
  }
  // The size is tested again because a body can pass the limit and complete between two frames,
  // unseen by the loop. An error text that begins with "Larger than" counts as the same refusal,
  // which LoadPicture, unlike a failure, does not record as a missed picture.
  if (tooLarge || request->Bytes().size() > maxBytes ||
      request->Error().rfind("Larger than", 0) == 0) {
    Debug::LogWarning("Link :{}, Error {}", url,
                      "larger than " + std::to_string(maxBytes) + " bytes");
    *result = Fetched::TooLarge;
    co_return;
  }
  if (!request->Error().empty()) {
    Debug::LogWarning("Link :{}, Error {}", url, request->Error());
    co_return;
  }
  *bytes = request->Bytes();
  *result = Fetched::Ok;
}

Routine JsonManager::GetOnlineJson() {
  const std::string link = SongsActivity::Constants::JSON_FILE_LINK;
  std::vector<uint8_t> bytes;
  Fetched fetched = Fetched::Failed;
  co_await Fetch(link, MAX_CATALOGUE_BYTES, &bytes, &fetched);
  std::optional<AllAppsData> catalogue;
  std::string text(bytes.begin(), bytes.end());
  if (fetched == Fetched::Ok) catalogue = AllAppsData::FromJson(text);
  if (!catalogue) {
    // What the last good download cached is better than nothing; it stays behind the version.
    if (FileExists(JsonFileName) && GetLocalJson()) co_return;
    Trace::Emit("more_apps", {{"state", "failed"}, {"url", link}});
    Finish(false);
    co_return;
  }
  // Set only after the fallback above, which leaves it false: a cached catalogue used because the
  // download failed must not advance the version in Finish.
  isFetchingOnline = true;
  Trace::Emit("more_apps", {{"state", "catalogue"}, {"source", "network"}});
  // The text is cached as it was received, before UseJsonData drops any app, so a later run
  // applies the link check afresh.
  catalogueCached_ = WriteFile(JsonFileName, text);
  UseJsonData(std::move(*catalogue));
}

void JsonManager::UseJsonData(AllAppsData catalogue) {
  _AllAppsData.AppsData.clear();
  for (AppsData& app : catalogue.AppsData) {
    if (!CatalogueLinks::IsOpenableStoreLink(app.GetLink())) {
      Debug::LogWarning(
          "more-apps catalogue: \"{}\" dropped, its store link \"{}\" is not a "
          "market or web link",
          app.Name, app.GetLink());
      continue;
    }
    _AllAppsData.AppsData.push_back(std::move(app));
  }
  std::vector<std::string> promoImageLinks;
  std::vector<std::string> thumbnailLinks;
  // Built after the filter, so that one index means the same app in both link lists, the texture
  // lists and the items.
  for (const AppsData& app : _AllAppsData.AppsData) {
    promoImageLinks.push_back(app.ImageLink);
    thumbnailLinks.push_back(app.ThumbnailLink);
  }
  StartRoutine("LoadData", LoadData(std::move(promoImageLinks), std::move(thumbnailLinks)));
}

Routine JsonManager::LoadData(std::vector<std::string> promoImageLinks,
                              std::vector<std::string> ThumbnailImageLinks) {
  // Full size from the start, so Place can write by index in whatever order the lanes finish.
  promoTextures_.assign(promoImageLinks.size(), nullptr);
  thumbnailTextures_.assign(ThumbnailImageLinks.size(), nullptr);
  // The items must exist before a lane runs, because Place looks them up by index and would find
  // none to give the picture to.
  co_await ShowPromoItems();
  PlanPictures(promoImageLinks, ThumbnailImageLinks);
  // A lane may finish (and count itself off) before the next one starts.
  const size_t lanes = std::min(PICTURE_LANES, jobs_.size());
  // Never more lanes than jobs: 2 pictures start 2 lanes, and with no pictures the count is 0 and
  // the wait below is already satisfied.
  lanesRunning_ = lanes;
  for (size_t lane = 0; lane < lanes; ++lane)
    StartRoutine("PictureLane" + std::to_string(lane), PictureLane());
  // Bound to a name first: a capturing lambda made inside co_await is destroyed twice by g++ 12.
  std::function<bool()> lanesDone = [this] { return lanesRunning_ == 0; };
  co_await WaitUntil(lanesDone);
  ShowThumbnailItems(thumbnailTextures_);
  Finish(true);
}

void JsonManager::PlanPictures(const std::vector<std::string>& promoLinks,
                               const std::vector<std::string>& thumbnailLinks) {
  jobs_.clear();
  nextJob_ = 0;
  std::map<std::string, size_t> jobOf;
  // Returns whether the link got a job. A refused link must not be counted in firstRowLeft_, since
  // no Place call would ever count it off again.
  auto add = [&](const std::string& link, size_t index, bool promo) {
    if (!CatalogueLinks::IsFetchablePictureLink(link)) {
      Debug::LogWarning("more-apps catalogue: picture link \"{}\" is not a web link", link);
      return false;
    }
    std::string name = CatalogueLinks::CacheFileName(link);
    // emplace keeps an existing entry, so a repeated link leads back to its first job: for A, B, A
    // the job of A holds indices 0 and 2 and that of B holds 1. Keying by file name also keeps two
    // lanes from writing the same file.
    auto [found, isNew] = jobOf.emplace(name, jobs_.size());
    if (isNew) jobs_.push_back({link, name, {}, {}});
    PictureJob& job = jobs_[found->second];
    (promo ? job.promoIndices : job.thumbnailIndices).push_back(index);
    return true;
  };
  firstRowLeft_ = 0;
  for (size_t index = 0; index < promoLinks.size(); ++index) {
    // add stands first in the condition because every promo link needs its job, while only those
    // of the first row are counted.
    if (add(promoLinks[index], index, true) && index < FIRST_ROW_ITEMS) ++firstRowLeft_;
  }
  for (size_t index = 0; index < thumbnailLinks.size(); ++index)
    add(thumbnailLinks[index], index, false);
  // With no first-row picture under way, no Place call would bring the count down to 0, so the
  // button is shown from here.
  if (firstRowLeft_ == 0) ShowButton();
}

Routine JsonManager::PictureLane() {
  while (nextJob_ < jobs_.size()) {
    // No co_await lies between the test and the increment, so two lanes cannot take the same job.
    // The pointer is held across a co_await, so jobs_ must not grow or be cleared while a lane
    // runs.
    const PictureJob* job = &jobs_[nextJob_++];
    std::shared_ptr<Texture> texture;
    if (PastDeadline()) {
      // Jobs left over at the deadline are still taken and placed without a picture. That lets the
      // first-row count reach 0 and the lanes end, while the flag holds the version back.
      pictureMissed_ = true;
    } else {
      co_await LoadPicture(job, &texture);
    }
    Place(*job, texture);
  }
  --lanesRunning_;
}

bool JsonManager::PastDeadline() const {
  return loadDeadline_ > 0.0 && Seconds() > loadDeadline_;
}

Routine JsonManager::LoadPicture(const PictureJob* job, std::shared_ptr<Texture>* out) {
  FileService* files = Services().files;
  const std::string path = MoreAppsDataFilePath(job->name);
  std::vector<uint8_t> bytes;
  std::string error;
  if (files && files->Exists(path)) {
    // The read takes main-thread time, so it is put off when the slice is used up: 0.003 s into a
    // slice, with a budget of 0.002 s, it waits for the next frame and starts a new slice there.
    if (OverBudget()) {
      NoteSlice();
      co_await NextFrame();
      sliceStart_ = Seconds();
    }
    if (!files->Read(path, bytes, error)) {
      Debug::LogWarning("more-apps cache: {}", error);
      co_return;
    }
    co_await Decode(std::move(bytes), job->name, out);
    if (!*out) {
      // Fetched again at the next start.
      Debug::LogWarning("more-apps cache: {} does not decode; deleted", job->name);
      files->Delete(path);
    }
    co_return;
  }
  Fetched fetched = Fetched::Failed;
  co_await Fetch(job->link, MAX_PICTURE_BYTES, &bytes, &fetched);
  // A picture refused for its size stays refused; a failed transfer is tried again.
  if (fetched != Fetched::Ok) {
    if (fetched == Fetched::Failed) pictureMissed_ = true;
    co_return;
  }
  // Copied before the bytes are moved into Decode, because the file is cached as it was received,
  // and only once it is known to decode.
  std::string contents(bytes.begin(), bytes.end());
  co_await Decode(std::move(bytes), job->name, out);
  // A picture that does not decode is never cached; it will not decode next time either.
  if (*out && !WriteFile(job->name, contents)) pictureMissed_ = true;
}

// Called just before a budget pause and after the last item is made, so the frames spent waiting
// there are not measured.
void JsonManager::NoteSlice() {
  longestSlice_ = std::max(longestSlice_, Seconds() - sliceStart_);
}

bool JsonManager::OverBudget() const {
  return Seconds() - sliceStart_ > FRAME_BUDGET_SECONDS;
}

Routine JsonManager::Decode(std::vector<uint8_t> bytes, std::string name,
                            std::shared_ptr<Texture>* out) {
  *out = nullptr;
  // The sides come from the header, so an oversized picture is refused before memory is spent on
  // its pixels.
  std::optional<PictureHeader> header = ReadPictureHeader(bytes.data(), bytes.size());
  if (!header) {
    Debug::LogWarning("more-apps picture {}: not a PNG or JPEG", name);
    co_return;
  }
  if (header->width > MAX_PICTURE_SIDE || header->height > MAX_PICTURE_SIDE) {
    Debug::LogWarning("more-apps picture {}: {}x{} is larger than {} on a side", name,
                      header->width, header->height, MAX_PICTURE_SIDE);
    co_return;
  }
  // Four bytes a pixel, multiplied as size_t. A picture of 4096 by 4096 takes 67,108,864 bytes, so
  // four of them fill the budget of 256 MiB exactly and a fifth is left out.
  size_t pixels = size_t{header->width} * header->height * 4;
  if (decodedBytes_ + pixels > MAX_DECODED_BYTES) {
    Debug::LogWarning("more-apps picture {}: over the loader's memory budget; left out", name);
    co_return;
  }
  ImageLoader* loader = Assets::GetImageLoader();
  if (!loader) co_return;
  // Counted before it is decoded, so that lanes side by side stay within the budget.
  decodedBytes_ += pixels;
  std::shared_ptr<PendingPicture> pending = loader->LoadBytesLater(std::move(bytes), name);
  std::function<bool()> ready = [pending] { return pending->IsReady(); };
  if (!pending->IsReady()) co_await WaitUntil(ready);
  *out = pending->Take();
  // No picture was kept, so its share of the budget goes back to the later ones.
  if (!*out) decodedBytes_ -= pixels;
}

Routine JsonManager::ShowPromoItems() {
  items_.clear();
  if (!ItemModel || !ItemParent) co_return;
  sliceStart_ = Seconds();
  for (size_t index = 0; index < _AllAppsData.AppsData.size(); ++index) {
    if (OverBudget()) {
      NoteSlice();
      co_await NextFrame();
      sliceStart_ = Seconds();
    }
    GameObject* item = Instantiate(ItemModel, ItemParent);
    OtherAppsPromoUIManger* ui = item ? item->GetComponent<OtherAppsPromoUIManger>() : nullptr;
    // An item that could not be made still gets an empty entry; without it the later items would
    // move up and receive the pictures of other apps.
    items_.emplace_back(ui);
    if (!item) continue;
    // Unique, so that a script can tap one.
    item->name += std::to_string(index + 1);
    // Only the link is set here. Without a texture the item keeps the template's picture until
    // Place brings its own.
    if (ui) ui->LoadPromoImage(nullptr, _AllAppsData.AppsData[index].GetLink());
  }
  NoteSlice();
}

void JsonManager::Place(const PictureJob& job, const std::shared_ptr<Texture>& texture) {
  for (size_t index : job.promoIndices) {
    promoTextures_[index] = texture;
    if (index < items_.size() && texture) {
      if (OtherAppsPromoUIManger* ui = items_[index].Get(); ui && ui->PromoImage)
        ui->PromoImage->texture = texture;
    }
    // Counted off whether or not a picture came, so a failed one cannot hold the button back. With
    // three pictures expected the count goes 2, 1, 0, and the third to arrive shows the button.
    if (index < FIRST_ROW_ITEMS && firstRowLeft_ > 0 && --firstRowLeft_ == 0) ShowButton();
  }
  for (size_t index : job.thumbnailIndices) thumbnailTextures_[index] = texture;
}

void JsonManager::ShowThumbnailItems(Textures textures) {
  // A routine of its own, so that an icon that stays inactive does not keep LoadData from reaching
  // Finish.
  StartRoutine("ShowThumbnail", ShowThumbnail(std::move(textures)));
}

Routine JsonManager::ShowThumbnail(Textures textures) {
  PromoIconManger* icon = _PromoIconManger;
  if (!icon) co_return;
  // The icon can be destroyed during the wait, so it is held weakly and looked up again
  // afterwards.
  WeakRef<PromoIconManger> weak(icon);
  // Bound to a name first: a capturing lambda made inside co_await is destroyed twice by g++ 12.
  std::function<bool()> iconActive = [weak] {
    PromoIconManger* alive = weak.Get();
    // A destroyed icon ends the wait too; otherwise the routine would wait on it for ever.
    return alive == nullptr || alive->gameObject()->ActiveInHierarchy();
  };
  co_await WaitUntil(iconActive);
  if (PromoIconManger* alive = weak.Get()) alive->StartShowingThumbnail(std::move(textures));
}

void JsonManager::ShowButton() {
  // A catalogue without an app to show leaves the button hidden: it would open an empty panel.
  if (buttonShown_ || _AllAppsData.AppsData.empty()) return;
  // PlanPictures, Place and Finish can all get here; the flag lets only the first call with an app
  // to show take effect.
  buttonShown_ = true;
  if (MainButton::Instance) MainButton::Instance->moreAppsLoaded = true;
  // The button is the icon's first child; the player shows it again when it closes.
  if (_PromoIconManger && !MediaPlayerUI::IsOpen()) {
    GameObject* icon = _PromoIconManger->gameObject();
    if (icon->ChildCount() > 0) icon->GetChild(0)->SetActive(true);
  }
}

void JsonManager::Finish(bool loaded) {
  done_ = true;
  if (!loaded) return;
  // If any of the three fails, the stored version stays behind. With 4 on the server and 3 stored,
  // one missed picture leaves the 3, and the next start goes to the network again, reusing the
  // pictures already cached.
  bool cached = isFetchingOnline && catalogueCached_ && !pictureMissed_;
  if (cached) AppConstants::set_promo_version(SongsActivity::Constants::promo_server_version());
  bool shown = !_AllAppsData.AppsData.empty();
  ShowButton();
  Trace::Emit("more_apps", {{"state", shown ? "shown" : "empty"},
                            {"apps", _AllAppsData.AppsData.size()},
                            {"source", isFetchingOnline ? "network" : "cache"},
                            {"version_advanced", cached}});
}
