/*
 * Holds the one shared set of part hooks; installing replaces the whole set.
 */
#include "scene/PartFactoryHooks.h"

namespace {

PartFactoryHooks& Hooks() {
    static PartFactoryHooks hooks;
    return hooks;
}

}  // namespace

void SetPartFactoryHooks(const PartFactoryHooks& hooks) {
    Hooks() = hooks;
}

const PartFactoryHooks& GetPartFactoryHooks() {
    return Hooks();
}
