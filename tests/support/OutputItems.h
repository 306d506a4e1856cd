#pragma once
// What an output carries, as a reader of it finds it: the property checks
// compare it with the model's items.
#include <cstddef>
#include <string>
#include <vector>

namespace vilk::fuzz {

struct OutputItems {
  size_t triangles = 0;  // a quadrilateral counts two
  size_t lines = 0;
  std::vector<std::string> layers;  // the layers' names, in the output's order
};

}  // namespace vilk::fuzz
