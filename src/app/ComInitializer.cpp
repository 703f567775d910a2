/*
 * Keeps one process-wide user count that ComInitializer objects raise and lower through the two
 * free functions.
 */
#include "app/ComInitializer.h"

namespace {

int com_users = 0;

}  // namespace

int ComAddRef() {
    if (com_users != 0) {
        // Gives the count before the increase: the second user gets 1 and leaves 2.
        return com_users++;
    }
    com_users = 1;
    return 0;
}

int ComRelease() {
    if (com_users == 0) {
        return 0;
    }
    --com_users;
    return com_users;
}

int ComInitializer::Init() {
    if (ComAddRef() == -1) {
        return 0;
    }
    initialized_ = 1;
    return 1;
}

void ComInitializer::Uninit() {
    if (initialized_ == 1) {
        // Clearing the flag keeps a second Uninit from giving up another user's count.
        initialized_ = 0;
        ComRelease();
    }
}

ComInitializer& GlobalComInitializer() {
    static ComInitializer initializer;
    return initializer;
}
