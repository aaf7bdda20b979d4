// The sanitizer's settings for the instrumented pointer-path test. Leak reports are off: the
// engine's registries live until the process ends on purpose.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
