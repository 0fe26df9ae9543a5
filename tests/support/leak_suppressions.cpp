// The window's toolkit keeps its message-bus connection for the whole run (it
// is never shut down), so a sanitized build must not report it as a leak.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
