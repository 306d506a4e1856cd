// Inputs that once broke the reader, the conversion or a writer (as an
// exchange file, or as the older document a save replaces), kept as files in
// exchange/ and run through the fuzz targets' checks, each converted to all
// three outputs; and the checks themselves, so a check that accepts
// anything cannot hide a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export/GlbDocument.h"
#include "export/IfcDocument.h"
#include "export/ObjDocument.h"
#include "support/BimProperties.h"
#include "support/GlbProperties.h"
#include "support/Properties.h"
#include "support/TestSupport.h"

namespace vilk::test {
namespace {

// Directory iteration has no set order, so the paths are sorted to give every run the same
// sequence. Subfolders are not entered, and a missing folder throws instead of giving an empty
// list.
std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(SourcePath(folder))) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Regression, EveryExchangeFixtureKeepsEveryProperty) {
  auto files = FilesIn("tests/regressions/exchange");
  files.push_back(SourcePath("examples/house/JWC_TEMP.TXT"));
  // Layer-and-colour groups of fewer vertices after larger ones: the compact
  // writer once reset entries past its tables' ends there.
  files.push_back(SourcePath("tests/fixtures/export/mixed.txt"));
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    const std::string bytes = ReadFileBytes(f);
    // One directory per input, shared by the two checks below that take a path.
    TempDir dir;
    // The checks return the failure as text and "" for a pass, so a broken property shows its own
    // message in the test output.
    EXPECT_EQ(fuzz::CheckExchangeInput(bytes), "");
    EXPECT_EQ(fuzz::CheckPipelineInput(bytes, dir.path()), "");
    EXPECT_EQ(fuzz::CheckCarriedCreated(bytes, dir.path()), "");
  }
}

TEST(Regression, DaeCheckAcceptsAWellFormedDocument) {
  // Mixes forms the checker must let through: CRLF line ends, a comment, negative and exponent
  // numbers, a colour of four parts, single-quoted attributes, a self-closed tag, an entity and a
  // three-byte UTF-8 character. The count of 3 matches the three numbers held.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<COLLADA a=\"1\">\r\n"
      "<!-- x -->\r\n<float_array id=\"p\" count=\"3\">0 -1.5 1e3</float_array>\r\n"
      "<p>0 1 2</p><color>0.5 1 0 1</color><input x='y' />\r\n<b>&amp; "
      "\xE5\x9B\xB3</b>\r\n</COLLADA>\r\n";
  EXPECT_EQ(fuzz::CheckDaeText(doc), "");
}

