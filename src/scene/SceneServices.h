// What the saved scene state calls on outside itself: the render list's texture slots, the
// music channel, and the two string tables that its ids and the message script's resource
// commands refer to. The game runs on the default; tests install a recorder.
#pragma once

class SceneServices {
public:
    virtual ~SceneServices() = default;

    // 1 loaded, 0 not.
    virtual int LoadSlotTexture(int slot, const char* name);
    virtual int LoadBgm(const char* name);
    // The script string of the id, or null when the id has none.
    virtual const char* ScriptString(int id);
    // The string of that index in the running message-script file, or null when no file runs
    // or it has no such string.
    virtual const char* MessageScriptString(int index);
};

// The installed services, else the default.
SceneServices& GetSceneServices();
// Null puts the default back.
void InstallSceneServices(SceneServices* services);
