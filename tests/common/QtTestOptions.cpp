// Widget test programs: Qt and fontconfig keep caches until the process ends,
// which LeakSanitizer would report as leaks, so leak checking is off for them
// (AddressSanitizer's other checks stay on).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
