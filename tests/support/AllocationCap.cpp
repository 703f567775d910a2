// In the sanitizer build no single allocation may exceed what the largest image needs, so a
// decoder that allocates for a length its file cannot hold fails the program that links this
// file: a test program or a fuzz replay. It is a source of those programs, not of a library,
// since the sanitizer finds the setting by name only in the program itself.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=256";
}
