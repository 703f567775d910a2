// The game-wide flag bit arrays of the settings file: "ReadedFlags" (text passages read) and
// "CGShowFlags" (CG images seen). Flag i is bit (i mod 8) of byte i / 8. Each change is
// written to "cfg.cfg" at once.
//
// Indexes come from scripts: one outside the array as it really is reads 0 and changes
// nothing. An array already in "cfg.cfg" keeps the size it was stored with.
#pragma once

#include <cstdint>

// The sizes new arrays are created with; negative counts count as 0.
void SetFlagArraySizes(int readCount, int cgCount);
int ReadFlagCount();
int ReadFlagBytes();
int CgFlagCount();
int CgFlagBytes();

// The array's bytes, created zeroed when missing; null while it would have 0 bytes.
std::uint8_t* GetReadFlags();
// on == 1 sets the flag, any other value clears it.
void SetReadFlag(int index, int on);
int IsRead(int index);

std::uint8_t* GetCgFlags();
void SetCgShown(int index, int on);
int IsCgShown(int index);
