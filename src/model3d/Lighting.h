// The fixed-function lighting switch and the selection of a light. The game keeps lighting off;
// only the drawing of 3D items switches it on, for an item that names a light.
#pragma once

// D3DRS_LIGHTING := TRUE or FALSE.
void EnableLighting();
void DisableLighting();

// Applies the light to the device slot and makes it current; nothing for a handle that names no
// light.
void SelectLight(int handle, int slot);
