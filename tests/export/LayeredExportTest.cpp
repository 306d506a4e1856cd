// The layered outputs: layer names, XML names, welding, grouping, the
// compact document's layout and splitting, and the .glb read back through
// tinygltf.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/CompactDae.h"
#include "export/GlbDocument.h"
#include "export/LayerGroups.h"
#include "export/Weld.h"
#include "export/XmlText.h"

namespace vilk {
namespace {

// Sixteen group names and 256 layer names, all empty until a test sets them. A layer key is one
// byte: the whole byte indexes the layer names and its high four bits index the group names, so
// key 0x12 takes layer name 0x12 and group name 1.
struct Names {
  std::vector<Text> groups = std::vector<Text>(16), layers = std::vector<Text>(256);
  LayerNames View() const { return {groups, layers}; }
};

TEST(LayerNodeName, GroupAndLayerAsTheDrawingNamesThemHexForUnnamed) {
  Names n;
  n.groups[1] = u"#lv2700,2階";
  n.layers[0x12] = u"#lh2400,壁";
  n.layers[0x03] = u"南立面 窓";
  n.groups[0xA] = u"外構";
  // A part without a name falls back to one upper-case hex digit: the high one of the key for the
  // group, the low one for the layer. Key 0xAF has a named group A and an unnamed layer, which
  // gives 外構-F.
  const struct {
    uint8_t key;
    const char* name;
  } cases[] = {{0x12, "#lv2700,2階-#lh2400,壁"},
               {0x03, "0-南立面 窓"},
               {0xAF, "外構-F"},
               {0x1B, "#lv2700,2階-B"},
               {0xFF, "F-F"}};
  // The key is widened to int because a uint8_t would be printed as a character in the failure
  // message.
  for (const auto& c : cases) EXPECT_EQ(LayerNodeName(n.View(), c.key), c.name) << int{c.key};
  // With no name tables at all, both halves fall back to their digits.
  EXPECT_EQ(LayerNodeName({}, 0x5C), "5-C");
}

TEST(LayerDisplayNames, DirectivesLeftOutUnlessNothingOrARepeatRemains) {
  Names n;
  n.groups[1] = u"#lv2700,2階";
  n.layers[0x12] = u"#lh2400, 壁";           // shown "2階-壁"
  n.layers[0x13] = u"#LV100,#lh0,2400d,窓";  // both directives, any case
  n.layers[0x14] = u"#lv300";                // nothing would be left
  // Without their directives, layers 0x25 and 0x26 would both be shown as A-B, so both return to
  // their exact names. Layer 0x37 also has the group A, but A-屋根 occurs once and keeps its short
  // form.
  n.groups[2] = u"#lv1,A";
  n.layers[0x25] = u"#lh1,B";  // "A-B", repeated by layer 0x26
  n.layers[0x26] = u"#lh2,B";
  n.groups[3] = u"A";
  n.layers[0x37] = u"屋根";
  const uint8_t keys[] = {0x12, 0x13, 0x14, 0x1F, 0x25, 0x26, 0x37, 0x00};
  // The columns are the shown group, the shown layer and the exact name, in the order of the keys.
  // For key 0x14 the two halves are judged apart: the group loses its directive, while the layer
  // keeps #lv300 because nothing else would remain.
  const char* const want[][3] = {{"2階", "壁", "#lv2700,2階-#lh2400, 壁"},
                                 {"2階", "2400d,窓", "#lv2700,2階-#LV100,#lh0,2400d,窓"},
                                 {"2階", "#lv300", "#lv2700,2階-#lv300"},
                                 {"2階", "F", "#lv2700,2階-F"},
                                 {"#lv1,A", "#lh1,B", "#lv1,A-#lh1,B"},
                                 {"#lv1,A", "#lh2,B", "#lv1,A-#lh2,B"},
                                 {"A", "屋根", "A-屋根"},
                                 {"0", "0", "0-0"}};
  const std::vector<LayerDisplayName> got = LayerDisplayNames(n.View(), keys);
  ASSERT_EQ(got.size(), std::size(keys));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].group, want[i][0]) << i;
    EXPECT_EQ(got[i].layer, want[i][1]) << i;
    EXPECT_EQ(got[i].exact, want[i][2]) << i;
    EXPECT_EQ(got[i].exact, LayerNodeName(n.View(), keys[i])) << i;
  }
}

