// The eight skinning vertex shaders, one per count of bones a vertex blends (one to four) in a
// plain and a toon-shaded form, and the declarations that map their input registers.
#pragma once

#include <cstdint>

inline constexpr int kSkinShaderCount = 8;
// The constant register of the first skin matrix; each takes three.
inline constexpr std::uint32_t kFirstSkinRegister = 9;

extern const char* const kSkinShaderFiles[kSkinShaderCount];
// Handles of the vertex-shader registry, -1 where a file did not load.
extern int SkinShaders[kSkinShaderCount];
// Stream 0: v0 position, v1 blend weights (absent for one bone), v2 bone indices, v3 normal,
// v4 texture coordinate.
extern const std::uint32_t* const SkinDeclarations[kSkinShaderCount];

// The shader index of a skinned vertex format (0 to 3), -1 for any other format.
int SkinShaderIndex(std::uint32_t vertexFormat);

// Registers the 3D release callback, then loads the eight shaders.
void InitSkinning();
