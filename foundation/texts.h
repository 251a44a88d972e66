#pragma once
// The texts the app shows a parent, in English and in Hindi: one catalogue, keyed by the
// English text as the code writes it. Whatever shows a text (a label, a dialog, a toast, a
// long text) passes it through Tr() as it shows it, so that one switch of the language reaches
// every screen. A text with "{0}", "{1}"... is a pattern: Format() fills it after Tr() has
// picked the language's word order. The language follows the system unless the parents'
// settings choose one. Main thread only.

#include "engine/core/event.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

enum class Language { English, Hindi };

namespace Texts {

struct Entry {
  std::string_view english;
  std::string_view hindi;
};

// Every text of the catalogue.
std::span<const Entry> All();

// `english` in the current language. A text missing from the catalogue is shown as given
// (and logged once): a parent then reads English rather than nothing.
std::string Tr(const std::string& english);
// The long texts of the assets are added with their translation as they are read.
void AddLongText(const std::string& english, const std::string& hindi);

// Whether the text holds Devanagari, and whether it holds any letter (Latin or Devanagari).
bool HasDevanagari(std::string_view utf8);
bool HasLetter(std::string_view utf8);

// "{0}" and so on replaced by the arguments in order; a placeholder without an argument stays.
std::string Format(const std::string& pattern, std::initializer_list<std::string> args);

Language Current();
// Raises Changed() when the language changes.
void SetLanguage(Language language);
Event<>& Changed();

// "en" and "hi", as the settings store them.
const char* Code(Language language);
// Hindi for a locale name or language tag of Hindi ("hi", "hi_IN.UTF-8", "hi-IN"); English for
// every other one, and for none.
Language FromLocale(std::string_view locale);
// The stored choice ("en", "hi"; anything else follows the system) over the system's locale.
Language Choose(std::string_view stored, std::string_view systemLocale);

}  // namespace Texts
