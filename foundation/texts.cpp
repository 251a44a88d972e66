/*
 * Turns an English text into the one a parent sees by looking it up in a table that is copied into
 * a hash map on first use. The map, the chosen language, the texts already reported and the change
 * event sit in one object that the functions share. Tr() reads it, SetLanguage() switches the
 * language and raises the event, and AddLongText() adds pairs at run time. Callers translate a
 * pattern first and fill it with Format() afterwards, because the map is keyed by the unfilled
 * pattern. Choose() and FromLocale() only work out a language and change nothing.
 */
#include "foundation/texts.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Texts {
namespace {

// English exactly as the app shows it, and its Hindi. Keep the placeholders of a pattern in
// both; the Hindi may order them differently.
constexpr Entry ENTRIES[] = {
    // Words on buttons and in headlines.
    {"Yes", "हाँ"},
    {"No", "नहीं"},
    {"OK", "ठीक है"},
    {"Later", "बाद में"},
    {"Sure", "ज़रूर"},
    {"Send", "भेजें"},
    {"No thanks", "जी नहीं"},
    {"Next", "अगला"},
    {"Info", "जानकारी"},
    {"Settings", "सेटिंग्स"},
    {"Grown-ups", "बड़ों के लिए"},
    {"Feedback", "सुझाव"},
    {"Update", "अपडेट"},
    {"Warning", "चेतावनी"},
    {"About us", "हमारे बारे में"},
    {"Help", "मदद"},

    // The settings.
    {"Music", "संगीत"},
    {"Sounds", "आवाज़ें"},
    {"Autoplay", "ऑटोप्ले"},
    {"Lyrics", "गीत के बोल"},
    {"Language: {0}", "भाषा: {0}"},
    {"Auto", "अपने-आप"},
    {"No videos on this device", "इस डिवाइस पर कोई वीडियो नहीं है"},
    {"{0} video \u00b7 {1}", "{0} वीडियो, {1}"},
    {"{0} videos \u00b7 {1}", "{0} वीडियो, {1}"},
    {"less than 0.1 MB", "0.1 एमबी से कम"},
    {"{0} MB", "{0} एमबी"},
    {"{0} GB", "{0} जीबी"},
    {"{0} \u00b7 {1} GB free", "{0}, {1} जीबी खाली"},
    {"{0} \u00b7 {1} MB free", "{0}, {1} एमबी खाली"},
    {"{0} \u00b7 kept safe", "{0}, सुरक्षित रखे गए"},
    {"{0} \u00b7 may be cleared", "{0}, मिटाए जा सकते हैं"},
    {"Watching time per day", "रोज़ देखने का समय"},
    {"{0} \u00b7 {1} min left today", "{0}: आज {1} मिनट बाकी"},
    {"{0} \u00b7 none left today", "{0}: आज का समय पूरा हुआ"},
    {"Off", "बंद"},
    {"{0} min", "{0} मिनट"},
    {"Erase all videos", "सारे वीडियो मिटाएँ"},
    {"Privacy policy", "गोपनीयता नीति"},
    {"v : {0}", "संस्करण : {0}"},
    {"Erase all Videos?", "सारे वीडियो मिटा दें?"},

    // Downloads.
    {"No Internet Connection", "इंटरनेट कनेक्शन नहीं है"},
    {"successfully downloaded", "डाउनलोड हो गया"},
    {"there is not enough space on the disk", "डिस्क पर पर्याप्त जगह नहीं है"},
    {"Hi,Please grant us permission to store the video file on the mobile storage.Select "
     "\"Yes\" in the next dialog.Selecting \"No\" would not allow us to play rhymes video on "
     "your device.Thanks.",
     "नमस्ते, कृपया हमें वीडियो फ़ाइल को मोबाइल स्टोरेज में रखने की अनुमति दें। अगले संवाद में "
     "\"हाँ\" चुनें। \"नहीं\" चुनने पर हम आपके डिवाइस पर बालगीतों के वीडियो नहीं चला पाएँगे। "
     "धन्यवाद।"},
    {"the video arrived damaged, please tap it again", "वीडियो ख़राब होकर आया, कृपया उसे फिर से छुएँ"},
    {"No videos can be downloaded yet: no content server is set. A parent can set one by "
     "starting rhymebox with {0} or by writing {1} into {2}.",
     "अभी कोई वीडियो डाउनलोड नहीं हो सकता: कोई कंटेंट सर्वर तय नहीं है। कोई बड़ा इसे तय कर "
     "सकता है: rhymebox को {0} के साथ शुरू करके, या {2} में {1} लिखकर।"},
    {"the settings file", "सेटिंग्स फ़ाइल"},
    {"Video downloading. Do you want to continue? ",
     "वीडियो डाउनलोड हो रहा है। क्या आप फिर भी जाना चाहते हैं?"},

    // The daily limit.
    {"That's all for today!", "आज के लिए इतना ही!"},
    {"+{0} minutes", "+{0} मिनट"},

    // The gate.
    {"Grown-ups only", "सिर्फ़ बड़ों के लिए"},
    {"Press and hold the button to continue", "आगे बढ़ने के लिए बटन दबाकर रखें"},

    // Rating, feedback and updates.
    {"Do you like our app?", "क्या आपको हमारा ऐप पसंद है?"},
    {"Please help us improve?", "क्या आप इसे बेहतर बनाने में हमारी मदद करेंगे?"},
    {"Rate us", "हमें रेटिंग दें"},
    {"Enjoying the rhymes? A rating in the store helps other families find them.",
     "बालगीत पसंद आ रहे हैं? स्टोर में आपकी रेटिंग से दूसरे परिवार भी इन्हें ढूँढ पाते हैं।"},
    {"Rate now", "अभी रेटिंग दें"},
    {"Help us improve", "इसे बेहतर बनाने में मदद करें"},
    {"Tell us what we could do better. Your mail app opens with your message.",
     "बताइए हम क्या बेहतर कर सकते हैं। आपका मेल ऐप आपके संदेश के साथ खुलेगा।"},
    {"Type your message here", "अपना संदेश यहाँ लिखें"},
    {"No mail app could be started. Your text is kept.",
     "कोई मेल ऐप नहीं खुल सका। आपका लिखा संदेश रखा हुआ है।"},
    {"The store could not be opened. Please try again later.",
     "स्टोर नहीं खुल सका। कृपया बाद में फिर कोशिश करें।"},
    {"New Update is available.\nUpdate Now?", "नया अपडेट उपलब्ध है।\nअभी अपडेट करें?"},
    {"A message for grown-ups has arrived.\nOpen its link to {0}?",
     "बड़ों के लिए एक संदेश आया है।\nक्या इसका लिंक {0} पर खोलें?"},
    {"the app store", "ऐप स्टोर"},

    // Bedtime and the week.
    {"Bedtime", "सोने का समय"},
    {"No videos at bedtime", "सोते समय वीडियो नहीं"},
    {"From", "से"},
    {"To", "तक"},
    {"Off: videos play at any time", "बंद: वीडियो किसी भी समय चलते हैं"},
    {"The span is empty: videos play at any time", "समय खाली है: वीडियो किसी भी समय चलते हैं"},
    {"No videos from {0} to {1}", "{0} से {1} तक कोई वीडियो नहीं"},
    {"It's bedtime. Good night!", "सोने का समय हो गया। शुभ रात्रि!"},
    {"This week", "यह हफ़्ता"},
    {"Today", "आज"},
    {"Sun", "रवि"},
    {"Mon", "सोम"},
    {"Tue", "मंगल"},
    {"Wed", "बुध"},
    {"Thu", "गुरु"},
    {"Fri", "शुक्र"},
    {"Sat", "शनि"},
    {"Limit\n{0} min", "सीमा\n{0} मिनट"},
    {"{0} minute of videos in the last seven days", "पिछले सात दिनों में {0} मिनट वीडियो"},
    {"{0} minutes of videos in the last seven days", "पिछले सात दिनों में {0} मिनट वीडियो"},

    // Choosing the rhymes and getting ready for a trip.
    {"Choose the rhymes", "बालगीत चुनें"},
    {"Ready for a trip", "सफ़र की तैयारी"},
    {"Remove", "हटाएँ"},
    {"Remove this video from the device?", "यह वीडियो डिवाइस से हटा दें?"},
    {"Downloading {0} %", "डाउनलोड हो रहा है {0} %"},
    {"Not on the device", "डिवाइस पर नहीं है"},
    {"On the device", "डिवाइस पर है"},
    {"Page {0} of {1}", "पेज {0} / {1}"},
    {"Download all", "सब डाउनलोड करें"},
    {"Stop", "रोकें"},
    {"Every video is on this device", "हर वीडियो इस डिवाइस पर है"},
    {"Every video is on this device but the {0} hidden",
     "छिपाए गए {0} को छोड़कर हर वीडियो इस डिवाइस पर है"},
    {"{0} video is not on this device yet", "{0} वीडियो अभी इस डिवाइस पर नहीं है"},
    {"{0} videos are not on this device yet", "{0} वीडियो अभी इस डिवाइस पर नहीं हैं"},
    {"Free space: {0}", "खाली जगह: {0}"},
    {"All videos are on this device, ready for the trip",
     "सारे वीडियो इस डिवाइस पर हैं, सफ़र के लिए तैयार"},
    {"The downloads stopped: a video could not be fetched. Try again later.",
     "डाउनलोड रुक गए: एक वीडियो नहीं मिल सका। बाद में फिर कोशिश करें।"},
    {"Stopped. Downloaded videos stay on this device.",
     "रोक दिया गया। डाउनलोड हुए वीडियो इस डिवाइस पर रहेंगे।"},
    {"Not enough space: the {0} videos need {1}, and {2} is free.",
     "जगह कम है: {0} वीडियो के लिए {1} चाहिए, और {2} खाली है।"},
    {"Checking the space the videos need...", "वीडियो के लिए ज़रूरी जगह देखी जा रही है..."},
    {"{0} of {1} videos", "{1} में से {0} वीडियो"},
    {"{0} of {1} videos, {2} of {3}", "{1} में से {0} वीडियो, {3} में से {2}"},

    // The option tray's panels.
    {"More apps for kids", "बच्चों के लिए और ऐप"},
    {"Questions from parents", "माता-पिता के सवाल"},
    {"Made with love", "प्यार से बनाया गया"},

    // The app itself, as the desktop entry and the metainfo name it.
    {"rhymebox", "राइमबॉक्स"},
    {"Nursery Rhyme Videos", "बालगीत वीडियो"},
    {"Hindi nursery-rhyme videos for young children", "छोटे बच्चों के लिए हिंदी बालगीतों के वीडियो"},
};

// The state behind the functions of this namespace. There is one instance, reached through
// TheCatalogue(), and nothing here is locked.
struct Catalogue {
  // Keyed by the exact English text, so a different space, capital or full stop misses. The
  // strings are owned copies because AddLongText() also stores texts that are not in ENTRIES.
  std::unordered_map<std::string, std::string> hindi;
  // Texts already logged as lacking Hindi. Without it, a label that is translated again and again
  // would log a warning each time.
  std::unordered_set<std::string> reported;
  // Until SetLanguage() picks Hindi, Tr() hands every text back unchanged.
  Language language = Language::English;
  Event<> changed;

