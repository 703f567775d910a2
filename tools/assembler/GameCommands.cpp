/*
 * Builds two mnemonic tables, each a copy of the machine's instructions with one set of game
 * commands added. A command's word number is not written beside its name: WithCommands derives it
 * from the row's position, so the order of the rows is itself data. The accessors build their
 * table on the first call and return the same one from then on.
 */
#include "GameCommands.h"

#include <iterator>

namespace vcpasm {

namespace {

// One row of a command table. The operand count is exact: ParseLine refuses a line that gives a
// command more or fewer plain words.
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
// Row index plus this gives the command word: "loadbgm" is row 2 of the scene table, so word 54,
// but row 7 of the message table, so word 59.
constexpr std::uint32_t kFirstSceneCommand = 52;
// Stops the build when a row is missing or extra: 125 - 52 + 1 = 74 rows. Two swapped rows still
// pass, so a new row must go exactly at its word's place.
static_assert(std::size(kSceneCommands) == 125 - kFirstSceneCommand + 1);

// Words 52 to 129 in order: the file commands, then the message commands.
constexpr CommandName kMessageCommands[] = {
    {"jumpfile", 1},       {"callfile", 1},       {"returnfile", 0},
    {"jumpfilepop", 0},    {"callfilepop", 0},    {"ignorestring", 1},
    {"dropvalue", 0},      {"loadbgm", 1},        {"playbgm", 0},
    {"stopbgm", 0},        {"fadeoutbgm", 1},     {"playse", 1},
    {"pushrandom", 2},     {"voicefolder", 1},    {"allowaction", 1},
    {"forbidaction", 1},   {"rightclickon", 0},   {"rightclickoff", 0},
    {"auxtext", 1},        {"clamptop", 2},       {"skipblock", 1},
    {"passage", 1},        {"page", 2},           {"voicepage", 3},
    {"sceneimagepair", 2}, {"loadsceneimage", 1}, {"speaker", 1},
    {"cleartext", 0},      {"slidein", 1},        {"slideout", 1},
    {"buttoncommand", 6},  {"loadbg", 2},         {"showbg", 1},
    {"hidebg", 0},         {"bgalpha", 1},        {"fadebg", 2},
    {"crossfadebg", 2},    {"shakeoffset", 2},    {"shake", 4},
    {"loadotherbg", 1},    {"crossfadeother", 1}, {"tint", 2},
    {"tintcolour", 4},     {"fadetint", 3},       {"loadlayer", 2},
    {"showlayer", 1},      {"hidelayer", 1},      {"layerpos", 3},
    {"layerdepth", 2},     {"layerfade", 3},      {"beginchoices", 0},
    {"mousetochoices", 1}, {"choicepos", 2},      {"choicedefault", 1},
    {"choiceatmouse", 0},  {"textchoice", 2},     {"imagechoice", 11},
    {"unused109", 0},      {"singlechoice", 0},   {"loadmap", 1},
    {"mapflag", 1},        {"beginpoint", 0},     {"mapmiss", 1},
    {"region", 2},         {"unused116", 0},      {"auxtextstring", 1},
    {"allowedactions", 1}, {"waitframes", 1},     {"setread", 1},
    {"clearread", 1},      {"jread", 2},          {"jnotread", 2},
    {"setcg", 1},          {"clearcg", 1},        {"jcg", 2},
    {"jnotcg", 2},         {"pushvar", 1},        {"popvar", 1},
};
// The same check for 129 - 52 + 1 = 78 rows; it also holds both tables to the same first word.
static_assert(std::size(kMessageCommands) == 129 - kFirstSceneCommand + 1);

// Taking the array by reference lets N follow the table's real length. The machine table is copied
// first, so the shared one stays as it is and the two command sets never mix. A row that repeated
// an earlier name would replace that entry, and the row-count checks would not notice.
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
    // A function-local static is built once, on first use, even with several threads, and the
    // reference stays good until the program ends.
    static const MnemonicTable table = WithCommands(kSceneCommands);
    return table;
}

const MnemonicTable& MessageMnemonics() {
    // Many names are in both tables with different words: "setread" is 61 for scenes and 120 here.
    // A source assembled with the wrong table can therefore succeed and still give other code.
    static const MnemonicTable table = WithCommands(kMessageCommands);
    return table;
}

}  // namespace vcpasm
