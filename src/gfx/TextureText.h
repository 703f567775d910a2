// Text drawn into the texture at a handle of the texture registry; a bad handle or an empty
// slot does nothing. The arguments after the handle are those of Texture::DrawText.
#pragma once

void DrawTextIntoTexture(int handle, int x, int y, const char* text, int maxWidth, int maxHeight,
                         int red, int green, int blue, int fontHeight, const char* face, int italic,
                         int underline, int strikeOut);
void DrawTextLinesIntoTexture(int handle, int x, int y, const char* text, int maxWidth,
                              int maxHeight, int red, int green, int blue, int fontHeight,
                              const char* face, int italic, int underline, int strikeOut);
