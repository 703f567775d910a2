/*
 * Function-local statics are built on first call, so use during static initialisation elsewhere
 * works.
 */
#include "gfx/DeviceState.h"

DeviceState& GetDeviceState() {
    static DeviceState state;
    return state;
}

CriticalSection& GetDeviceLock() {
    static CriticalSection lock;
    return lock;
}
