// The player's settings: "cfg.cfg" in the program folder, one block file of named 4-byte
// values and the two flag bit arrays.
#pragma once

#include "save/BlockFileResult.h"

class BlockFile;

// The settings block file, keyed with the shared block-file key.
BlockFile& ConfigFile();

// Start-up: keys the settings, loads "cfg.cfg" (a missing or foreign file leaves them empty),
// binds both sets of saved state and makes set 0's game variables the global area.
void LoadConfig();

BlockFileResult LoadConfigFile(const char* name);
BlockFileResult SaveConfig(const char* name);

// Shutdown, after the exit save: forgets the summary fields, the settings and both sets.
void ReleaseConfig();

// The 4-byte value of a setting, created with the default when absent (the first creator's
// default wins). The pointer stays valid until ReleaseConfig; null only when out of memory.
// A longer stored block gives its first 4 bytes; a shorter one counts as absent.
int* ConfigValue(const char* name, int defaultValue);
