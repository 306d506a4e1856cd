// The page's compressed .glb: what it refuses, and the rounding it states.
// The bitstreams themselves are decoded by meshoptimizer's own decoder and
// compared with the .glb in check_page_consumers.sh.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "export/GlbDocument.h"
#include "export/GlbMeshopt.h"
#include "export/MeshoptCodec.h"

namespace vilk {
namespace {

// A .glb container around `json` and `bin`.
std::string Container(std::string json, const std::string& bin) {
  json.resize((json.size() + 3) / 4 * 4, ' ');
  std::string out = "glTF";
  const auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  u32(2);
  u32(static_cast<uint32_t>(28 + json.size() + bin.size()));
  u32(static_cast<uint32_t>(json.size()));
  u32(0x4E4F534A);
  out += json;
  u32(static_cast<uint32_t>(bin.size()));
  u32(0x004E4942);
  return out + bin;
}

TEST(GlbMeshopt, RefusesWhatItDoesNotUnderstandAndLeavesTheOutputAlone) {
  const std::string bin(16, '\0');
  const struct {
    const char* name;
    std::string glb;
  } cases[] = {
      {"not a .glb", "PNG\x0d\x0a"},
      {"cut short", Container("{}", bin).substr(0, 30)},
      {"bad JSON", Container("{\"accessors\":[", bin)},
      {"colours, not positions",
       Container(R"({"accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC4"}],)"
                 R"("bufferViews":[{"buffer":0,"byteLength":16}]})",
                 bin)},
      {"a view past the data",
       Container(R"({"accessors":[{"bufferView":0,"componentType":5125,"count":8,"type":"SCALAR"}],)"
                 R"("bufferViews":[{"buffer":0,"byteLength":32}]})",
                 bin)},
  };
  for (const auto& c : cases) {
    std::string out = "kept", error;
    EXPECT_FALSE(CompressGlbMeshopt(c.glb, out, &error)) << c.name;
    EXPECT_EQ(out, "kept") << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(GlbMeshopt, RoundsToUnderAMillimetreUpToKilometres) {
  // A model's reach (metres from its centre) and the step its positions
  // are rounded to.
  const struct {
    double reach, step;
  } cases[] = {{0.5, 1.0 / 8192}, {7, 1.0 / 1024}, {500, 1.0 / 1024}, {8000, 1.0 / 1024},
               {21250, 1.0 / 256}};
  for (const auto& c : cases) {
    T3DEntData m;
    // q = 1: the model's coordinates are metres.
    m.AddLine(0, 0, 255, -c.reach, 0, 0, c.reach, 0, 0);
    std::string glb, small;
    ASSERT_TRUE(BuildGlbDocument(m, 1, {}, glb, nullptr));
    MeshoptRounding rounding;
    ASSERT_TRUE(CompressGlbMeshopt(glb, small, nullptr, &rounding));
    EXPECT_EQ(rounding.step, c.step) << c.reach;
  }
  // The exponential filter's words: exponent above, 24-bit mantissa below.
  EXPECT_EQ(MeshoptExponential(1.5, -10), 0xF6000600u);
  EXPECT_EQ(MeshoptExponential(-1.5, -10), 0xF6FFFA00u);
  EXPECT_EQ(MeshoptExponential(1e9, -10), 0xF67FFFFFu);
}

}  // namespace
}  // namespace vilk
