// stb_image is compiled here instead of linked from the system library, so that the sanitizer
// build instruments it like our own code, and only the kinds we hand to it are built.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#include <stb_image.h>
