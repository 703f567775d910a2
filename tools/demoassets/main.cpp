// demoassets <output folder>: paints and composes the demo game's images and sounds and writes
// them into the folder, under the names the demo's scripts load.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "demoassets/AssetFiles.h"
#include "demoassets/MenuAtlas.h"
#include "demoassets/MenuScreens.h"
#include "demoassets/Pictures.h"
#include "demoassets/Sounds.h"

// Exit codes: 2 for a wrong command line, 1 when the folder or at least one asset could not be
// made, 0 when all were written.
int main(int argc, char** argv) {
    // It takes no options: a word that looks like one is a mistake, not a folder to make.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: demoassets <output folder>\n", stderr);
        return 2;
    }
    namespace da = demoassets;
    const std::filesystem::path folder = argv[1];
    // The result of create_directories is not looked at, since the is_directory test below judges
    // the outcome. A folder that already exists passes, as does one made along with its missing
    // parents. The error_code overloads report through the variable, where the plain ones would
    // throw.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        // The folder's path exists here only if something other than a folder has that name, so
        // the extra words are added just for that case.
        std::fprintf(stderr, "demoassets: cannot make the folder %s%s\n", argv[1],
                     std::filesystem::exists(folder, error) ? ": a file is in the way" : "");
        return 1;
    }
    // One row for each output file. The painting or composing happens inside the lambda, when the
    // loop calls it, so an image or sound lives only while its own file is written. An atlas and
    // its .cut file are separate rows built by separate functions, so a change to one layout must
    // be made in both.
    const struct {
        const char* name;
        std::function<bool(const std::string&)> write;
    } assets[] = {
        {"bg_title.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintTitleBackground()); }},
        {"bg_room.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintRoomBackground()); }},
        {"bg_street.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintStreetBackground()); }},
        {"chara_a.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintCharacter(0)); }},
        {"chara_b.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintCharacter(1)); }},
        {"cursor.png", [](const std::string& p) { return da::WritePng(p, da::PaintCursor()); }},
        {"cursor.cut",
         [](const std::string& p) {
             return da::WriteCutFile(p, {{0, 0, 32, 32, 0, 0}});
         }},
        {"window.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintMessageWindow()); }},
        {"menu.png", [](const std::string& p) { return da::WritePng(p, da::PaintMenuAtlas()); }},
        {"menu.cut", [](const std::string& p) { return da::WriteCutFile(p, da::MenuAtlasCuts()); }},
        {"title_menu.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintTitleMenu()); }},
        {"title_menu.cut",
         [](const std::string& p) { return da::WriteCutFile(p, da::TitleMenuCuts()); }},
        {"options.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintOptionsAtlas()); }},
        {"options.cut",
         [](const std::string& p) { return da::WriteCutFile(p, da::OptionsCuts()); }},
        {"saveload.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintSaveLoadAtlas()); }},
        {"saveload.cut",
         [](const std::string& p) { return da::WriteCutFile(p, da::SaveLoadCuts()); }},
        {"choice.png",
         [](const std::string& p) { return da::WritePng(p, da::PaintChoiceBoxes()); }},
        {"choice.cut",
         [](const std::string& p) { return da::WriteCutFile(p, da::ChoiceBoxCuts()); }},
        {"bgm_main.ogg", [](const std::string& p) { return da::WriteOgg(p, da::ComposeMusic()); }},
        {"se_click.wav",
         [](const std::string& p) { return da::WriteWav(p, da::ComposeClick(), 8); }},
        {"se_chime.wav",
         [](const std::string& p) { return da::WriteWav(p, da::ComposeChime(), 16); }},
    };
    int status = 0;
    // A failed asset does not stop the loop: the rest are still written, and one run names each
    // file that failed. The status stays 1 once set, whatever succeeds later.
    for (const auto& asset : assets) {
        if (!asset.write((folder / asset.name).string())) {
            std::fprintf(stderr, "demoassets: cannot write %s\n", asset.name);
            status = 1;
        }
    }
    return status;
}
