// The stb implementations the game and Dear ImGui use, compiled from Debian's
// stb headers (on the desktop they come compiled in libstb.so).
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <stb_image_write.h>
#include <stb_image.h>
#include <stb_vorbis.h>