  Catalogue() {
    // emplace keeps the first of two entries with the same English, so a duplicate further down
    // the table has no effect.
    for (const Entry& entry : ENTRIES) hindi.emplace(entry.english, entry.hindi);
  }
};

// Built on the first call rather than at load time, so code that runs during static initialisation
// in another file can already use it. The object is shared, so changes made through the reference
// are seen by every later caller.
Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

// Works byte by byte, which is enough for the ASCII locale names that FromLocale() compares.
std::string Lower(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned char because tolower is undefined for negative values, which bytes
  // from 0x80 up would be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// The first two bytes of a character decide, since the third may be anything from 80 to BF within
// the block. For example U+0939 is E0 A4 B9 and matches on E0 A4. Writing the bound as i + 1 <
// size keeps an empty text from wrapping around below zero.
bool HasDevanagari(std::string_view utf8) {
  // U+0900..U+097F is E0 A4 80 .. E0 A5 BF in UTF-8.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    // E0 is never a continuation byte in valid UTF-8, so a match cannot begin in the middle of
    // another character.
    if (static_cast<unsigned char>(utf8[i]) == 0xE0 &&
        (static_cast<unsigned char>(utf8[i + 1]) == 0xA4 ||
         static_cast<unsigned char>(utf8[i + 1]) == 0xA5))
      return true;
  }
  return false;
}

// In the default C locale isalpha accepts only A to Z in either case, so accented Latin letters
// and other scripts do not count. Digits, signs and spaces alone give false, which keeps Tr() from
// reporting them.
bool HasLetter(std::string_view utf8) {
  return std::any_of(utf8.begin(), utf8.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }) ||
         HasDevanagari(utf8);
}

