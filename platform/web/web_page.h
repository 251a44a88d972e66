#pragma once
// The browser side of the platform's web services (web_library.js), as the C++ code calls it.
// Only the files of platform/web/ include this.

extern "C" {
// The stored string (malloc'ed, the caller frees) or null.
char* rb_web_local_get(const char* key);
// 0 when the browser's storage refused the value (full, or switched off).
int rb_web_local_set(const char* key, const char* value);
int rb_web_online();
// The browser's language tag ("hi-IN", "en-US"; empty when it has none), malloc'ed: the
// caller frees it.
char* rb_web_language();
// The app leaves: the page takes over (see Module.onQuit).
void rb_web_hide();
}
