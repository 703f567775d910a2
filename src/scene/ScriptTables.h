// Tables the scene scripts fill for other components: texts by id and groups of int pairs
// (the variable names live with the variables). Emptied at shutdown.
#pragma once

#include <string>

// The first text given for an id stays.
void SetScriptString(int id, const std::string& text);
// Null when the id is not present.
const std::string* GetScriptString(int id);

void ClearPairGroups();
void AddPairGroup();
// To the last group; nothing while there is none.
void AddPair(int a, int b);
// 1 and the pair when both numbers are in range (compared unsigned); else 0, outputs untouched.
int GetPair(int group, int index, int* a, int* b);

// The variable names, the script strings and the pair groups all emptied.
void ClearScriptTables();
