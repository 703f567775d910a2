// In the sanitizer build no single allocation may exceed what the largest image needs, so a
// decoder that allocates for a length the file cannot hold fails its test.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=256";
}