TEST(Regression, DaeCheckRejectsBrokenDocuments) {
  struct Case {
    const char* doc;
    const char* failure;
  };
  // The messages are compared whole, so a document refused for the wrong reason fails too. Byte
  // positions count from 0: "<a>" fills bytes 0 to 2, which puts the bad character at byte 3. EF
  // BF BF is well-formed UTF-8 for U+FFFF, which XML still forbids. The repeated id is quoted in
  // two ways, so both quotings must land in the same set of ids.
  const Case cases[] = {
      {"<a><b></a>", "</a> closes <b>"},
      {"<a><b>", "<b> never closed"},
      {"<a></a><a></a>", "a second root element <a>"},
      {"<a>", "<a> never closed"},
      {"</a>", "</a> closes nothing"},
      {"x<a/>", "text outside the root element"},
      {"<a><p>0 nan 1</p></a>", "<p> holds \"nan\", not a finite number"},
      {"<a><color>1 inf</color></a>", "<color> holds \"inf\", not a finite number"},
      {"<a><p>1,5</p></a>", "<p> holds \"1,5\", not a finite number"},
      {"<a><float_array count=\"2\">1 2 3</float_array></a>",
       "<float_array> says count=\"2\" but holds 3 numbers"},
      {"<a b=1/>", "attribute b is not quoted"},
      {"<a>&</a>", "unescaped \"&\" in text"},
      {"<a>\xFF</a>", "byte 3 is not UTF-8"},
      {"<a><b</a>", "\"<\" inside a tag"},
      {"", "no root element"},
      {"<a>\x01</a>", "byte 3 starts a character XML cannot hold"},
      {"<a>\xEF\xBF\xBF</a>", "byte 3 starts a character XML cannot hold"},
      {"<a id=\"x\"><b id='x'/></a>", "id \"x\" twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(fuzz::CheckDaeText(c.doc), c.failure);
  }
}

TEST(Regression, DaeItemsAreTheCountsAndTheLayerNames) {
  // Triangles add up over elements whatever the attribute order: 3 + 4 = 7. The count of 9 must
  // not be added to lines, though "linestrips" begins with "lines". An empty layer name still
  // counts as an item.
  const fuzz::OutputItems items = fuzz::CountDaeItems(
      "<a><triangles count=\"3\" material=\"m\"/><lines count=\"2\">"
      "<linestrips count=\"9\"/></lines><triangles material=\"m\" count=\"4\"/>"
      "<layer_name>a&amp;b&lt;&#x1F600;&#65;</layer_name><layer_name></layer_name></a>");
  EXPECT_EQ(items.triangles, 7u);
  EXPECT_EQ(items.lines, 2u);
  // The literal is split before "A" because a hex escape takes every hex digit that follows, and A
  // is one.
  EXPECT_EQ(items.layers, (std::vector<std::string>{"a&b<\xF0\x9F\x98\x80" "A", ""}));
}

// The .glb of one triangle on layer 0, whole and spoilt in each way the
// check must see.
TEST(Regression, GlbCheckSeesEveryBrokenPart) {
  T3DEntData model;
  model.AddFace3(255, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  const std::vector<Text> groups(16), layers(256);
  std::string glb;
  ASSERT_TRUE(BuildGlbDocument(model, 1, LayerNames{groups, layers}, glb, nullptr));
  fuzz::OutputItems items;
  // Fatal on failure, since each spoilt case below is a change to this file and means nothing
  // unless the whole one passes.
  ASSERT_EQ(fuzz::CheckGlb(glb, items), "");
  EXPECT_EQ(items.triangles, 1u);
  EXPECT_EQ(items.lines, 0u);
  EXPECT_EQ(items.layers, (std::vector<std::string>{"0-0"}));

  // Overwrites four bytes in a copy, leaving the original for the next case. The value goes in
  // host byte order, which matches the little-endian .glb only on a little-endian machine.
  const auto put = [](std::string s, size_t at, uint32_t v) {
    std::memcpy(s.data() + at, &v, sizeof v);
    return s;
  };
  // A .glb opens with a 12-byte header, then chunk 0's length at 12, its type at 16 and its JSON
  // from 20. The next chunk therefore starts at 20 + json.
  uint32_t json = 0;
  std::memcpy(&json, glb.data() + 12, sizeof json);
  // The triangle's indices 0 1 2 (16-bit) in the BIN chunk: 2 becomes 3.
  std::string bad_index = glb;
  // The length 6 is given because the pattern holds zero bytes, which would otherwise end it at
  // once. The search starts past the JSON, and corners + 4 is the low byte of the third index.
  const size_t corners = bad_index.find(std::string("\0\0\1\0\2\0", 6), 20 + json);
  ASSERT_NE(corners, std::string::npos);
  bad_index[corners + 4] = 3;
  std::string bad_json = glb;
  bad_json[20] = '[';
  struct Case {
    std::string glb;
    std::string failure;
  };
  // Each case must get past the checks before its own. A length of json + 2 breaks the alignment,
  // while json + 4096 keeps it and so reaches the bounds check. Sixteen bytes hold the header but
  // only half of the 8-byte chunk header.
  const Case cases[] = {
      {glb.substr(0, 16), "the .glb holds no header and chunk"},
      {put(glb, 0, 0x46546C66), "the .glb does not start with \"glTF\""},
      {put(glb, 4, 1), "the .glb's version is 1, not 2"},
      {put(glb, 8, 4), "the .glb's header says 4 bytes, the file has " + std::to_string(glb.size())},
      {put(glb, 12, json + 2), "chunk 0's length " + std::to_string(json + 2) + " is not 4-aligned"},
      {put(glb, 12, json + 4096), "chunk 0 runs past the end of the file"},
      {put(glb, 16, 0x004E4942), "chunk 0 is not JSON"},
      {put(glb, 20 + json + 4, 0x4E4F534A), "chunk 1 is not the one BIN chunk"},
      {bad_index, "mesh \"0-0\": index 3 past 3 positions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    EXPECT_EQ(fuzz::CheckGlb(c.glb, items), c.failure);
  }
  // Only the start of the message is pinned: rfind from position 0 can match nowhere else, so 0
  // means the text begins this way.
  EXPECT_EQ(fuzz::CheckGlb(bad_json, items).rfind("tinygltf cannot load the .glb", 0), 0u);
}

// Names no markup may break (quotes, "<", "&", a tab, a line feed, a
// character beyond the basic plane) reach both layered outputs as they are.
TEST(Regression, LayeredCheckComparesItemsAndNames) {
  T3DEntData model;
  model.curLay = 0x12;
  model.AddFace4(0, 128, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
  model.AddLine(0, 0, 255, 0, 0, 0, 1, 1, 1);
  std::vector<Text> groups(16), layers(256);
  // The names must sit where layer 0x12 looks them up: group 0x12 / 16 = 1, and the whole number
  // as the index into layers.
  groups[1] = u"<&\"'>";
  layers[0x12] = u"\u58C1\t\n\U0001F600";
  EXPECT_EQ(fuzz::CheckLayeredOutputs(model, LayerNames{groups, layers}, 0.001, 3), "");
}

// The .ifc and .obj checks pass what the writers make and see each fault.
TEST(Regression, BimChecksSeeBrokenFiles) {
  T3DEntData model;
  model.AddFace4(0, 128, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
  model.AddLine(0, 0, 255, 0, 0, 0, 1, 1, 1);
  model.AddLine(0, 0, 255, 1, 1, 1, 2, 0, 1);
  std::string ifc, obj, mtl;
  // Makes a sink that appends to the given string by reference, so the string must outlive it. It
  // never reports a failed write.
  const auto into = [](std::string& s) {
    return [&s](std::string_view b) {
      s += b;
      return true;
    };
  };
  ASSERT_TRUE(WriteIfcDocument(model, 1, {}, {}, into(ifc)));
  ASSERT_TRUE(WriteObjDocument(model, 1, {}, "a.mtl", into(obj), into(mtl)));
  fuzz::OutputItems got;
  EXPECT_EQ(fuzz::CheckIfc(ifc, got), "");
  EXPECT_EQ(got.triangles, 2u);
  EXPECT_EQ(got.lines, 2u);
  EXPECT_EQ(fuzz::CheckObj(obj, got), "");
  EXPECT_EQ(got.triangles, 2u);
  EXPECT_EQ(got.lines, 2u);
  // Changes the first match only. The lambda returns a string, so a fatal ASSERT cannot be used
  // here; if the text is missing, the EXPECT names it and replace then throws.
  const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // In turn: an entity renumbered, a reference to an absent entity, a string left open, raw
  // non-ASCII bytes in a string, and a file cut short.
  for (const std::string& broken :
       {replaced(ifc, "#1=", "#2="), replaced(ifc, "(#1,", "(#99999,"),
        replaced(ifc, "'Site'", "'Site"), replaced(ifc, "'Site'", "'S\xC3\xA9'"),
        ifc.substr(0, ifc.size() - 10)}) {
    EXPECT_NE(fuzz::CheckIfc(broken, got), "") << broken.substr(0, 200);
  }
  for (const std::string& broken : {replaced(obj, "l 5 6", "l 5 60"), replaced(obj, "f 1 2 3 4", "f 1 2 3 4 1"),
                                    replaced(obj, "l 5 6", "l 5")}) {
    EXPECT_NE(fuzz::CheckObj(broken, got), "") << broken;
  }
}

}  // namespace
}  // namespace vilk::test
