// The one translation unit that holds tinygltf's implementation (its
// options come from the build: no image coding, no file system).
// tinygltf uses std::ofstream even without its file access.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
