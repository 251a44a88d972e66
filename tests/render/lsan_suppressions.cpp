// Allocations kept for the life of the process by libraries below SDL, not ours to free:
// fontconfig's parsed configuration, and libdbus's connection data (SDL opens D-Bus with a
// window and SDL 2.26 never shuts it down).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
