// The plain functions that stand between the network and the cache: the catalogue reader, the
// link rules, the cache names and the picture header reader.

#include "engine/assets/picture_header.h"
#include "promotion/all_apps_data.h"
#include "promotion/catalogue_links.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// Keys match by exact case. The second entry is still an object, so it counts as a record, but its
// "name" is not "Name" and the field stays empty.
TEST(AllAppsDataTest, ReadsTheRecordsByExactNameAndIgnoresTheRest) {
  auto catalogue = AllAppsData::FromJson(R"({"AppsData": [
      {"Name": "ABC", "ThumbnailLink": "https://x/t.png", "ImageLink": "https://x/i.png",
       "StoreLink": {"Google": "market://details?id=a", "Apple": "", "Amazon": "amzn://a"},
       "Extra": 1},
      {"name": "lower case keys are other keys"}
    ], "Version": 3})");
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->AppsData.size(), 2u);
  const AppsData& app = catalogue->AppsData[0];
  EXPECT_EQ(app.Name, "ABC");
  EXPECT_EQ(app.ThumbnailLink, "https://x/t.png");
  EXPECT_EQ(app.ImageLink, "https://x/i.png");
  EXPECT_EQ(app.GetLink(), "market://details?id=a");
  EXPECT_EQ(app.StoreLink.Amazon, "amzn://a");
  EXPECT_EQ(catalogue->AppsData[1].Name, "");
}

// Of the five entries the two objects stay and the string, the number and the null are skipped, so
// "ok" moves up to index 1. A StoreLink that is a string, or a Google value that is an object,
// gives an empty link.
TEST(AllAppsDataTest, WrongTypesLeaveFieldsEmptyAndSkipEntries) {
  auto catalogue = AllAppsData::FromJson(R"({"AppsData": [
      {"Name": 5, "ThumbnailLink": null, "ImageLink": ["a"], "StoreLink": "market://x"},
      "not an app", 7, null,
      {"Name": "ok", "StoreLink": {"Google": {"deep": "x"}}}
    ]})");
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->AppsData.size(), 2u);
  EXPECT_EQ(catalogue->AppsData[0].Name, "");
  EXPECT_EQ(catalogue->AppsData[0].ImageLink, "");
  EXPECT_EQ(catalogue->AppsData[0].GetLink(), "");
  EXPECT_EQ(catalogue->AppsData[1].GetLink(), "");
}

// The root must be an object whose AppsData is an array. The 200000 nested brackets must be
// refused too, without using up the stack.
TEST(AllAppsDataTest, RefusesWhatIsNotACatalogue) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  for (const std::string& text :
       {std::string(""), std::string("<html>404</html>"), std::string("[1,2]"),
        std::string(R"({"AppsData": {}})"), std::string(R"({"AppsData": "x"})"),
        std::string(R"({"apps": []})"), std::string(R"({"AppsData": [)"), deep}) {
    // The message is cut to 40 characters, as the deep text would print 400000 brackets.
    EXPECT_FALSE(AllAppsData::FromJson(text)) << text.substr(0, 40);
  }
}

TEST(AllAppsDataTest, DeepNestingInsideAnAppIsDroppedNotFollowed) {
  std::string nested = R"({"AppsData": [{"Name": "a", "Junk": )";
  // The unknown field holds 100000 objects inside one another. The app around it must still be
  // read, with its name.
  for (int i = 0; i < 100000; ++i) nested += R"({"k":)";
  nested += "1";
  for (int i = 0; i < 100000; ++i) nested += "}";
  nested += "}]}";
  auto catalogue = AllAppsData::FromJson(nested);
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->AppsData.size(), 1u);
  EXPECT_EQ(catalogue->AppsData[0].Name, "a");

  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The same brackets as the value of AppsData give a catalogue without apps, while on their own,
  // as the whole text, they are refused.
  catalogue = AllAppsData::FromJson(R"({"AppsData": )" + deep + "}");
  ASSERT_TRUE(catalogue);
  EXPECT_THAT(catalogue->AppsData, ::testing::IsEmpty());
}

// The scheme is matched without regard to case, something must follow the "://", and a space or
// line break refuses the link. An amzn link is refused here although the catalogue reader keeps it
// in its Amazon field.
TEST(CatalogueLinksTest, OnlyMarketAndWebLinksOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{
           {"market://details?id=com.a", true},
           {"MARKET://details?id=com.a", true},
           {"https://play.example/store?id=a", true},
           {"http://example.org/a", true},
           {"", false},
           {"market://", false},
           {"https://", false},
           {"javascript:alert(1)", false},
           {"file:///etc/passwd", false},
           {"intent://scan/#Intent;scheme=zxing;end", false},
           {"mailto:x@example.org", false},
           {"amzn://apps/android?p=a", false},
           {"https://a.example/ --new-window", false},
           {"https://a.example/\nfile:///x", false},
       }) {
    EXPECT_EQ(CatalogueLinks::IsOpenableStoreLink(c.url), c.opens) << c.url;
  }
  // Fetching has a narrower rule than opening: a market link may open the store but cannot be the
  // source of a picture.
  EXPECT_TRUE(CatalogueLinks::IsFetchablePictureLink("https://cdn.example/a.png"));
  EXPECT_FALSE(CatalogueLinks::IsFetchablePictureLink("file:///root/.ssh/id_rsa"));
  EXPECT_FALSE(CatalogueLinks::IsFetchablePictureLink("market://details?id=a"));
}