TEST(XmlText, NamesKeepLettersOfBothXmlRulesAndEscapesKeepEverything) {
  // A character that a name may not hold becomes one underscore, counted by character and not by
  // byte: the seven bytes of the emoji and ﾚ give two. A character that may stand inside a name
  // but not begin it, such as 1 or ー, is kept behind an added underscore. An empty name becomes a
  // single underscore, since an XML name needs at least one character.
  const struct {
    const char* in;
    const char* name;
  } cases[] = {{"1階-壁", "_1階-壁"},       {"#lv2700,2階", "_lv2700_2階"},
               {"南立面 窓", "南立面_窓"},  {"", "_"},
               {"A.b-c_d9", "A.b-c_d9"},    {"ＡＢ", "__"},
               {"\xF0\x9F\x98\x80ﾚ", "__"}, {"ーカタカナ", "_ーカタカナ"}};
  for (const auto& c : cases) EXPECT_EQ(XmlNameOf(c.in), c.name) << c.in;
  EXPECT_EQ(XmlEscaped("a&b<c>\"d\" 壁"), "a&amp;b&lt;c&gt;\"d\" 壁");
  // The control character becomes U+FFFD, while the tab stays because XML allows it. The literals
  // are split since the compiler would otherwise read the following b as another hex digit of the
  // escape.
  EXPECT_EQ(XmlEscaped("a\x01"
                       "b\tc"),
            "a\xEF\xBF\xBD"
            "b\tc");
}

TEST(WeldVertices, EqualBytesShareANumberInOrderOfFirstAppearance) {
  // Records are compared by their bytes and not as numbers, so 0.0 and -0.0 stay apart although
  // they compare equal. The six records hold four distinct ones, and the remap gives each input
  // its number: the third repeats 0 and the last repeats 1.
  const double v[][3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {0.0, 0, 0}, {-0.0, 0, 0}, {4, 5, 6}};
  std::vector<uint32_t> remap;
  EXPECT_EQ(WeldVertices(v, 6, sizeof v[0], remap), 4u);
  EXPECT_EQ(remap, (std::vector<uint32_t>{0, 1, 0, 2, 3, 1}));
  // An empty input also clears the remap left by the call before.
  EXPECT_EQ(WeldVertices(v, 0, sizeof v[0], remap), 0u);
  EXPECT_TRUE(remap.empty());
  // Floats and other record sizes take the same rule.
  const float f[][3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {0.0f, 0, 0}, {-0.0f, 0, 0}, {4, 5, 6}};
  EXPECT_EQ(WeldVertices(f, 6, sizeof f[0], remap), 4u);
  EXPECT_EQ(remap, (std::vector<uint32_t>{0, 1, 0, 2, 3, 1}));
  // Four records of five bytes: abcde, Xbcde, abcde and abcdY. The second and the last differ from
  // the first in just one end byte, so a comparison that missed either end of the record would
  // merge them.
  const char b[] = "abcdeXbcdeabcdeabcdY";
  EXPECT_EQ(WeldVertices(b, 4, 5, remap), 3u);
  EXPECT_EQ(remap, (std::vector<uint32_t>{0, 1, 0, 2}));
  // Its numbers are 32-bit: a count they cannot number is refused before a
  // vertex is read.
  EXPECT_THROW(WeldVertices(b, size_t{UINT32_MAX}, 5, remap), std::length_error);
  // The refused call leaves the caller's remap as the previous call filled it.
  EXPECT_EQ(remap, (std::vector<uint32_t>{0, 1, 0, 2}));
}

// Large sets welded in place by one reused welder, against numbers given by
// a map:
// repeats near and far, sets mostly distinct (the table grows), sets of
// other sizes between them.
TEST(WeldVertices, AReusedWelderNumbersLargeSetsAsAMapDoes) {
  std::mt19937 random(7);
  const auto reference = [](const std::vector<float>& v) {
    std::map<std::array<uint32_t, 3>, uint32_t> seen;
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < v.size(); i += 3) {
      std::array<uint32_t, 3> bits;
      std::memcpy(bits.data(), &v[i], 12);
      numbers.push_back(seen.try_emplace(bits, static_cast<uint32_t>(seen.size())).first->second);
    }
    return std::pair{numbers, seen.size()};
  };
  // `pool` values, each vertex a recent one, a far one or a new one.
  const auto make = [&](size_t count, size_t pool, int near_percent) {
    std::vector<float> v;
    for (size_t i = 0; i < count; ++i) {
      const size_t done = v.size() / 3;
      const int roll = static_cast<int>(random() % 100);
      size_t from = done;
      if (done > 0 && roll < near_percent)
        from = done - 1 - random() % std::min<size_t>(done, 20);
      else if (done > 0 && roll < near_percent + 30)
        from = random() % done;
      if (from < done) {
        v.insert(v.end(), {v[3 * from], v[3 * from + 1], v[3 * from + 2]});
      } else {
        const float k = static_cast<float>(random() % pool);
        v.insert(v.end(), {k, -k, (random() % 2) ? 0.0f : -0.0f});
      }
    }
    return v;
  };
  Welder welder;
  std::vector<uint32_t> remap;
  const struct {
    size_t count, pool;
    int near_percent;
  } sets[] = {{200000, 1u << 30, 10}, {5, 3, 0}, {300000, 1u << 30, 60}, {100000, 50, 0}, {1000, 1u << 30, 0}};
  for (const auto& c : sets) {
    const std::vector<float> v = make(c.count, c.pool, c.near_percent);
    const auto [numbers, distinct] = reference(v);
    std::vector<float> w = v;
    EXPECT_EQ(welder.WeldInPlace(w.data(), c.count, 12, remap), distinct) << c.count;
    EXPECT_EQ(remap, numbers) << c.count;
    // The distinct ones in front, in their numbers' order.
    for (size_t i = 0; i < c.count; ++i)
      ASSERT_EQ(std::memcmp(&w[3 * remap[i]], &v[3 * i], 12), 0) << c.count << " " << i;
  }
}

