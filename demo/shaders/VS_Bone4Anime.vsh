vs.1.1
; Skins the position and normal by 4 bones, projects, and lights with one
; directional light.
; c0 (1, k, 0, 765.01); c1 towards the light; c2..c5 the projection, transposed;
; c7 ambient; c8 diffuse; c9 + 3i the first three columns of skin matrix i.
; v0 position, v1 weights, v2 bone indices (D3DCOLOR), v3 normal, v4 texture coordinate.

mul r1, v2.zyxw, c0.wwww          ; each index x 3 (+0.01): its matrix's first register
mov a0.x, r1.x
m4x3 r0.xyz, v0, c[a0.x + 9]
m3x3 r2.xyz, v3, c[a0.x + 9]
mul r0.xyz, r0.xyz, v1.xxxx
mul r2.xyz, r2.xyz, v1.xxxx
mov a0.x, r1.y
m4x3 r3.xyz, v0, c[a0.x + 9]
m3x3 r4.xyz, v3, c[a0.x + 9]
mad r0.xyz, r3.xyz, v1.yyyy, r0.xyz
mad r2.xyz, r4.xyz, v1.yyyy, r2.xyz
mov a0.x, r1.z
m4x3 r3.xyz, v0, c[a0.x + 9]
m3x3 r4.xyz, v3, c[a0.x + 9]
mad r0.xyz, r3.xyz, v1.zzzz, r0.xyz
mad r2.xyz, r4.xyz, v1.zzzz, r2.xyz
add r5.w, v1.x, v1.y
add r5.w, r5.w, v1.z
add r5.w, c0.x, -r5.w              ; the last weight: 1 - the others
mov a0.x, r1.w
m4x3 r3.xyz, v0, c[a0.x + 9]
m3x3 r4.xyz, v3, c[a0.x + 9]
mad r0.xyz, r3.xyz, r5.wwww, r0.xyz
mad r2.xyz, r4.xyz, r5.wwww, r2.xyz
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
mad oD0.xyz, c8.xyz, r6.xxxx, c7.xyz
mov oD0.w, c8.w
mov oT0.xy, v4
