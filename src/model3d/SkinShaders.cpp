/*
 * Loads the skinning vertex shaders and picks one for a vertex format. The file names,
 * declarations and handles are parallel tables sharing one index: 0 to 3 are the plain shaders for
 * one to four bones, 4 to 7 the toon ones in the same order. SkinShaderIndex yields the plain
 * index, to which a caller adds 4 for toon. InitSkinning fills the handles, which hold -1 until
 * then.
 */
#include "model3d/SkinShaders.h"

#include "gfx/Device.h"
#include "gfx/VertexShader.h"
#include "model3d/Object3D.h"
#include "platform/graphics/ShaderTokens.h"

namespace {

using namespace platform;

constexpr std::uint32_t kOneBone[] = {D3DVSD_STREAM(0),
                                      D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                      D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                      D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                      D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                      D3DVSD_END};
// Register 1 holds one weight fewer than there are bones, so it grows from one float here to three
// for four bones. The entries follow the order of the fields in the vertex, so reordering them
// shifts the offset of each later field.
constexpr std::uint32_t kTwoBones[] = {D3DVSD_STREAM(0),
                                       D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                       D3DVSD_REG(1, D3DVSDT_FLOAT1),
                                       D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                       D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                       D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                       D3DVSD_END};
constexpr std::uint32_t kThreeBones[] = {D3DVSD_STREAM(0),
                                         D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                         D3DVSD_REG(1, D3DVSDT_FLOAT2),
                                         D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                         D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                         D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                         D3DVSD_END};
constexpr std::uint32_t kFourBones[] = {D3DVSD_STREAM(0),
                                        D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                        D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                        D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                        D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                        D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                        D3DVSD_END};

}  // namespace

const char* const kSkinShaderFiles[kSkinShaderCount] = {
    "VS_Bone1Anime.vso",     "VS_Bone2Anime.vso",     "VS_Bone3Anime.vso",
    "VS_Bone4Anime.vso",     "VS_Bone1ToonAnime.vso", "VS_Bone2ToonAnime.vso",
    "VS_Bone3ToonAnime.vso", "VS_Bone4ToonAnime.vso"};

int SkinShaders[kSkinShaderCount] = {-1, -1, -1, -1, -1, -1, -1, -1};

// Both halves use the same four declarations, because a toon shader reads the same vertex layout
// as its plain counterpart.
const std::uint32_t* const SkinDeclarations[kSkinShaderCount] = {
    kOneBone, kTwoBones, kThreeBones, kFourBones, kOneBone, kTwoBones, kThreeBones, kFourBones};

// The index also equals the number of weights in register 1, and BeginSkinnedDraw relies on that.
// The match is on the whole value: 0x111A gives 2, but the same format with one more bit set gives
// -1.
int SkinShaderIndex(std::uint32_t vertexFormat) {
    switch (vertexFormat) {
        case 0x1116:
            return 0;
        case 0x1118:
            return 1;
        case 0x111A:
            return 2;
        case 0x111C:
            return 3;
        default:
            return -1;
    }
}

void InitSkinning() {
    AddReleaseCallback(ReleaseAll3D);
    for (int i = 0; i < kSkinShaderCount; ++i) {
        // A failed load does not stop the loop; the remaining shaders are still tried.
        SkinShaders[i] = LoadVertexShader(kSkinShaderFiles[i], SkinDeclarations[i]);
    }
}
