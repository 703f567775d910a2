/*
 * Resolves a kind and a number to an int in the settings, the current save slot or the system
 * table, with VarPtr as the common way in. A setting takes two steps, number to bound name and
 * name to config value, so its number must be bound first. The system table is filled once and
 * stays until freed.
 */
#include "scene/ScriptVariables.h"

#include <map>
#include <memory>
#include <new>

#include "save/ConfigFile.h"
#include "save/SaveSlot.h"

namespace {

struct SystemVariables {
    // Once set, also to an empty table, the table stays until it is freed.
    bool set = false;
    std::unique_ptr<int[]> values;
    int count = 0;
};

SystemVariables& System() {
    static SystemVariables table;
    return table;
}

std::map<int, std::string>& VariableNames() {
    static std::map<int, std::string> names;
    return names;
}

bool InRange(int number, int count) {
    return number >= 0 && number < count;
}

}  // namespace

int* VarPtr(int kind, int number) {
    switch (kind) {
        case kVariableSetting: {
            const std::string* name = GetVariableName(number);
            return name != nullptr ? ConfigValue(name->c_str(), 0) : nullptr;
        }
        case kVariableGame: {
            // Looked up on every call, so a pointer from here belongs to the slot that was current
            // then.
            SaveSlot& slot = CurrentSaveSlot();
            int* variables = slot.GetVariables();
            return variables != nullptr && InRange(number, slot.GetVariableCount())
                       ? &variables[number]
                       : nullptr;
        }
        case kVariableSystem:
            // The count is 0 while no table is set, so the null array is not indexed.
            return InRange(number, System().count) ? &System().values[number] : nullptr;
        default:
            return nullptr;
    }
}

void SetVar(int kind, int number, int value) {
    if (int* variable = VarPtr(kind, number)) {
        *variable = value;
    }
}

void InitSystemVars(int count, const std::uint32_t* words) {
    SystemVariables& table = System();
    if (table.set || count < 0 || (count > 0 && words == nullptr)) {
        return;
    }
    if (count > 0) {
        table.values.reset(new (std::nothrow) int[static_cast<std::size_t>(count)]);
        if (table.values == nullptr) {
            // Neither set nor count has changed yet, so a later call can try again.
            return;
        }
        for (int i = 0; i < count; ++i) {
            // Words above 0x7FFFFFFF turn negative: 0xFFFFFFFF is read back as -1.
            table.values[i] = static_cast<int>(words[i]);
        }
    }
    table.count = count;
    table.set = true;
}

int GetSystemVar(int index) {
    const int* value = VarPtr(kVariableSystem, index);
    return value != nullptr ? *value : 0;
}

int GetSystemVarCount() {
    return System().count;
}

void FreeSystemVars() {
    System().set = false;
    System().values.reset();
    System().count = 0;
}

void BindVariableName(int number, const std::string& name, int defaultValue) {
    // A number already bound is left alone: once 5 is bound to "a", binding it to "b" makes the
    // next line look up "a" with the new default.
    VariableNames().emplace(number, name);
    GetVariable(number, defaultValue);
}

const std::string* GetVariableName(int number) {
    const auto found = VariableNames().find(number);
    return found != VariableNames().end() ? &found->second : nullptr;
}

int GetVariable(int number, int defaultValue) {
    const std::string* name = GetVariableName(number);
    const int* value = name != nullptr ? ConfigValue(name->c_str(), defaultValue) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

void ClearVariableNames() {
    VariableNames().clear();
}
