/*
 * Holds one bundle in a function-local static, all null until Install copies another over it.
 */
#include "platform/Platform.h"

namespace platform {
namespace {

Platform& Installed() {
    static Platform installed;
    return installed;
}

}  // namespace

void Install(const Platform& platform) {
    Installed() = platform;
}

const Platform& Current() {
    return Installed();
}

}  // namespace platform
