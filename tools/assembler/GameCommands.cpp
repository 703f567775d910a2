#include "GameCommands.h"

#include <iterator>

namespace vcpasm {

namespace {

struct CommandName {
    const char* name;
    int operands;
};

// Words 52 to 125 in order.
constexpr CommandName kSceneCommands[] = {
    {"skipstring", 1},   {"popnumber", 0},    {"loadbgm", 1},       {"playbgm", 0},
    {"stopbgm", 0},      {"unused57", 1},     {"playse", 1},        {"pushrandom", 2},
    {"cancel", 1},       {"setread", 1},      {"clearread", 1},     {"jread", 2},
    {"jnotread", 2},     {"setcg", 1},        {"clearcg", 1},       {"jcg", 2},
    {"jnotcg", 2},       {"openwindow", 3},   {"openwindowpop", 2}, {"callscript", 2},
    {"clearsummary", 0}, {"addsummary", 2},   {"sizesummary", 0},   {"sysvars", 2},
    {"addbutton", 6},    {"windowvar", 2},    {"waitcount", 1},     {"addcallname", 1},
    {"cursor", 3},       {"addspeed", 1},     {"togglescreen", 0},  {"windowcontrol", 5},
    {"reloadfont", 0},   {"voiceext", 1},     {"clearsurface", 1},  {"addplane", 6},
    {"planetext", 7},    {"unused89", 1},     {"savefile", 2},      {"loadfile", 2},
    {"savememory", 2},   {"loadmemory", 2},   {"setstring", 2},     {"clearpairs", 0},
    {"addpair", 2},      {"addgroup", 0},     {"releasese", 0},     {"loadse", 1},
    {"reloadse", 2},     {"bindvar", 3},      {"clearvarnames", 0}, {"pushvar", 1},
    {"popvar", 1},       {"flagsizes", 2},    {"overlayon", 0},     {"overlayoff", 0},
    {"loadoverlay", 2},  {"overlayimage", 1}, {"overlayalpha", 1},  {"overlayfade", 2},
    {"crossfade", 2},    {"tintvalue", 2},    {"tintcolour", 4},    {"tintfade", 3},
    {"part", 4},         {"partpop", 0},      {"closeparts", 1},    {"showparts", 1},
    {"hideparts", 1},    {"enableparts", 1},  {"disableparts", 1},  {"partoffset", 3},
    {"loadtexture", 2},  {"loadcuts", 2},
};
constexpr std::uint32_t kFirstSceneCommand = 52;
static_assert(std::size(kSceneCommands) == 125 - kFirstSceneCommand + 1);

// Words 52 to 56 in order.
constexpr CommandName kFileCommands[] = {
    {"jumpfile", 1}, {"callfile", 1}, {"returnfile", 0}, {"jumpfilepop", 0}, {"callfilepop", 0},
};

template <std::size_t N>
MnemonicTable WithCommands(const CommandName (&commands)[N]) {
    MnemonicTable table = MachineMnemonics();
    for (std::size_t i = 0; i < N; ++i) {
        table.AddCommand(commands[i].name, kFirstSceneCommand + static_cast<std::uint32_t>(i),
                         commands[i].operands);
    }
    return table;
}

}  // namespace

const MnemonicTable& SceneMnemonics() {
    static const MnemonicTable table = WithCommands(kSceneCommands);
    return table;
}

const MnemonicTable& MessageMnemonics() {
    static const MnemonicTable table = WithCommands(kFileCommands);
    return table;
}

}  // namespace vcpasm