// A view of the built-in table, without copying. Pairs added by AddLongText() go into the map only
// and do not appear here.
std::span<const Entry> All() {
  return ENTRIES;
}

// Pass the pattern, not the filled text: "{0} MB" is found, whereas "25 MB" misses, holds letters
// and so is logged and shown in English.
std::string Tr(const std::string& english) {
  Catalogue& catalogue = TheCatalogue();
  if (catalogue.language == Language::English || english.empty()) return english;
  auto found = catalogue.hindi.find(english);
  if (found != catalogue.hindi.end()) return found->second;
  // Already in Hindi (a pattern filled in by its caller), or no words at all ("+", "1.34").
  if (HasDevanagari(english) || !HasLetter(english)) return english;
  // insert reports true only when the text was not in the set yet, which limits the warning to one
  // per text.
  if (catalogue.reported.insert(english).second)
    Debug::LogWarning("texts: no Hindi for \"{}\"; shown in English", english);
  return english;
}

// Replaces an earlier translation of the same text, unlike the emplace that loads the table.
// Changed() is not raised, so a text already on screen stays as it is until Tr() is called for it
// again.
void AddLongText(const std::string& english, const std::string& hindi) {
  // An empty translation would be found by Tr() and shown as a blank text, so such a pair is left
  // out.
  if (english.empty() || hindi.empty()) return;
  TheCatalogue().hindi[english] = hindi;
}

