// first_frame <probe.so> <hold ms> <program> [arguments]: starts the program with the present
// probe preloaded and prints the milliseconds from just before its exec to its first presented
// frame; after the hold it prints the program's peak memory so far and ends it with SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string PeakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::to_string(std::atol(line.c_str() + 6) / 1024.0) + " MB";
        }
    }
    return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: first_frame <probe.so> <hold ms> <program> [arguments]\n");
        return 2;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        return 1;
    }
    const long long start = NowNs();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("LD_PRELOAD", argv[1], 1);
        setenv("FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    close(fds[1]);
    char text[64] = {};
    const ssize_t got = read(fds[0], text, sizeof text - 1);
    if (got <= 0) {
        std::fprintf(stderr, "first_frame: %s presented no frame\n", argv[3]);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("%s: first frame after %.1f ms\n", argv[3], (std::atoll(text) - start) / 1e6);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    std::printf("%s: peak memory %s\n", argv[3], PeakMemory(child).c_str());
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 0;
}
