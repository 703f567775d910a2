// The script-chosen variables whose values a save carries in its summary, which the save list
// shows without loading the save.
#pragma once

#include <vector>

struct SummaryField {
    int kind;   // the variable kind: 0 setting, 1 game variable, 2 system variable
    int index;  // the variable's number
};

void ClearSummaryFields();
void AddSummaryField(int kind, int index);
const std::vector<SummaryField>& SummaryFields();

// How a summary field reaches its variable: the scene subsystem installs its variable lookup
// (null for a variable that does not exist). Until then every field reads as 0.
using SummaryVariableLookup = int* (*)(int kind, int number);
void SetSummaryVariableLookup(SummaryVariableLookup lookup);
int* LookupSummaryVariable(int kind, int number);
