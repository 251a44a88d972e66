#pragma once
// The browser side of the video player (web_video.js), as WebVideoPlayer calls it.

extern "C" {
// Makes the page's video element and looks up the files under `videosFolder` of the data
// dir ahead; returns the canvas's image id of its pictures.
int rb_web_video_start(const char* dataDir, const char* videosFolder);
// Opens the stored file at `path` for the media of `generation` (events carry it).
void rb_web_video_open(int generation, const char* path);
void rb_web_video_play();
void rb_web_video_pause();
void rb_web_video_stop(int generation, int clear);
double rb_web_video_time();
double rb_web_video_length();
int rb_web_video_ended();
void rb_web_video_seek(float fraction);
// The pictures presented so far; out[0], out[1] get the latest one's size.
int rb_web_video_frames(int* out);
// Why the media failed (malloc'ed, the caller frees).
char* rb_web_video_error();
}
