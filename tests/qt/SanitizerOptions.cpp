// For a sanitized build of the window test (build.sh's sanitizer tree leaves
// the Qt window out, so only a hand-made VILK_SANITIZE tree with the viewer
// links this): the X, D-Bus, font and GL driver libraries keep allocations to
// the end of the process, some in unloaded driver modules that no suppression
// can name, so leak checks are off here. Leaks of our own code are checked by
// the flow and renderer suites, which run in the sanitizer tree with leak
// checks on; they load no X, D-Bus or font library, and the renderer's
// OSMesa allocations are suppressed by name (tests/support/OsMesaLeaks.cpp).
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
