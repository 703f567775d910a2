// The two message-text fonts the "FontStyle" setting chooses between.
#pragma once

// 0 "ＭＳ ゴシック", 1 "ＭＳ 明朝" (Shift-JIS), any other style null.
const char* FontFaceName(int style);
