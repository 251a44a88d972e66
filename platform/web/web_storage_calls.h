#pragma once
// The browser side of the page's web client and its storage (web_downloads.js), as the C++
// code calls it. Only the files of platform/web/ include this. Every call returns at once;
// what the browser does meanwhile comes back through the rb_web_fetch_* and
// rb_web_download_* functions that web_fetch_request.cpp and web_file_download.cpp export,
// from the page's event loop (its one thread, between frames).

extern "C" {
// A GET of `url` into memory; a body over `maxBytes` ends it with an error.
void rb_web_fetch_start(int id, const char* url, double maxBytes);
void rb_web_fetch_abort(int id);

// A GET of `url` streamed into the browser's storage (see web_file_download.h). Sizes are
// doubles: JavaScript numbers hold every byte count of a real file exactly.
void rb_web_download_start(int id, const char* url, const char* path, const char* partialPath,
                           const char* resumePath, double expectedSize, int hashed, double maxBytes,
                           double lowSpeedBytesPerSecond, int lowSpeedSeconds);
// Stops the download: nothing more is written to its files once its last write settles, and
// file operations asked for after this call wait for that.
void rb_web_download_abort(int id);

// Whether the browser has promised to keep the page's storage: 1 yes, 0 no, -1 not known yet.
int rb_web_storage_persisted();
// Bytes the page may still store by the browser's estimate, -1 while not known.
double rb_web_storage_free();
}
