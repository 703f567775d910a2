/*
 * Manages the render list's texture slots and the cut tables that carve rectangles out of them.
 * MakeSlotTexture is the path by which a slot gets a texture, created or loaded; it replaces the
 * old one and records the new sizes. SetCut checks a rectangle against those sizes and stores its
 * texture coordinates, so a slot's texture comes before its cuts. The cut queries and SetCutUVs
 * then read through GetCut, which does the range checks.
 */
#include "draw2d/RenderList.h"

#include <cstring>

#include "app/ByteReader.h"
#include "archive/FileData.h"
#include "gfx/Textures.h"
#include "platform/graphics/D3DX8.h"

namespace {

constexpr char kCutSignature[] = "QUILMAR_TEX_CUT_";
constexpr std::size_t kCutSignatureSize = 16;
constexpr std::uint64_t kCutRecordSize = 12;

// (edge + 0.5) / size, half a texel in; a slot without a texture has no coordinates.
float TexelEdge(std::int64_t edge, int size) {
    if (size == 0) {
        return 0;
    }
    // At size 512, edge 0 gives 0.5 / 512 = 0.0009765625 and edge 64 gives 64.5 / 512 =
    // 0.1259765625.
    return static_cast<float>((static_cast<double>(edge) + 0.5) / size);
}

}  // namespace

RenderList::RenderList() {
    // MakeSlotTexture deletes any handle other than -1, so the array must not start with
    // indeterminate values.
    for (int& handle : textureHandles_) {
        handle = -1;
    }
}

int RenderList::Init(int priority) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ForgetSlotTexture(slot);
    }
    model_.objectHandle = -1;
    // A plain & rather than && makes the second canvas even when the first fails; the draw list is
    // joined either way.
    const int canvases = CreateSlotTexture(0, kCanvasSize, kCanvasSize) &
                         CreateSlotTexture(1, kCanvasSize, kCanvasSize);
    SetPriority(priority);
    AddDrawable(this);
    return canvases;
}

void RenderList::ForgetSlotTexture(int slot) {
    textureHandles_[slot] = -1;
    TextureSlot& record = slots_[slot];
    record.imageWidth = record.imageHeight = record.textureWidth = record.textureHeight = 0;
}

template <typename Make>
int RenderList::MakeSlotTexture(int slot, Make make) {
    if (!IsSlot(slot)) {
        return 0;
    }
    if (textureHandles_[slot] != -1) {
        DeleteTexture(textureHandles_[slot]);
    }
    int handle = make(TextureTypeA8R8G8B8);
    if (handle == -1) {
        handle = make(TextureTypeA1R5G5B5);
    }
    if (IsSurface(slot)) {
        // The canvas's old handle is free for the next texture made: the surface follows its slot.
        surfaces_[slot].BindSlot(handle);
    }
    if (handle == -1) {
        // The deleted handle must not stay in the slot: it may soon name another slot's texture,
        // which the next replacement here would delete.
        ForgetSlotTexture(slot);
        return 0;
    }
    textureHandles_[slot] = handle;
    RefreshSlotSizes(slot);
    return 1;
}

int RenderList::CreateSlotTexture(int slot, int width, int height) {
    return MakeSlotTexture(slot, [&](int type) {
        return CreateTexture(type, width, height, 0, platform::D3DPOOL_MANAGED);
    });
}

int RenderList::LoadSlotTexture(int slot, std::string_view fileName) {
    return MakeSlotTexture(
        slot, [&](int type) { return LoadTexture(type, fileName, platform::D3DPOOL_MANAGED); });
}

// Cuts are bounded by the image size but divided by the texture's surface size, so the slot
// records both. Cuts already stored keep the coordinates computed from the earlier sizes.
void RenderList::RefreshSlotSizes(int slot) {
    if (!IsSlot(slot)) {
        return;
    }
    TextureSlot& record = slots_[slot];
    GetTextureSize(textureHandles_[slot], &record.imageWidth, &record.imageHeight);
    GetTextureSurfaceSize(textureHandles_[slot], &record.textureWidth, &record.textureHeight);
}

int RenderList::GetSlotTextureHandle(int slot) const {
    return IsSlot(slot) ? textureHandles_[slot] : -1;
}

void RenderList::GetSlotImageSize(int slot, int* width, int* height) const {
    if (IsSlot(slot)) {
        *width = slots_[slot].imageWidth;
        *height = slots_[slot].imageHeight;
    }
}

void RenderList::GetSlotTextureSize(int slot, int* width, int* height) const {
    if (IsSlot(slot)) {
        *width = slots_[slot].textureWidth;
        *height = slots_[slot].textureHeight;
    }
}

