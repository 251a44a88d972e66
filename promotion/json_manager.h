#pragma once
// The more-apps catalogue loader. When it first runs it decides between the catalogue cached in
// "MoreAppsData" and the network, fetches the catalogue and its pictures, caches them, fills the
// more-apps panel with one promo item per app, hands the thumbnails to the cycling icon and
// shows the more-apps button. Nothing loads while cross-promotion is switched off.
//
// Cache rules: the catalogue text is replaced atomically; each picture is cached under a name
// made from a hash of its URL; the local catalogue version advances only once the catalogue and
// every picture that could be fetched are cached. A cache that does not parse is fetched again;
// a cached picture that does not decode is deleted, and fetched again at the next start.
//
// The items are made first, with the template's picture. Pictures are then fetched (or read
// from the cache) PICTURE_LANES at a time and decoded away from the frame, the panel's first
// pictures first; the more-apps button shows as soon as the first row of the panel is ready.
// The whole load, the catalogue's own fetch included, has a deadline (LoadDeadlineSeconds from
// its start): what has not arrived by then is left out, and what has is shown. Main thread; cached
// pictures are read a few per frame within a time budget.

#include "engine/assets/texture.h"
#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "promotion/all_apps_data.h"
#include "promotion/other_apps_promo_ui_manger.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PromoIconManger;
class WebRequest;

class JsonManager : public Component {
 public:
  static inline AppInstance<JsonManager> Instance;

  // The catalogue in use.
  AllAppsData _AllAppsData;
  // The cycling thumbnail icon; its first child is the more-apps button.
  PromoIconManger* _PromoIconManger = nullptr;
  // One promo item (an object with an OtherAppsPromoUIManger), copied under ItemParent per app.
  Prefab ItemModel;
  GameObject* ItemParent = nullptr;
  // This run took the catalogue from the network.
  bool isFetchingOnline = false;

  static inline const std::string JsonFileName = "MoreAppData.json";
  static inline const std::string FOLDER_NAME = "MoreAppsData";
  // Bodies larger than these are refused (the transfer is ended as soon as it passes them).
  static constexpr size_t MAX_CATALOGUE_BYTES = 4u << 20;
  static constexpr size_t MAX_PICTURE_BYTES = 8u << 20;
  // Pictures wider or taller than this are refused before decoding.
  static constexpr uint32_t MAX_PICTURE_SIDE = 4096;
  // Decoded pixels the loader keeps in all; pictures past it stay empty.
  static constexpr size_t MAX_DECODED_BYTES = 256u << 20;
  // Main-thread time per frame spent reading cached pictures and making items.
  static constexpr double FRAME_BUDGET_SECONDS = 0.002;
  // Pictures fetched and decoded side by side.
  static constexpr size_t PICTURE_LANES = 4;
  // Items of the panel's first row: the button shows once their pictures are settled.
  static constexpr size_t FIRST_ROW_ITEMS = 3;
  // Seconds, in real time, that the whole load may take.
  static inline AppLocal<double> LoadDeadlineSeconds{20.0};

  // Decides between cache and network and starts loading. Runs when the component first runs.
  void InIt();
  // Loading has ended, with or without a catalogue.
  bool IsDone() const { return done_; }
  // The longest stretch of main-thread time the loader's picture and item work took in one
  // frame, in seconds (for benchmarks).
  double LongestSlice() const { return longestSlice_; }

  // The cache folder, ending in a separator.
  static std::string MoreAppsDataFolderPath();
  static std::string MoreAppsDataFilePath(const std::string& identicalFileName);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using Textures = std::vector<std::shared_ptr<Texture>>;
  // One picture to load, and the places it goes to (a picture named twice is loaded once).
  struct PictureJob {
    std::string link;
    std::string name;
    std::vector<size_t> promoIndices;
    std::vector<size_t> thumbnailIndices;
  };

  Routine GetOnlineJson();
  // The cached catalogue, if it reads and parses.
  bool GetLocalJson();
  bool FileExists(const std::string& name) const;
  bool WriteFile(const std::string& name, const std::string& contents);
  void UseJsonData(AllAppsData catalogue);
  Routine LoadData(std::vector<std::string> promoImageLinks,
                   std::vector<std::string> ThumbnailImageLinks);
  // The jobs for both lists of links, promo pictures first.
  void PlanPictures(const std::vector<std::string>& promoLinks,
                    const std::vector<std::string>& thumbnailLinks);
  // Takes the next job until none is left; several run side by side.
  Routine PictureLane();
  // One picture from the cache or the network into `out` (nullptr when none loads).
  Routine LoadPicture(const PictureJob* job, std::shared_ptr<Texture>* out);
  // A fetched or cached picture decoded away from the frame into `out`, or nullptr (reason
  // logged) when it is refused or does not decode.
  Routine Decode(std::vector<uint8_t> bytes, std::string name, std::shared_ptr<Texture>* out);
  // Puts a loaded picture (or none) in its places and shows the button once the first row
  // is ready.
  void Place(const PictureJob& job, const std::shared_ptr<Texture>& texture);
  bool PastDeadline() const;
  // One item per app, made a few per frame within the budget.
  Routine ShowPromoItems();
  void ShowButton();
  void ShowThumbnailItems(Textures textures);
  Routine ShowThumbnail(Textures textures);
  enum class Fetched { Ok, Failed, TooLarge };
  // Fetches the body of `url` into `bytes`, refusing more than `maxBytes` (reason logged).
  // Ends early, as Failed, at the load's deadline once one is set.
  Routine Fetch(std::string url, size_t maxBytes, std::vector<uint8_t>* bytes, Fetched* result);
  // A slice of the frame's budget is used up.
  bool OverBudget() const;
  void NoteSlice();
  void Finish(bool loaded);

  bool catalogueCached_ = false;
  // A picture that could have been cached was not (a failed fetch or write).
  bool pictureMissed_ = false;
  size_t decodedBytes_ = 0;
  double sliceStart_ = 0.0;
  double longestSlice_ = 0.0;
  bool done_ = false;
  bool buttonShown_ = false;
  // Real-time seconds (Seconds()) when the pictures' time is up; 0 before it is set.
  double loadDeadline_ = 0.0;
  std::vector<PictureJob> jobs_;
  size_t nextJob_ = 0;
  size_t lanesRunning_ = 0;
  // Promo pictures of the first row still loading.
  size_t firstRowLeft_ = 0;
  std::vector<WeakRef<OtherAppsPromoUIManger>> items_;
  Textures promoTextures_;
  Textures thumbnailTextures_;
};
