// The fixed-function lighting switch.
#pragma once

// D3DRS_LIGHTING := FALSE.
void DisableLighting();