TEST(GroupByLayerAndColour, LayersAscendingColoursByFirstAppearance) {
  T3DEntData m;
  // The current layer is set before the add because an item takes the layer that is current when
  // it is added.
  const auto line = [&m](uint8_t layer, int32_t r) {
    m.curLay = layer;
    m.AddLine(r, 0, 0, 0, 0, 0, 1, 1, 1);
  };
  line(0x31, 200);
  m.curLay = 0x05;
  m.AddFace3(100, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  line(0x31, 100);
  line(0x05, 200);
  line(0x31, 200);
  // The items have draw positions 0 to 4. Colours are numbered over the whole model, 200 as 0 and
  // 100 as 1, but the groups of one layer follow the first appearance within that layer. Layer
  // 0x05 meets colour 100 in its face before 200 in its line, so its material 1 comes before its
  // material 0.
  const LayerGroups t = GroupByLayerAndColour(m);
  EXPECT_EQ(t.colours, (std::vector<uint32_t>{200u << 16, 100u << 16}));
  ASSERT_EQ(t.groups.size(), 4u);
  const struct {
    uint8_t layer;
    size_t material, faces, lines;
  } want[] = {{0x05, 1, 1, 0}, {0x05, 0, 0, 1}, {0x31, 0, 0, 2}, {0x31, 1, 0, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.groups[i].layer, want[i].layer) << i;
    EXPECT_EQ(t.groups[i].material, want[i].material) << i;
    EXPECT_EQ(t.groups[i].face_count, want[i].faces) << i;
    EXPECT_EQ(t.groups[i].line_count, want[i].lines) << i;
  }
  // The two red lines of layer 31 in draw order.
  EXPECT_EQ(t.lines[t.groups[2].line_begin], 0);
  EXPECT_EQ(t.lines[t.groups[2].line_begin + 1], 4);
}

std::vector<std::string> Ids(const std::string& doc);

// Builds with a scale of 0.1 and three decimals, so 1000 in the model is written as 100. The check
// is an EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
// function that returns a string.
std::string Compact(const T3DEntData& m, const Names& n, size_t max_text = kMaxDaeTextBytes) {
  std::string out;
  EXPECT_TRUE(BuildCompactDaeDocument(m, 0.1, 3, n.View(), "c", "m", out, max_text));
  return out;
}

TEST(CompactDae, OneGeometryPerLayerWithAnElementPerColour) {
  T3DEntData m;
  m.AddFace4(255, 0, 0, 0, 0, 0, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0);
  m.AddLine(255, 0, 0, 0, 0, 0, 1000, 1000, 0);
  m.AddLine(255, 0, 0, 0, 0, 0, 0, 0, 500);
  // A green triangle on two of the red face's corners, and a green line.
  m.AddFace3(0, 255, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 500);
  m.AddLine(0, 255, 0, 0, 0, 500, 1000, 0, 0);
  Names n;
  n.layers[0] = u"#lv300,床";
  const std::string doc = Compact(m, n);
  // The layer's positions shared by both colours: four corners, the one
  // new end of the second line; two unit normals.
  EXPECT_NE(doc.find("<float_array id=\"L00-Pos-array\" count=\"15\">\r\n"
                     "0 0 0\r\n100 0 0\r\n100 100 0\r\n0 100 0\r\n0 0 50\r\n"
                     "        </float_array>"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("count=\"6\">\r\n0 0 1\r\n0 -1 0\r\n        </float_array>"),
            std::string::npos);
  EXPECT_NE(doc.find("<triangles count=\"2\" material=\"Color-FF0000\">"), std::string::npos);
  EXPECT_NE(doc.find("<p>\r\n0 0 1 0 2 0\r\n0 0 2 0 3 0\r\n        </p>"), std::string::npos);
  EXPECT_NE(doc.find("<lines count=\"2\" material=\"Color-FF0000\">"), std::string::npos);
  EXPECT_NE(doc.find("<p>\r\n0 2\r\n0 4\r\n        </p>"), std::string::npos);
  EXPECT_NE(doc.find("<triangles count=\"1\" material=\"Color-00FF00\">"), std::string::npos);
  EXPECT_NE(doc.find("<p>\r\n0 1 1 1 4 1\r\n        </p>"), std::string::npos);
  EXPECT_NE(doc.find("<p>\r\n4 1\r\n        </p>"), std::string::npos);
  // One geometry, instanced once with both materials bound.
  EXPECT_EQ(doc.find("<geometry ", doc.find("<geometry ") + 1), std::string::npos);
  EXPECT_NE(doc.find("<instance_geometry url=\"#L00\">\r\n"
                     "        <bind_material>\r\n          <technique_common>\r\n"
                     "            <instance_material symbol=\"Color-FF0000\" target=\"#Color-FF0000\"/>\r\n"
                     "            <instance_material symbol=\"Color-00FF00\" target=\"#Color-00FF00\"/>"),
            std::string::npos);
  EXPECT_NE(doc.find("<node id=\"_0-床\" name=\"_0-床\">"), std::string::npos);
  EXPECT_NE(doc.find("<layer_name>0-#lv300,床</layer_name>"), std::string::npos);
  // Our program, no author and no copyright claim.
  EXPECT_NE(doc.find("<contributor>\r\n    <authoring_tool>vilk25d</authoring_tool>\r\n"
                     "    <copyright></copyright>\r\n  </contributor>"),
            std::string::npos);
  EXPECT_EQ(doc.find("<author>"), std::string::npos);
}

TEST(CompactDae, SplitsGeometriesSoNoTextNodePassesTheLimit) {
  T3DEntData m;
  for (int i = 0; i < 200; ++i) m.AddLine(0, 0, 255, i, 0, 0, i, 1000, 0);
  m.AddFace3(0, 0, 255, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  const size_t limit = 300;
  const std::string doc = Compact(m, {}, limit);
  // Every text between tags within the limit, and every item still there.
  size_t lines = 0, triangles = 0, geometries = 0;
  for (size_t p = doc.find('>'); p != std::string::npos; p = doc.find('>', p + 1)) {
    const size_t next = doc.find('<', p);
    if (next == std::string::npos) break;
    EXPECT_LE(next - p - 1, limit);
  }
  const std::regex count("<(lines|triangles) count=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), count); it != std::sregex_iterator();
       ++it)
    ((*it)[1] == "lines" ? lines : triangles) += std::stoul((*it)[2]);
  for (size_t p = doc.find("<geometry "); p != std::string::npos; p = doc.find("<geometry ", p + 1))
    ++geometries;
  EXPECT_EQ(lines, 200u);
  EXPECT_EQ(triangles, 1u);
  EXPECT_GT(geometries, 5u);
  // Each further part in a child node of the layer's, one instance a node.
  EXPECT_NE(doc.find("<node id=\"_0-0\" name=\"_0-0\">\r\n      <instance_geometry url=\"#L00\">"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<node id=\"_0-0-2\" name=\"_0-0-2\">\r\n        <instance_geometry url=\"#L00-2\">"),
            std::string::npos);
  for (size_t p = doc.find("<node "); p != std::string::npos; p = doc.find("<node ", p + 1)) {
    const size_t first = doc.find("<instance_geometry", p);
    const size_t next = std::min(doc.find("<node ", p + 1), doc.find("</node>", p));
    EXPECT_LT(first, next);
    EXPECT_GT(doc.find("<instance_geometry", first + 1), next);
  }
}

TEST(CompactDae, StreamsInPiecesAndStopsAtARefusedOne) {
  T3DEntData m;
  // About 3 MB of positions in splits of 1 MB.
  for (int i = 0; i < 40000; ++i) m.AddLine(0, 0, 255, i, 0, 0, i, 1000, 0);
  std::string whole;
  ASSERT_TRUE(BuildCompactDaeDocument(m, 0.1, 3, {}, "c", "m", whole, 1'000'000));
  std::string streamed;
  int pieces = 0;
  // The sink receives the document as consecutive pieces. Joined in order they must equal the
  // document built in memory, and more than one call shows that it was not handed over whole.
  const auto status = WriteCompactDaeDocument(
      m, 0.1, 3, {}, "c", "m",
      [&](std::string_view bytes) {
        ++pieces;
        streamed += bytes;
        return true;
      },
      {}, 1'000'000);
  EXPECT_EQ(status, WriteStatus::kDone);
  EXPECT_EQ(streamed, whole);
  EXPECT_GT(pieces, 1);

  pieces = 0;
  // The sink counts the call and then refuses it. A count of one afterwards shows that the writer
  // does not call again after a refusal.
  EXPECT_EQ(WriteCompactDaeDocument(
                m, 0.1, 3, {}, "c", "m", [&](std::string_view) { return ++pieces, false; }, {},
                1'000'000),
            WriteStatus::kSinkFailed);
  EXPECT_EQ(pieces, 1);
}

TEST(CompactDae, NodeIdsNeverRepeatOtherIds) {
  T3DEntData m;
  Names n;
  // Layer 01 is split in parts whose nodes are "L03-壁-2"...; layer 02's
  // node would take that name too.
  n.groups[0] = u"L03";
  n.layers[0x01] = u"壁";
  n.layers[0x02] = u"壁-2";
  for (const uint8_t k : {uint8_t{1}, uint8_t{2}}) {
    m.curLay = k;
    for (int i = 0; i < 40; ++i) m.AddLine(0, 0, 255, i, 0, 0, i, 1, 1);
  }
  const std::string doc = Compact(m, n, 300);
  EXPECT_NE(doc.find("<node id=\"L03-壁-2\" name=\"L03-壁-2\">\r\n        <instance_geometry url=\"#L01-2\">"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<node id=\"L03-壁-2-L02\""), std::string::npos);
  std::vector<std::string> ids = Ids(doc);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// Every id="..." of a document.
std::vector<std::string> Ids(const std::string& doc) {
  std::vector<std::string> ids;
  // The space before id keeps attributes that merely end in those letters, such as sid, from
  // matching.
  const std::regex id(" id=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), id); it != std::sregex_iterator();
       ++it)
    ids.push_back((*it)[1]);
  return ids;
}

// The normals of the compact document's triangles, as written.
std::vector<std::string> NormalTexts(const std::string& doc) {
  std::vector<std::string> normals;
  // Captures the whole text of a normal array as one string, without the line ends around it. A
  // document with one triangle therefore gives a single entry that can be compared as it stands.
  const std::regex array("-Nrm-array\" count=\"[0-9]+\">\r\n([^<]*)\r\n *</float_array>");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), array); it != std::sregex_iterator();
       ++it)
    normals.push_back((*it)[1]);
  return normals;
}

// Every normal is a unit vector: a triangle too small (or too large) for
// the design's normal keeps the direction of its edges' cross product;
// only one without a direction (its corners on one line) takes 0 0 1.
TEST(CompactDae, NormalsAreUnitVectorsWhateverTheTriangleSize) {
  // The order of the corners sets the sign by the right-hand rule: edges along +x and then +z give
  // -y, so 0 -1 0. The sizes are chosen to strain doubles: a cross product of edges of 1e200 would
  // be 1e400, past their range, and one of edges of 1e-160 falls to 1e-320, whose square is zero.
  const struct {
    T3DPoint p1, p2, p3;
    const char* normal;
  } cases[] = {
      {{0, 0, 2e-12}, {2e-12, 0, 2e-12}, {2e-12, 2e-12, 2e-12}, "0 0 1"},
      {{0, 0, 0}, {1e-12, 0, 0}, {0, 0, 1e-12}, "0 -1 0"},
      {{0, 0, 0}, {1e-160, 0, 0}, {0, 1e-160, 0}, "0 0 1"},
      {{0, 0, 0}, {1e200, 0, 0}, {0, 0, 1e200}, "0 -1 0"},
      {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, "0 0 1"},
      {{0, 0, 0}, {0, 0, 3}, {0, 4, 0}, "-1 0 0"},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, "0 0 1"},
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, "0 0 1"},
  };
  for (const auto& c : cases) {
    T3DEntData m;
    m.AddFace3(255, 0, 0, c.p1.x, c.p1.y, c.p1.z, c.p2.x, c.p2.y, c.p2.z, c.p3.x, c.p3.y,
               c.p3.z);
    std::string doc;
    // At three decimals the tiny corners are all written as zeros, so a right normal here shows
    // that it comes from the model's coordinates and not from the rounded positions.
    ASSERT_TRUE(BuildCompactDaeDocument(m, 0.1, 3, {}, "c", "m", doc));
    EXPECT_EQ(NormalTexts(doc), std::vector<std::string>{c.normal}) << c.p2.x << " " << c.p3.z;
  }
}

