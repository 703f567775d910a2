// The message-script half of a set of saved state ("NovelFileMgrInfo"): a named block that
// also owns the set's game variables. The scene subsystem builds it and installs one per set
// (InstallSavedSet) before start-up binds the sets.
#pragma once

#include "save/NamedBlock.h"

class GameVariableBlock : public NamedBlock {
public:
    // A zeroed array of the configured number of game variables. The array must stay where it
    // is once handed out: a load copies into it rather than replacing it, so pointers held by
    // running tasks and the script machine's global area stay valid.
    virtual void AllocVariables() = 0;
    virtual int* GetVariables() = 0;
    virtual int GetVariableCount() const = 0;
    // Makes the variables the script machine's global variable area.
    virtual void BindVariables() = 0;
};
