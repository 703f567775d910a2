/*
 * Starts a program with posix_spawn under an edited copy of the test's own environment, then
 * signals it or polls for its end. The process id ties the calls together: it is positive only
 * while there is a child still to be reaped.
 */
#include "e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const Environment& changes, const std::string& errorFile) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        // A changed name is left out here, so that it is either added once below or stays removed.
        if (changes.count(name) == 0) {
            environment.push_back(variable);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            environment.push_back(name + "=" + *value);
        }
    }
    // These pointers lead into the strings above, which must not change until the spawn returns.
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : args) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const int result =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::Signal(int signal) const {
    // The check matters because kill with -1 would signal every process it may reach.
    return pid_ > 0 && kill(pid_, signal) == 0;
}

std::optional<int> ChildProcess::WaitForExit(int timeoutMilliseconds) {
    int status = 0;
    const bool ended = WaitUntil(
        [&] {
            const pid_t result = waitpid(pid_, &status, WNOHANG);
            return result == pid_ || result < 0;
        },
        timeoutMilliseconds);
    if (!ended) {
        return std::nullopt;
    }
    // The child is reaped and its id may be reused, so the destructor must not kill it.
    pid_ = -1;
    return status;
}

}  // namespace e2e
