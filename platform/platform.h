#pragma once
// The set of outside services the app runs against. The program installs the desktop
// implementations; tests install fakes. App code reaches a service as Services().prefs->...

class Prefs;
class RemoteConfig;
class Web;
class VideoPlayer;
class UrlOpener;
class Permissions;
class Host;
class MobileAdsSdk;
class SuperAwesomeSdk;
class KidozSdk;
class Push;
class Analytics;
class Review;
class FileService;

struct PlatformServices {
  Prefs* prefs = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  Web* web = nullptr;
  VideoPlayer* videoPlayer = nullptr;
  UrlOpener* urlOpener = nullptr;
  Permissions* permissions = nullptr;
  Host* host = nullptr;
  MobileAdsSdk* mobileAds = nullptr;
  SuperAwesomeSdk* superAwesome = nullptr;
  KidozSdk* kidoz = nullptr;
  Push* push = nullptr;
  Analytics* analytics = nullptr;
  Review* review = nullptr;
  FileService* files = nullptr;
};

// The installed services. Not owned: whoever installs them keeps them alive.
PlatformServices& Services();
