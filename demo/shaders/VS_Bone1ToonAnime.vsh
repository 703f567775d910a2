vs.1.1
; Skins the position and normal by 1 bone, projects, and lights with one
; directional light, its term quantised to three bands (toon shading).
; c0 (1, k, 0, 765.01); c1 towards the light; c2..c5 the projection, transposed;
; c7 ambient; c8 diffuse; c9 + 3i the first three columns of skin matrix i.
; v0 position, v1 weights, v2 bone indices (D3DCOLOR), v3 normal, v4 texture coordinate.

mul r1, v2.zyxw, c0.wwww          ; each index x 3 (+0.01): its matrix's first register
mov a0.x, r1.x
m4x3 r0.xyz, v0, c[a0.x + 9]
m3x3 r2.xyz, v3, c[a0.x + 9]
mov r0.w, c0.x
m4x4 oPos, r0, c2

dp3 r2.w, r2, r2
rsq r2.w, r2.w
mul r2.xyz, r2.xyz, r2.wwww
dp3 r6.w, c1, c1
rsq r6.w, r6.w
mul r6.xyz, c1.xyz, r6.wwww
dp3 r6.x, r2, r6
max r6.x, r6.x, c0.z
add r7.x, r6.x, r6.x
add r7.x, r7.x, r6.x                ; 3 t
frc r7.y, r7.x
add r7.x, r7.x, -r7.y               ; floor(3 t)
add r7.x, r7.x, c0.x
add r7.z, c0.x, c0.x
add r7.z, r7.z, c0.x
rcp r7.z, r7.z
mul r6.x, r7.x, r7.z                ; (floor(3 t) + 1) / 3
min r6.x, r6.x, c0.x
mad oD0.xyz, c8.xyz, r6.xxxx, c7.xyz
mov oD0.w, c8.w
mov oT0.xy, v4
