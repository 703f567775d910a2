// Preloaded into a program under measurement: the first time it presents a frame (through a
// renderer or straight from its window surface), the monotonic time in nanoseconds is written
// as text to the file descriptor named by FIRST_FRAME_FD, once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int reported;

static void ReportFirstFrame(void) {
    if (reported) {
        return;
    }
    reported = 1;
    const char* fd_text = getenv("FIRST_FRAME_FD");
    if (fd_text == NULL) {
        return;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length =
        snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(atoi(fd_text), line, (size_t)length) < 0) {
        return;
    }
}

void SDL_RenderPresent(void* renderer) {
    static void (*next)(void*);
    if (next == NULL) {
        next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    next(renderer);
    ReportFirstFrame();
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*next)(void*);
    if (next == NULL) {
        next = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    }
    const int result = next(window);
    ReportFirstFrame();
    return result;
}
