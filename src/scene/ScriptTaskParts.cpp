// The script task's menu parts: made from records among its own code words.
#include "scene/PartFactoryHooks.h"
#include "scene/ScriptTask.h"

void ScriptTask::CreatePart(int id, int x, int y, std::uint32_t recordAddress) {
    const PartFactoryHooks& hooks = GetPartFactoryHooks();
    const std::uint32_t* words = vcp_.CodePtr(recordAddress);
    const std::uint32_t count = vcp_.CodeWordsFrom(recordAddress);
    if (words == nullptr || count < kPartHeaderWords || hooks.create == nullptr) {
        return;
    }
    // The span is a view of the script's code words, not a copy, and may reach past the part's own
    // record.
    const std::span<const std::uint32_t> record(words, count);
    Task* part = hooks.create(*this, id, record);
    if (part == nullptr) {
        return;
    }
    part->Attach();
    // A part that could not be attached belongs to nobody, so it is deleted here and never reaches
    // the place hook.
    if (!part->IsAttached()) {
        delete part;
        return;
    }
    if (hooks.place != nullptr) {
        hooks.place(part, x, y, record);
    }
}
