// fontconfig keeps what it allocates while parsing its configuration for the life of the
// process (FcFini does not give it all back either); that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
