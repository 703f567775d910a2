// Message-script commands on the read and CG flags, and jumps on them. The jumps read both
// operands whether they jump or not.
#include "msgwin/NovelCommands.h"
#include "save/FlagArrays.h"
#include "scene/NovelFileMgrInfo.h"

namespace {

template <void (*Set)(int, int), int kOn>
void SetFlag(NovelCall& call) {
    Set(call.Operand(), kOn);
}

template <int (*Test)(int), int kWhen>
void JumpIf(NovelCall& call) {
    const int flag = call.Operand();
    const auto label = static_cast<std::uint32_t>(call.Operand());
    if (Test(flag) == kWhen) {
        call.files.Jump(label);
    }
}

}  // namespace

void AddNovelFlagCommands(NovelCommandTable& table) {
    table.Set(120, &SetFlag<&SetReadFlag, 1>);
    table.Set(121, &SetFlag<&SetReadFlag, 0>);
    table.Set(122, &JumpIf<&IsRead, 1>);
    table.Set(123, &JumpIf<&IsRead, 0>);
    table.Set(124, &SetFlag<&SetCgShown, 1>);
    table.Set(125, &SetFlag<&SetCgShown, 0>);
    table.Set(126, &JumpIf<&IsCgShown, 1>);
    table.Set(127, &JumpIf<&IsCgShown, 0>);
}
