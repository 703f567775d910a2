/*
 * Turns script records into menu parts in two steps. CreateMenuPart checks the record against a
 * table of part types and constructs the object; PlaceMenuPart then gives that object its geometry
 * and parameters and shows it. InstallPartFactory registers the pair as the scene's hooks.
 */
#include "parts/PartFactory.h"

#include <new>

#include "parts/AnimButtonPart.h"
#include "parts/ButtonPart.h"
#include "parts/GaugePart.h"
#include "parts/IconRowPart.h"
#include "parts/ImageParts.h"
#include "parts/NumberPart.h"
#include "parts/OptionListPart.h"
#include "parts/PartRecord.h"
#include "parts/SaveSlotListPart.h"
#include "parts/SwitchImagePart.h"
#include "scene/PartFactoryHooks.h"
#include "scene/ScriptTask.h"

namespace {

// One row of the type table: how to construct the part, and how many parameter words its record
// must hold, negative to refuse it.
struct PartKind {
    MenuPart* (*make)(Task* owner, int id);
    std::int64_t (*paramWords)(PartParams params);
};

template <class Part>
constexpr PartKind KindOf() {
    return PartKind{
        [](Task* owner, int id) -> MenuPart* { return new (std::nothrow) Part(owner, id); },
        &Part::ParamWords};
}

// Indexed by the record's type, so the order must follow PartType: entry 2 is NumberPart, as
// kPartNumber is 2.
constexpr PartKind kKinds[kPartTypeCount] = {
    KindOf<ButtonPart>(),       KindOf<SwitchImagePart>(), KindOf<NumberPart>(),
    KindOf<ImagePart>(),        KindOf<IconRowPart>(),     KindOf<GaugePart>(),
    KindOf<SaveSlotListPart>(), KindOf<TaggedImagePart>(), KindOf<AnimButtonPart>(),
    KindOf<OptionListPart>(),
};

}  // namespace

Task* CreateMenuPart(ScriptTask& owner, int id, std::span<const std::uint32_t> record) {
    // Must come first, because ReadPartHeader and PartParamsOf use the five header words without
    // checking the length.
    if (record.size() < kPartHeaderWords) {
        return nullptr;
    }
    const PartHeader header = ReadPartHeader(record);
    if (header.type >= kPartTypeCount) {
        return nullptr;
    }
    const PartKind& kind = kKinds[header.type];
    const PartParams params = PartParamsOf(record);
    // An option list of 3 items needs 4 + 3 * 7 = 25 words; a record with more passes, one with
    // fewer is refused.
    const std::int64_t words = kind.paramWords(params);
    if (words < 0 || words > static_cast<std::int64_t>(params.size())) {
        return nullptr;
    }
    MenuPart* part = kind.make(&owner, id);
    if (part != nullptr) {
        part->SetSource(&owner.Machine());
    }
    return part;
}

// The cast is unchecked and the record is not measured again, so pass a part from CreateMenuPart
// with the record it accepted.
void PlaceMenuPart(Task* task, int x, int y, std::span<const std::uint32_t> record) {
    auto* part = static_cast<MenuPart*>(task);
    const PartHeader header = ReadPartHeader(record);
    part->SetRect(x, y, header.w, header.h);
    part->SetTextureSlot(header.textureSlot);
    part->SetPriority(header.priority);
    part->LoadParams(PartParamsOf(record));
    part->Show();
}

void InstallPartFactory() {
    SetPartFactoryHooks(PartFactoryHooks{&CreateMenuPart, &PlaceMenuPart});
}
