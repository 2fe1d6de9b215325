// Suites that load Qt WebEngine run without the leak check: Chromium keeps
// process-wide allocations that it never frees.
extern "C" int __lsan_is_turned_off() { return 1; }