int RenderList::LoadCuts(int slot, std::string_view fileName) {
    if (!IsSlot(slot)) {
        return 0;
    }
    FileData file;
    if (file.Load(fileName) == nullptr) {
        return 0;
    }
    ByteReader reader(file.Bytes());
    const std::span<const std::uint8_t> signature = reader.View(kCutSignatureSize);
    const std::int32_t count = reader.I32();
    // The failure test comes first, so that the compare never reads a signature the file was too
    // short to hold.
    if (reader.Failed() || std::memcmp(signature.data(), kCutSignature, kCutSignatureSize) != 0) {
        return 0;
    }
    // Tested before ClearCuts, so a truncated file costs no cuts. The 64-bit product cannot
    // overflow; 3 records need 36 bytes. A count of zero or less passes and just empties the
    // table.
    if (count > 0 && !reader.Has(static_cast<std::uint64_t>(count) * kCutRecordSize)) {
        return 0;
    }
    ClearCuts(slot);
    for (std::int32_t i = 0; i < count; ++i) {
        const int x = reader.U16();
        const int y = reader.U16();
        const int w = reader.U16();
        const int h = reader.U16();
        // Offsets are signed: 0xFFFF reads as -1.
        const int ox = static_cast<std::int16_t>(reader.U16());
        const int oy = static_cast<std::int16_t>(reader.U16());
        if (SetCut(slot, i, x, y, w, h, ox, oy) == 0) {
            return 0;
        }
    }
    return 1;
}

int RenderList::SetCut(int slot, int index, int x, int y, int w, int h, int ox, int oy) {
    if (!IsSlot(slot)) {
        return 0;
    }
    TextureSlot& record = slots_[slot];
    // With an image 100 wide, x = 100 passes and 101 fails. Only the start is tested, so a cut may
    // reach past the image; 64-bit arithmetic keeps a very negative x from overflowing.
    if (static_cast<std::int64_t>(record.imageWidth) - x < 0 ||
        static_cast<std::int64_t>(record.imageHeight) - y < 0 || w < 0 || h < 0) {
        return 0;
    }
    TextureCut* cut;
    // Taken as unsigned, a negative index is not below the length and so appends. Index 9 in a
    // table of 3 becomes cut 3, not 9.
    if (static_cast<std::uint32_t>(index) < record.cuts.size()) {
        cut = &record.cuts[static_cast<std::uint32_t>(index)];
    } else {
        cut = &record.cuts.emplace_back();
    }
    cut->x = x;
    cut->y = y;
    cut->w = w;
    cut->h = h;
    cut->ox = ox;
    cut->oy = oy;
    cut->uLeft = TexelEdge(x, record.textureWidth);
    cut->uRight = TexelEdge(static_cast<std::int64_t>(x) + w, record.textureWidth);
    cut->vTop = TexelEdge(y, record.textureHeight);
    cut->vBottom = TexelEdge(static_cast<std::int64_t>(y) + h, record.textureHeight);
    return 1;
}

void RenderList::ClearCuts(int slot) {
    if (IsSlot(slot)) {
        slots_[slot].cuts.clear();
    }
}

int RenderList::CutCount(int slot) const {
    return IsSlot(slot) ? static_cast<int>(slots_[slot].cuts.size()) : 0;
}

const TextureCut* RenderList::GetCut(int slot, int cut) const {
    if (!IsSlot(slot) || cut < 0 || static_cast<std::size_t>(cut) >= slots_[slot].cuts.size()) {
        return nullptr;
    }
    return &slots_[slot].cuts[static_cast<std::size_t>(cut)];
}

int RenderList::SetCutUVs(int slot, int cut, float* u, std::uint32_t vertexFormat) const {
    const TextureCut* record = GetCut(slot, cut);
    if (record == nullptr) {
        return 0;
    }
    const std::uint32_t stride = platform::D3DXGetFVFVertexSize(vertexFormat);
    auto* bytes = reinterpret_cast<std::uint8_t*>(u);
    const float corners[4][2] = {{record->uLeft, record->vTop},
                                 {record->uRight, record->vTop},
                                 {record->uLeft, record->vBottom},
                                 {record->uRight, record->vBottom}};
    // Only the u, v pair of each vertex is written, one vertex size apart: format 0x142 has
    // 24-byte vertices, so the pairs land 0, 24, 48 and 72 bytes from u.
    for (int corner = 0; corner < 4; ++corner) {
        std::memcpy(bytes + corner * stride, corners[corner], sizeof corners[corner]);
    }
    return 1;
}

int RenderList::GetCutOffset(int slot, int cut, int* ox, int* oy) const {
    const TextureCut* record = GetCut(slot, cut);
    if (record == nullptr) {
        return 0;
    }
    *ox = record->ox;
    *oy = record->oy;
    return 1;
}

int RenderList::GetCutSize(int slot, int cut, int* w, int* h) const {
    const TextureCut* record = GetCut(slot, cut);
    if (record == nullptr) {
        return 0;
    }
    *w = record->w;
    *h = record->h;
    return 1;
}

// Built on the first call; later calls give the same object.
RenderList& GetRenderList() {
    static RenderList renderList;
    return renderList;
}