// Sixteen hex digits, then nothing or a picture extension.
bool IsSafeCacheName(const std::string& name) {
  // The loop below and substr(16) both need at least 16 characters.
  if (name.size() < 16) return false;
  for (size_t i = 0; i < 16; ++i) {
    // isxdigit also accepts A to F, so capitals are refused separately. The casts matter because
    // these functions are undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
        std::isupper(static_cast<unsigned char>(name[i])))
      return false;
  }
  std::string rest = name.substr(16);
  return rest.empty() || rest == ".png" || rest == ".jpg" || rest == ".jpeg";
}

TEST(CatalogueLinksTest, CacheNamesStayInsideTheFolderAndNeverNameTheCatalogue) {
  const std::vector<std::string> urls = {
      "",
      ".",
      "..",
      "https://cdn.example/",
      "https://cdn.example/a/..",
      "https://cdn.example/..%2F..%2Fprefs.json",
      "https://cdn.example/x/..%2f..%2fprefs.json",
      "https://cdn.example/img.png?v=2/../../prefs.json",
      "https://cdn.example/MoreAppData.json",
      "https://cdn.example/a\\..\\..\\b.png",
      "https://cdn.example/pic.PNG",
      "https://cdn.example/pic.jpeg#frag",
      "https://cdn.example/pic.png",
      "https://other.example/pic.png",
  };
  std::set<std::string> names;
  for (const std::string& url : urls) {
    std::string name = CatalogueLinks::CacheFileName(url);
    EXPECT_TRUE(IsSafeCacheName(name)) << url << " -> " << name;
    names.insert(name);
  }
  // The 14 URLs must give 14 names. Two of them differ only in the host, so a name made from the
  // last path part would fail here.
  EXPECT_EQ(names.size(), urls.size()) << "two URLs share a cache name";
  // The extension comes out in lower case and without the fragment.
  EXPECT_EQ(CatalogueLinks::CacheFileName("https://cdn.example/pic.PNG").substr(16), ".png");
  EXPECT_EQ(CatalogueLinks::CacheFileName("https://cdn.example/pic.jpeg#frag").substr(16), ".jpeg");
  // "MoreAppData.json" is itself 16 characters long, so the length shows just that no extension
  // was added. It is the hex digit check above that rules out the catalogue's own name.
  EXPECT_EQ(CatalogueLinks::CacheFileName("https://cdn.example/MoreAppData.json").size(), 16u);
  // A later session finds a cached picture by working out its name again, so the same URL must
  // give the same name.
  EXPECT_EQ(CatalogueLinks::CacheFileName("https://cdn.example/pic.png"),
            CatalogueLinks::CacheFileName("https://cdn.example/pic.png"));
}

// Builds the first 24 bytes of a PNG: the signature, the IHDR length of 13 and its type, then the
// two sizes. Nothing follows the height.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                            0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {w, h}) {
    // PNG stores numbers with the high byte first: 640 is 0x0280 and becomes 00 00 02 80.
    for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<uint8_t>(v >> shift));
  }
  return b;
}

TEST(PictureHeaderTest, ReadsPngAndJpegSizesAndRefusesTheRest) {
  auto png = PngHeader(640, 360);
  auto header = ReadPictureHeader(png.data(), png.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, PictureFormat::Png);
  EXPECT_EQ(header->width, 640u);
  EXPECT_EQ(header->height, 360u);

  // SOI, an APP0 segment of 16 bytes, then SOF0 with height 300 and width 500.
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  // A segment's length counts its own two bytes, so 14 more bytes complete the 16.
  jpeg.resize(jpeg.size() + 14, 0);
  // In SOF0 the height comes before the width: 0x012C is 300 and 0x01F4 is 500. A reader that
  // swaps them fails on these unequal sizes.
  for (uint8_t b : {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0x2C, 0x01, 0xF4, 0x03}) jpeg.push_back(b);
  header = ReadPictureHeader(jpeg.data(), jpeg.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, PictureFormat::Jpeg);
  EXPECT_EQ(header->width, 500u);
  EXPECT_EQ(header->height, 300u);

  auto zero = PngHeader(0, 10);
  EXPECT_FALSE(ReadPictureHeader(zero.data(), zero.size()));
  auto cut = PngHeader(10, 10);
  // 23 of the 24 bytes: the last byte of the height is missing.
  EXPECT_FALSE(ReadPictureHeader(cut.data(), cut.size() - 1));
  // The segment claims 65535 bytes in a buffer of 6, so skipping over it would lead past the end.
  std::vector<uint8_t> badLength = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF};
  EXPECT_FALSE(ReadPictureHeader(badLength.data(), badLength.size()));
  const std::string text = "{\"AppsData\": []}";
  EXPECT_FALSE(ReadPictureHeader(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  EXPECT_FALSE(ReadPictureHeader(nullptr, 0));
}

}  // namespace
