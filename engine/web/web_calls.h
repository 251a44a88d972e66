#pragma once
// The browser side of the web backends (web_library.js), as the C++ code calls it. Only the
// files of engine/web/ and platform/web/ include this.

#include <cstdint>

extern "C" {
// The canvas, its input, the page's visibility and the first gesture's sound; calls back into
// the rb_web_* functions the backend exports.
void rb_web_start();
double rb_web_device_pixel_ratio();

// Clears the whole canvas to black for a frame drawn whole.
void rb_web_begin(int width, int height);
// Clips what is drawn until rb_web_clip_end to an area, cleared to black first.
void rb_web_clip_begin(float x, float y, float w, float h);
void rb_web_clip_end();
void rb_web_fill_rect(float x, float y, float w, float h, int r, int g, int b, int a);
// `vertices`: x, y, u, v per vertex, three vertices a triangle.
void rb_web_fill_triangles(const float* vertices, int count, int r, int g, int b, int a);
// kind 0: a picture by its id, kind 1: a laid-out text. 0 when it is not ready to draw.
int rb_web_draw_image(int kind, int id, float sx, float sy, float sw, float sh, float dx, float dy,
                      float dw, float dh, int r, int g, int b, int a);
int rb_web_draw_triangles(int kind, int id, const float* vertices, int count, int r, int g, int b,
                          int a);

// Writes the canvas as a PNG file of the page's file system; 0 when it cannot.
int rb_web_screenshot(const char* path);

int rb_web_image_new(const uint8_t* bytes, int size);
void rb_web_image_free(int id);
int rb_web_image_ready(int id);

// `out` receives the width and height in pixels.
int rb_web_text_new(const char* utf8, int pixelSize, int bold, int wrapWidth, int align, int* out);
int rb_web_text_tinted(int id, int r, int g, int b);
void rb_web_text_release(int id);

int rb_web_clip_new(const char* url);
void rb_web_voice_play(int voice, int clip, int loop, float volume);
void rb_web_voice_volume(int voice, float volume);
void rb_web_voice_pause(int voice);
void rb_web_voice_resume(int voice);
void rb_web_voice_stop(int voice);
void rb_web_voice_close(int voice);

// One trace event (a JSON object) for the page's console.
void rb_web_trace(const char* json);
}
