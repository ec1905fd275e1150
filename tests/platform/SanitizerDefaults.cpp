// The software GL driver keeps allocations past exit that the leak checker
// cannot attribute (its module is unloaded by then), and its threads make the
// checker itself fail at exit. The front end's tests therefore run without leak
// checking; address and undefined-behaviour checks stay on. The engine and
// game tests keep leak checking.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
