#include "save/FontFaceName.h"

const char* FontFaceName(int style) {
    switch (style) {
        case 0:
            return "ＭＳ ゴシック";
        case 1:
            return "ＭＳ 明朝";
        default:
            return nullptr;
    }
}
