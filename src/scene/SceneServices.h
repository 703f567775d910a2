// What the saved scene state and the scene commands call on outside the scene layer: the render
// list's texture slots, cut tables and text surfaces, the sound channels, the screen mode, and
// the two string tables that the saved ids and the message script's resource commands refer
// to. The game runs on the default; tests install a recorder.
#pragma once

class SceneServices {
public:
    virtual ~SceneServices() = default;

    // 1 loaded, 0 not.
    virtual int LoadSlotTexture(int slot, const char* name);
    virtual int LoadBgm(const char* name);
    virtual int LoadCuts(int slot, const char* name);
    // The script string of the id (set by the scene scripts), or null when the id has none.
    virtual const char* ScriptString(int id);
    // The string of that index in the running message-script file, or null when no file runs
    // or it has no such string.
    virtual const char* MessageScriptString(int index);

    virtual void PlayBgm();
    virtual void StopBgm();
    virtual void PlaySe(int index);
    // The new effect's index, or -1.
    virtual int LoadSe(const char* name);
    virtual int ReloadSe(int index, const char* name);
    virtual void ReleaseAllSe();

    virtual void ClearSurface(int surface);
    virtual int AddTextPlane(int surface, int x, int y, int w, int h, int fontHeight,
                             const char* face);
    virtual void SetTextPlaneText(int surface, int plane, const char* text, int red, int green,
                                  int blue, int italic, int underline, int strikeOut);

    virtual void ToggleScreenMode();
};

// The installed services, else the default.
SceneServices& GetSceneServices();
// Null puts the default back.
void InstallSceneServices(SceneServices* services);