// Parses the bytes with tinygltf, so the tests see what an independent reader finds. A failed
// parse is recorded with the loader's message, but the model is still returned.
tinygltf::Model ReadGlb(const std::string& bytes) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gm;
  std::string err, warn;
  EXPECT_TRUE(loader.LoadBinaryFromMemory(&gm, &err, &warn,
                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<unsigned>(bytes.size())))
      << err;
  return gm;
}

// Copies the values of one accessor out of buffer 0. T must match the accessor's component type,
// which is not checked, and the values must lie packed without a stride. Four positions of three
// floats give 12 values.
template <class T>
std::vector<T> AccessorData(const tinygltf::Model& gm, int index) {
  const tinygltf::Accessor& a = gm.accessors[static_cast<size_t>(index)];
  const tinygltf::BufferView& v = gm.bufferViews[static_cast<size_t>(a.bufferView)];
  const size_t n = a.count * static_cast<size_t>(
                                 tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
  std::vector<T> out(n);
  std::memcpy(out.data(), gm.buffers[0].data.data() + v.byteOffset + a.byteOffset, n * sizeof(T));
  return out;
}

TEST(Glb, LayersMeshesMaterialsAndYUpPositionsAroundTheCentre) {
  T3DEntData m;
  m.curLay = 0x12;
  m.AddFace4(255, 128, 0, 0, 0, 0, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0);
  m.AddLine(255, 128, 0, 0, 0, 0, 0, 0, 3000);
  // This layer is drawn second but has the lower key, so its node comes first among the root's
  // children.
  m.curLay = 0x01;
  m.AddLine(0, 0, 0, 1000, 1000, 0, 1000, 1000, 3000);
  Names n;
  n.groups[1] = u"#lv3000,2階";
  std::string bytes;
  ASSERT_TRUE(BuildGlbDocument(m, 0.1, n.View(), bytes, nullptr));
  const tinygltf::Model gm = ReadGlb(bytes);

  // Root: the centre (50, 50, 150) metres, Z up, turned Y up.
  ASSERT_EQ(gm.scenes.size(), 1u);
  const tinygltf::Node& root = gm.nodes[static_cast<size_t>(gm.scenes[0].nodes.at(0))];
  // Scaled by 0.1, the model spans 0 to 100 in x and y and 0 to 300 in z. Turning Z up into Y up
  // maps (x, y, z) to (x, z, -y), so the centre (50, 50, 150) becomes (50, 150, -50).
  EXPECT_EQ(root.translation, (std::vector<double>{50, 150, -50}));
  ASSERT_EQ(root.children.size(), 2u);
  const tinygltf::Node& first = gm.nodes[static_cast<size_t>(root.children[0])];
  const tinygltf::Node& second = gm.nodes[static_cast<size_t>(root.children[1])];
  EXPECT_EQ(first.name, "0-1");
  EXPECT_EQ(second.name, "2階-2");
  // The exact name and the shown parts beside the shown name.
  EXPECT_EQ(second.extras.Get("layer_name").Get<std::string>(), "#lv3000,2階-2");
  EXPECT_EQ(second.extras.Get("group").Get<std::string>(), "2階");
  EXPECT_EQ(second.extras.Get("layer").Get<std::string>(), "2");

  // Layer 12: a TRIANGLES primitive of four welded corners and a LINES one.
  const tinygltf::Mesh& mesh = gm.meshes[static_cast<size_t>(second.mesh)];
  ASSERT_EQ(mesh.primitives.size(), 2u);
  const tinygltf::Primitive& tris = mesh.primitives[0];
  EXPECT_EQ(tris.mode, TINYGLTF_MODE_TRIANGLES);
  EXPECT_EQ(mesh.primitives[1].mode, TINYGLTF_MODE_LINE);
  EXPECT_EQ(AccessorData<uint16_t>(gm, tris.indices), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  const int pos = tris.attributes.at("POSITION");
  // Positions are offsets from the centre, turned the same way: the corner (0, 0, 0) is (-50, -50,
  // -150) from it, which becomes (-50, -150, 50). The quad is flat, so its lowest and highest y
  // below are both -150.
  EXPECT_EQ(AccessorData<float>(gm, pos),
            (std::vector<float>{-50, -150, 50, 50, -150, 50, 50, -150, -50, -50, -150, -50}));
  EXPECT_EQ(gm.accessors[static_cast<size_t>(pos)].minValues,
            (std::vector<double>{-50, -150, -50}));
  EXPECT_EQ(gm.accessors[static_cast<size_t>(pos)].maxValues, (std::vector<double>{50, -150, 50}));

  // Materials by first appearance, linear factors of the sRGB components.
  ASSERT_EQ(gm.materials.size(), 2u);
  const tinygltf::Material& orange = gm.materials[static_cast<size_t>(tris.material)];
  EXPECT_EQ(orange.name, "Color-FF8000");
  EXPECT_TRUE(orange.doubleSided);
  EXPECT_EQ(orange.pbrMetallicRoughness.metallicFactor, 0.0);
  EXPECT_EQ(orange.pbrMetallicRoughness.roughnessFactor, 1.0);
  const std::vector<double>& f = orange.pbrMetallicRoughness.baseColorFactor;
  ASSERT_EQ(f.size(), 4u);
  EXPECT_DOUBLE_EQ(f[0], 1.0);
  // The component 128 is 128/255, about 0.502 in sRGB, and the sRGB curve turns that into about
  // 0.216 in linear light. Writing 0.502 unchanged would make the colour too bright.
  EXPECT_NEAR(f[1], 0.2158605, 1e-6);
  EXPECT_EQ(f[2], 0.0);
}

// A site 10 000 km from the origin keeps its millimetres: the floats hold
// only the offsets from the centre.
// Streamed, the file is laid out first and made again group by group for
// the sink: the same bytes as built whole, with 16-bit indices in pieces,
// 32-bit ones, padding after an odd count of 16-bit ones, several layers.
TEST(Glb, StreamedInPiecesAsBuiltAndStopsAtARefusedOne) {
  T3DEntData m;
  m.curLay = 2;
  for (int i = 0; i < 70000; ++i) m.AddLine(255, 0, 0, i, 0, 0, i, 1, 0);  // 140 000 positions
  for (int i = 0; i < 50000; ++i) m.AddLine(0, 255, 0, i % 100, 0, 0, i % 100, 2, 0);  // 200
  m.AddFace3(0, 255, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  m.curLay = 1;
  m.AddFace4(0, 0, 255, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
  std::string whole;
  ASSERT_TRUE(BuildGlbDocument(m, 0.1, {}, whole, nullptr));
  const tinygltf::Model gm = ReadGlb(whole);
  ASSERT_EQ(gm.meshes.size(), 2u);
  // Each primitive's corners lead back to the model's: x in 0..7 000, y in
  // 0..0.2 (metres; Y up puts it on -z), about the root's translation.
  const std::vector<double>& centre = gm.nodes[0].translation;
  size_t corners = 0;
  for (const tinygltf::Mesh& mesh : gm.meshes)
    for (const tinygltf::Primitive& p : mesh.primitives) {
      const std::vector<float> at = AccessorData<float>(gm, p.attributes.at("POSITION"));
      const tinygltf::Accessor& idx = gm.accessors[static_cast<size_t>(p.indices)];
      std::vector<uint32_t> index;
      if (idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        for (const uint16_t i : AccessorData<uint16_t>(gm, p.indices)) index.push_back(i);
      else
        index = AccessorData<uint32_t>(gm, p.indices);
      EXPECT_EQ(idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, at.size() <= 3 * 65535);
      for (const uint32_t i : index) {
        ASSERT_LT(3 * size_t{i}, at.size());
        const double x = centre[0] + at[3 * i], y = -(centre[2] + at[3 * i + 2]);
        EXPECT_TRUE(x >= -1e-3 && x <= 7000 && y >= -1e-3 && y <= 0.2 + 1e-3) << x << " " << y;
        ++corners;
      }
    }
  EXPECT_EQ(corners, 2 * 120000u + 3 + 6);
  std::string streamed;
  int pieces = 0;
  const auto keep = [&](std::string_view bytes) {
    ++pieces;
    streamed += bytes;
    return true;
  };
  EXPECT_EQ(WriteGlbDocument(m, 0.1, {}, keep), WriteStatus::kDone);
  EXPECT_EQ(streamed, whole);
  EXPECT_GT(pieces, 4);
  for (const int refused : {1, 3, pieces}) {
    int heard = 0;
    EXPECT_EQ(WriteGlbDocument(m, 0.1, {}, [&](std::string_view) { return ++heard < refused; }),
              WriteStatus::kSinkFailed);
    EXPECT_EQ(heard, refused);
  }
}

// A site 10 000 km from the origin keeps its millimetres: the floats hold
// only the offsets from the centre.
TEST(Glb, FarFromTheOriginKeepsMillimetres) {
  T3DEntData m;
  // Scaled, the ends lie near x = 1e7, where neighbouring floats are a whole unit apart, yet they
  // differ by only 0.001 in x and 0.002 in y. The y difference comes back as -0.002 in z after the
  // turn to Y up.
  m.AddLine(0, 0, 0, 1e8, 2e8, 0, 1e8 + 0.01, 2e8 + 0.02, 0.03);
  std::string bytes;
  ASSERT_TRUE(BuildGlbDocument(m, 0.1, {}, bytes, nullptr));
  const tinygltf::Model gm = ReadGlb(bytes);
  const tinygltf::Node& root = gm.nodes[0];
  const std::vector<float> p =
      AccessorData<float>(gm, gm.meshes[0].primitives[0].attributes.at("POSITION"));
  ASSERT_EQ(p.size(), 6u);
  EXPECT_NEAR(root.translation[0] + p[3] - (root.translation[0] + p[0]), 0.001, 1e-6);
  EXPECT_NEAR(root.translation[2] + p[5] - (root.translation[2] + p[2]), -0.002, 1e-6);
  EXPECT_NEAR(root.translation[0] + p[0], 1e7, 1e-6);
}

// Past the range of a 32-bit float (the compact document, like the default
// one, writes any product that extended precision holds): said as that,
// whether or not the product still fits a double.
TEST(Glb, RefusesCoordinatesTooLargeForFloats) {
  // With 1e10 the product 1e310 overflows even a double. With 0.1 it is 1e299, which a double
  // holds but a float does not. Both must end in the same message and in a precision error that is
  // not finite.
  for (const double q : {1e10, 0.1}) {
    T3DEntData m;
    m.AddLine(0, 0, 0, 0, 0, 0, 1e300, 0, 0);
    std::string out, error;
    EXPECT_FALSE(BuildGlbDocument(m, q, {}, out, &error));
    EXPECT_EQ(error, "a coordinate is too large for a 32-bit float") << q;
    EXPECT_FALSE(std::isfinite(GlbPositionPrecision(m, q).error)) << q;
  }
}

// What 32-bit floats around the centre keep: a house keeps far less than a
// millimetre; a site with one entity 20 000 km off loses half a metre.
TEST(Glb, PrecisionOfPositionsAroundTheCentre) {
  T3DEntData m;
  EXPECT_EQ(GlbPositionPrecision(m, 0.1).error, 0.0);
  m.AddLine(0, 0, 0, 0, 0, 0, 12000, 8000, 6000);
  m.AddLine(0, 0, 0, 1e8 - 100, 2e8, 0, 1e8 + 100, 2e8, 0);
  GlbPrecision p = GlbPositionPrecision(m, 0.001);
  // The reach is half the largest extent: y runs from 0 to 200 000 after scaling, so no position
  // is more than 1e5 from the centre on an axis. The error is half the gap between floats at that
  // distance.
  EXPECT_EQ(p.reach, 1e5);
  EXPECT_EQ(p.error, 1.0 / 256);  // floats from 65 536 to 131 072 are 1/128 apart
  m.AddLine(0, 0, 0, 2e10, 0, 0, 2e10, 1, 0);
  p = GlbPositionPrecision(m, 0.001);
  // The far entity stretches x to 2e7 and the reach to 1e7, where floats are 1 apart, so rounding
  // can lose 0.5.
  EXPECT_EQ(p.reach, 1e7);
  EXPECT_EQ(p.error, 0.5);
  T3DEntData house;
  house.AddLine(0, 0, 0, 0, 0, 0, 12000, 8000, 6000);
  p = GlbPositionPrecision(house, 0.001);
  EXPECT_EQ(p.reach, 6);
  // The house reaches 6 from its centre. Floats between 4 and 8 are 2^-21 apart, and half of that
  // is 2^-22.
  EXPECT_EQ(p.error, 0x1p-22);
}

// A solid's own colour -1 is stored as the components (-1, 0, 0): its key
// is not red's, but both are written FF0000, so the layer has one red.
TEST(LayeredExports, ColoursWrittenAlikeAreOneColour) {
  T3DEntData m;
  m.AddFace3(255, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
  m.AddFace3(-1, 0, 0, 0, 0, 0, 0, 1000, 0, -1000, 0, 0);
  m.AddLine(-1, 0, 0, 0, 0, 0, 0, 0, 1000);
  const LayerGroups t = GroupByLayerAndColour(m);
  EXPECT_EQ(t.colours, (std::vector<uint32_t>{0xFF0000}));
  ASSERT_EQ(t.groups.size(), 1u);
  EXPECT_EQ(t.groups[0].face_count, 2u);
  EXPECT_EQ(t.groups[0].line_count, 1u);

  const std::string doc = Compact(m, {});
  std::vector<std::string> ids = Ids(doc);
  // Sorting brings equal ids together, so a single look at neighbours finds a repeat. Two separate
  // reds in one layer would both claim the same geometry id.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << doc;
  EXPECT_NE(doc.find("<triangles count=\"2\" material=\"Color-FF0000\">"), std::string::npos);

  std::string bytes;
  ASSERT_TRUE(BuildGlbDocument(m, 0.1, {}, bytes, nullptr));
  const tinygltf::Model gm = ReadGlb(bytes);
  ASSERT_EQ(gm.materials.size(), 1u);
  // One colour in one layer leaves one primitive for the triangles and one for the line.
  EXPECT_EQ(gm.meshes.at(0).primitives.size(), 2u);
}

}  // namespace
}  // namespace vilk
