/*
 * Keeps two function-local static tables: texts by id, and a list of pair groups filled in order,
 * where AddPairGroup opens a group and AddPair appends to the newest one.
 */
#include "scene/ScriptTables.h"

#include <map>
#include <utility>
#include <vector>

#include "scene/ScriptVariables.h"

namespace {

std::map<int, std::string>& ScriptStrings() {
    static std::map<int, std::string> strings;
    return strings;
}

using PairGroup = std::vector<std::pair<int, int>>;

std::vector<PairGroup>& PairGroups() {
    static std::vector<PairGroup> groups;
    return groups;
}

}  // namespace

void SetScriptString(int id, const std::string& text) {
    ScriptStrings().emplace(id, text);
}

// Points at the text inside the map. Adding other ids does not move it; ClearScriptTables ends its
// life.
const std::string* GetScriptString(int id) {
    const auto found = ScriptStrings().find(id);
    return found != ScriptStrings().end() ? &found->second : nullptr;
}

void ClearPairGroups() {
    PairGroups().clear();
}

void AddPairGroup() {
    PairGroups().emplace_back();
}

void AddPair(int a, int b) {
    // back() on an empty vector is undefined, hence the test.
    if (!PairGroups().empty()) {
        PairGroups().back().emplace_back(a, b);
    }
}

int GetPair(int group, int index, int* a, int* b) {
    const std::vector<PairGroup>& groups = PairGroups();
    const auto g = static_cast<unsigned>(group);
    const auto i = static_cast<unsigned>(index);
    // The group is tested first because groups[g] may only be read once g is in range. A negative
    // number such as -1 has become 4294967295 and fails here too.
    if (g >= groups.size() || i >= groups[g].size()) {
        return 0;
    }
    *a = groups[g][i].first;
    *b = groups[g][i].second;
    return 1;
}

void ClearScriptTables() {
    ClearVariableNames();
    ScriptStrings().clear();
    ClearPairGroups();
}
