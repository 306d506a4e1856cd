// OSMesa keeps a few driver allocations until the process ends; they are not
// ours, so the leak checker of sanitized builds is told to ignore them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\nleak:libgallium\nleak:libLLVM\n";
}
