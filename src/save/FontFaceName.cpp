/*
 * Maps a font style number to its Shift-JIS face name through fixed constants.
 */
#include "save/FontFaceName.h"
#include "shift_jis_texts.h"

const char* FontFaceName(int style) {
    switch (style) {
        case 0:
            return sjis::kFontGothic;
        case 1:
            return sjis::kFontMincho;
        default:
            return nullptr;
    }
}
