// Variables by kind and number, the system-variable table, and the tables scripts fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "save/ConfigFile.h"
#include "scene/SceneFixture.h"

namespace {

using scene_test::SceneFixture;

class ScriptVariablesTest : public SceneFixture {};

TEST_F(ScriptVariablesTest, VarPtrReachesEachKindAndNothingOutsideIt) {
    // With 512 game variables the last valid number is 511. The cases below try both sides of that
    // edge.
    BindSavedSets(512);
    const std::vector<std::uint32_t> table = {10, 20, 30};
    InitSystemVars(3, table.data());
    BindVariableName(4, "SEVolume", 6);

    struct Case {
        int kind;
        int number;
        bool found;
    };
    // A setting is found only under a number that was bound to a name, here 4. Game and system
    // variables are found by range, and kinds outside the three named ones have no variables.
    const Case cases[] = {
        {kVariableSetting, 4, true},
        {kVariableSetting, 5, false},
        {kVariableGame, 0, true},
        {kVariableGame, 511, true},
        {kVariableGame, 512, false},
        {kVariableGame, -1, false},
        {kVariableSystem, 2, true},
        {kVariableSystem, 3, false},
        {kVariableSystem, -1, false},
        {3, 0, false},
        {-1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarPtr(c.kind, c.number) != nullptr, c.found)
            << "kind " << c.kind << " number " << c.number;
        // Also called for the cases that are not found, where it must do nothing. The values read
        // after the loop show that the valid writes arrived.
        SetVar(c.kind, c.number, 99);
    }
    EXPECT_EQ(*ConfigValue("SEVolume", 0), 99);
    EXPECT_EQ(CurrentSaveSlot().GetVariables()[511], 99);
    EXPECT_EQ(GetSystemVar(2), 99);
    // Kind 1 is the global area of the script machines.
    EXPECT_EQ(VarPtr(kVariableGame, 0), VCPGetGlobalArea());
}

TEST_F(ScriptVariablesTest, ABoundNumberKeepsItsFirstNameAndTheNewNameStillGetsItsSetting) {
    // The number stays with the name bound first, so reading 3 gives the 7 of SEVolume and not the
    // 5 of the second binding.
    BindVariableName(3, "SEVolume", 7);
    BindVariableName(3, "BGMVolume", 5);
    ASSERT_NE(GetVariableName(3), nullptr);
    EXPECT_EQ(*GetVariableName(3), "SEVolume");
    EXPECT_EQ(GetVariable(3, 0), 7);
    EXPECT_EQ(ConfigFile().FindBlock("BGMVolume"), nullptr);
    // Unbound numbers read the caller's default and create nothing.
    EXPECT_EQ(GetVariable(9, 42), 42);
    // Clearing the names makes the number unbound again, so it no longer leads to a setting.
    ClearVariableNames();
    EXPECT_EQ(GetVariableName(3), nullptr);
    EXPECT_EQ(VarPtr(kVariableSetting, 3), nullptr);
}

TEST_F(ScriptVariablesTest, TheFirstSystemTableStaysAndIndicesPastItReadZero) {
    // The first table holds 100 to 153, while the second is longer and filled with 7. A
    // replacement would show in the count as well as in the values.
    std::vector<std::uint32_t> first(54);
    for (std::uint32_t i = 0; i < first.size(); ++i) {
        first[i] = 100 + i;
    }
    const std::vector<std::uint32_t> second(60, 7);
    EXPECT_EQ(GetSystemVar(0), 0);
    InitSystemVars(54, first.data());
    InitSystemVars(60, second.data());
    EXPECT_EQ(GetSystemVarCount(), 54);
    EXPECT_EQ(GetSystemVar(53), 153);
    // Index 54 is one past the last entry. It reads 0, as does any index before a table is set or
    // after it is freed.
    EXPECT_EQ(GetSystemVar(54), 0);
    EXPECT_EQ(GetSystemVar(-1), 0);
    FreeSystemVars();
    EXPECT_EQ(GetSystemVar(0), 0);
}

TEST_F(ScriptVariablesTest, ScriptStringsKeepTheFirstTextAndPairGroupsCheckBothNumbers) {
    SetScriptString(1, "a");
    SetScriptString(1, "b");
    SetScriptString(2, "");
    ASSERT_NE(GetScriptString(1), nullptr);
    EXPECT_EQ(*GetScriptString(1), "a");
    EXPECT_EQ(*GetScriptString(2), "");
    EXPECT_EQ(GetScriptString(3), nullptr);

    // The value -5 is no result of a lookup, so it shows whether a failed GetPair has left the
    // outputs alone.
    int a = -5, b = -5;
    AddPair(1, 2);  // no group yet: dropped
    EXPECT_EQ(GetPair(0, 0, &a, &b), 0);
    // Pairs go into a group, so one must exist first. After this, the pair 7, 8 is number 0 of
    // group 0.
    AddPairGroup();
    AddPair(7, 8);
    EXPECT_EQ(GetPair(0, 0, &a, &b), 1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    a = b = -5;
    // These four lookups have one wrong number each, past the end or negative, in the group or in
    // the pair. They return 0 and write nothing.
    EXPECT_EQ(GetPair(0, 1, &a, &b), 0);
    EXPECT_EQ(GetPair(1, 0, &a, &b), 0);
    EXPECT_EQ(GetPair(-1, 0, &a, &b), 0);
    EXPECT_EQ(GetPair(0, -1, &a, &b), 0);
    EXPECT_EQ(a, -5);

    BindVariableName(1, "MsgSpeed", 0);
    // One call empties the strings, the pairs and the variable names together, so a script's
    // tables do not outlive it in part.
    ClearScriptTables();
    EXPECT_EQ(GetScriptString(1), nullptr);
    EXPECT_EQ(GetPair(0, 0, &a, &b), 0);
    EXPECT_EQ(GetVariableName(1), nullptr);
}

}  // namespace
