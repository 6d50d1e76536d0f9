// These tests open a real window (and so do the game's own GL tests, which
// link this file too). Mesa's software GL and SDL's D-Bus connection keep a
// few allocations until the process ends (some in
// libraries unloaded before the leak check runs, so they cannot be matched
// by name); the leak check under AddressSanitizer would report them as ours.
// Address errors are still reported; the renderer's data tests, which need
// no window, keep the leak check.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
