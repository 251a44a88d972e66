#pragma once
// What a link must look like before it is handed to another program (the browser, the store,
// the system's opener): the checks every caller shares, so that a pushed link, a catalogue
// link and the desktop's opener agree. Any thread.

#include <string>
#include <string_view>

namespace Links {

// An absolute http or https URL with a host, and no white space or control character.
bool IsWebUrl(std::string_view url);

// The store id of "market://details?id=ID[&...]" when ID looks like a package name (letters,
// digits, '.' and '_', starting with a letter), else "".
std::string StoreId(std::string_view url);

// A store link with such an id, or a web URL as above.
bool IsOpenable(std::string_view url);

// What a link handler opens for `url`: a web URL as it is, a mail link without attachments
// and with its text encoded as it is, and a store link "market://details?id=ID" as the
// store's web page (`storeWebPrefix` followed by the id). "" when it is refused (and logged):
// any other scheme, a malformed link, a store link that is no store page.
std::string Translate(const std::string& url, const std::string& storeWebPrefix);

// A link fit for a log line: a mail link says only that it is one and how long it is, since
// it holds what the user typed.
std::string ForLog(std::string_view url);

}  // namespace Links
