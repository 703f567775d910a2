/*
 * Keeps one process-wide record of the module handle and two names, which the setter overwrites
 * and the getters read.
 */
#include "app/ApplicationInfo.h"

#include "app/Log.h"

namespace {

struct ApplicationInfo {
    platform::ModuleHandle instance = 0;
    std::string className = "QuilmarDirectX8API";
    std::string mutexName = "QuilmarDirectX8APIMutex";
};

// Built on the first call, so the getters give the defaults when nothing has been set yet.
ApplicationInfo& Info() {
    static ApplicationInfo info;
    return info;
}

}  // namespace

int SetApplicationInfo(platform::ModuleHandle instance, std::string_view className,
                       std::string_view mutexName) {
    ApplicationInfo& info = Info();
    info.instance = instance;
    info.className.assign(className);
    info.mutexName.assign(mutexName);
    if (Log* log = Log::Instance()) {
        log->DeleteLogFile();
    }
    return 1;
}

platform::ModuleHandle GetInstanceHandle() {
    return Info().instance;
}

// The reference is to the stored string, so a later SetApplicationInfo changes what the holder
// sees.
const std::string& GetApplicationName() {
    return Info().className;
}

const std::string& GetMutexName() {
    return Info().mutexName;
}
