// Mnemonic tables with the game commands on top of the machine's instructions: the scene
// commands of scene scripts (words 52 to 125) and the file and message commands of message
// scripts (words 52 to 129). Operand counts are the plain words behind the command word; values a
// command pops from the data stack are pushed before it.
#pragma once

#include "MnemonicTable.h"

namespace vcpasm {

const MnemonicTable& SceneMnemonics();
const MnemonicTable& MessageMnemonics();

}  // namespace vcpasm
