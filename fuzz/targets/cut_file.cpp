// A cut file: loaded into a slot's cut table of the render list, which is emptied again.
#include "ProgramFolder.h"
#include "draw2d/RenderList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("fuzz.cut", fuzz::Bounded(data, size));
    RenderList& list = GetRenderList();
    list.LoadCuts(0, "fuzz.cut");
    list.ClearCuts(0);
    return 0;
}