// Fills one argument at a time over the whole text, so a translation may reorder or repeat
// placeholders. "{0} of {1} videos" with "3" and "12" becomes "3 of {1} videos" and then "3 of 12
// videos". An argument whose placeholder does not occur is dropped.
std::string Format(const std::string& pattern, std::initializer_list<std::string> args) {
  std::string out = pattern;
  size_t index = 0;
  for (const std::string& arg : args) {
    const std::string placeholder = "{" + std::to_string(index++) + "}";
    // The search goes on behind the inserted text. Starting again at the same place would loop
    // forever on an argument that contains its own placeholder.
    for (size_t at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + arg.size())) {
      out.replace(at, placeholder.size(), arg);
    }
  }
  return out;
}

Language Current() {
  return TheCatalogue().language;
}

void SetLanguage(Language language) {
  Catalogue& catalogue = TheCatalogue();
  // Choosing the same language again raises no event, so listeners do no needless work.
  if (catalogue.language == language) return;
  catalogue.language = language;
  // The language is stored before the event is raised, so a listener that calls Tr() or Current()
  // gets the new one.
  catalogue.changed.Invoke();
}

Event<>& Changed() {
  return TheCatalogue().changed;
}

const char* Code(Language language) {
  return language == Language::Hindi ? "hi" : "en";
}

// "hi_IN.UTF-8" is lowered to "hi_in.utf-8" and cut at the underscore, which leaves "hi". A name
// without a separator is taken whole, because substr accepts npos as its length. The whole code is
// compared and not just its start, so "hil_PH" gives "hil" and therefore English.
Language FromLocale(std::string_view locale) {
  std::string lower = Lower(locale);
  // The language is what comes before the territory, codeset or modifier.
  std::string language = lower.substr(0, lower.find_first_of("_-.@"));
  return language == "hi" || language == "hin" ? Language::Hindi : Language::English;
}

// The stored value is compared exactly: "HI" is not a choice and falls through to the system's
// locale, just as "" does.
Language Choose(std::string_view stored, std::string_view systemLocale) {
  if (stored == "hi") return Language::Hindi;
  if (stored == "en") return Language::English;
  return FromLocale(systemLocale);
}

}  // namespace Texts
