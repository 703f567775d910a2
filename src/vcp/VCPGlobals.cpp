/*
 * Holds the string key and the global area as file-local variables that every machine in the
 * process shares, with no locking around them.
 */
#include "vcp/VCPGlobals.h"

#include "engine_settings.h"

namespace {

std::uint8_t g_stringKey = settings::kScriptStringKey;
std::int32_t* g_globalArea = nullptr;
std::size_t g_globalAreaSize = 0;

}  // namespace

void VCPSetStringKey(std::uint8_t key) {
    g_stringKey = key;
}
std::uint8_t VCPGetStringKey() {
    return g_stringKey;
}

void VCPSetGlobalArea(std::int32_t* area, std::size_t sizeInBytes) {
    g_globalArea = area;
    // A null area forces the size to 0, whatever was passed, so pointer and size stay consistent.
    g_globalAreaSize = area != nullptr ? sizeInBytes : 0;
}

std::int32_t* VCPGetGlobalArea() {
    return g_globalArea;
}
std::size_t VCPGetGlobalAreaSize() {
    return g_globalAreaSize;
}

void VCPResetGlobals() {
    g_stringKey = settings::kScriptStringKey;
    g_globalArea = nullptr;
    g_globalAreaSize = 0;
}
