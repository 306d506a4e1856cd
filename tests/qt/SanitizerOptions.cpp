// Under sanitizers: the window test loads the X, D-Bus, font and GL driver
// libraries, which keep allocations to the end of the process (some in
// unloaded driver modules that no suppression can name). Leaks of our own
// code are checked by the flow and renderer tests, which need none of these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
