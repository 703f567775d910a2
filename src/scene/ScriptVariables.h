// The integer variables scripts and menu parts address by a kind and a number: named settings
// kept in "cfg.cfg", the saved game variables of the current set, and the system variables
// that the first scene script sets once.
#pragma once

#include <cstdint>
#include <string>

enum VariableKind : int {
    kVariableSetting = 0,
    kVariableGame = 1,
    kVariableSystem = 2,
};

// The variable, or null: for another kind, a setting number without a bound name, or a game
// or system number outside its array.
int* VarPtr(int kind, int number);
// Nothing when VarPtr gives null.
void SetVar(int kind, int number, int value);

// The first table wins, also an empty one (count 0): a later call while one is set changes
// nothing. A negative count, or a positive one without words, sets nothing.
void InitSystemVars(int count, const std::uint32_t* words);
// 0 for an index outside the table (also when none is set).
int GetSystemVar(int index);
int GetSystemVarCount();
// Back to no table.
void FreeSystemVars();

// Setting names bound to variable numbers. A bound number keeps its first name; binding also
// creates the setting with the default when the file does not hold it.
void BindVariableName(int number, const std::string& name, int defaultValue);
// Null when the number is not bound.
const std::string* GetVariableName(int number);
// The setting's value; the default for an unbound number (nothing is created then).
int GetVariable(int number, int defaultValue);
void ClearVariableNames();
