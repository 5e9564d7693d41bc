// TinyGLTF's implementation for the browser build: the desktop links Debian's libtinygltf (and
// its libstb), which the page cannot, so the page compiles both from Debian's headers here.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
