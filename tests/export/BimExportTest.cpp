// The IFC and OBJ outputs: STEP texts and GlobalIds, the IFC's storeys,
// placements and coordinates, the OBJ's exact text, and the .obj and .mtl
// saved both or neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "export/IfcDocument.h"
#include "export/ObjDocument.h"
#include "export/OutputFormat.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

namespace fs = std::filesystem;

// Names are indexed by number: sixteen groups, and 256 layers at group * 16 + layer, so 0x12 is
// layer 2 of group 1. Entries left empty are the unnamed case.
struct Names {
  std::vector<Text> groups = std::vector<Text>(16), layers = std::vector<Text>(256);
  LayerNames View() const { return {groups, layers}; }
};

// Runs a writer against a sink that accepts each piece and returns the pieces joined. The text
// comes back even when the write fails, so a caller that cares must pass `status`.
std::string Collect(const std::function<WriteStatus(const ByteSink&)>& write,
                    WriteStatus* status = nullptr) {
  std::string out;
  const WriteStatus s = write([&](std::string_view b) {
    out += b;
    return true;
  });
  if (status) *status = s;
  return out;
}

TEST(StepString, EscapesAsTheClearTextEncodingSays) {
  const struct {
    const char* utf8;
    const char* step;
  } cases[] = {
      {"Wall 1", "'Wall 1'"},
      {"it's a\\b", "'it''s a\\\\b'"},
      {"1階-壁", "'1\\X2\\968E\\X0\\-\\X2\\58C1\\X0\\'"},
      {"階段", "'\\X2\\968E6BB5\\X0\\'"},
      {"\xF0\x9F\x98\x80!", "'\\X4\\0001F600\\X0\\!'"},
      {"a\nb\x7F", "'a\\X\\0Ab\\X\\7F'"},
      {"\xFF" "x\xE6\x97", "'\\X2\\FFFD\\X0\\x\\X2\\FFFD\\X0\\'"},  // malformed bytes
  };
  for (const auto& c : cases) EXPECT_EQ(StepString(c.utf8), c.step) << c.utf8;
}

TEST(IfcGlobalId, TwentyTwoDigitsOfItsAlphabetTheSameForTheSameKey) {
  // 22 digits of 6 bits hold 132 bits, but a GlobalId has 128: the first digit carries only two
  // bits and stays within 0 to 3.
  const std::regex form("[0-3][0-9A-Za-z_$]{21}");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = IfcGlobalId("layer " + std::to_string(i));
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
  EXPECT_EQ(IfcGlobalId("site"), IfcGlobalId("site"));
}

// Layer 0x12 (group 1 "#lv2700,2階", layer "#lh0,壁") holds a red
// quadrilateral and a red line; layer 0x03 (group 0, unnamed) a blue line.
void Fill(T3DEntData& m, Names& n) {
  n.groups[1] = u"#lv2700,2階";
  n.layers[0x12] = u"#lh0,壁";
  // Items take the layer current when they are added, so `curLay` has to be set before each group
  // of Add calls.
  m.curLay = 0x12;
  m.AddFace4(255, 0, 0, {0, 0, 27}, {100, 0, 27}, {100, 0, 51}, {0, 0, 51});
  m.AddLine(255, 0, 0, {0, 0, 27}, {100, 0, 27});
  m.curLay = 0x03;
  m.AddLine(0, 0, 255, {200, 200, 0}, {300, 300, 0});
}

TEST(IfcDocument, StoreysAtTheirLevelsCoordinatesAboutTheSiteAndStableIds) {
  T3DEntData m;
  Names n;
  Fill(m, n);
  const IfcFacts facts{"a.ifc", "2027-01-02T03:04:05", false};
  // q 0.1: the box runs 0..30 by 0..30 m, its items at 2.7 to 5.1 m.
  const auto write = [&](const IfcFacts& f) {
    // The time stamp comes in through the facts, not from a clock, which is what lets two writes
    // be compared byte for byte.
    return Collect([&](const ByteSink& s) { return WriteIfcDocument(m, 0.1, n.View(), f, s); });
  };
  const std::string ifc = write(facts);
  EXPECT_EQ(ifc, write(facts));  // same drawing, same bytes
  EXPECT_NE(ifc.find("FILE_NAME('a.ifc','2027-01-02T03:04:05',"), std::string::npos);
  EXPECT_NE(ifc.find("FILE_SCHEMA(('IFC4'));"), std::string::npos);
  // The site at the box's horizontal centre (15, 15); storeys at 0 and 2.7 m
  // (the codes in millimetres), named by the group's shown name.
  EXPECT_NE(ifc.find("IFCCARTESIANPOINT((15.,15.,0.))"), std::string::npos);
  // The unnamed group 0 shows as its number. The dot does not match a line end, so name and
  // elevation must stand on the same line.
  EXPECT_TRUE(std::regex_search(ifc, std::regex("IFCBUILDINGSTOREY\\('[^']+',\\$,'0',.*,0\\.\\);")));
  EXPECT_TRUE(std::regex_search(
      ifc, std::regex("IFCBUILDINGSTOREY\\('[^']+',\\$,'2\\\\X2\\\\968E\\\\X0\\\\',.*,2\\.7\\);")));
  // The storey's placement carries the height, so points below it lose 2.7 as well as the site's
  // 15: corner (100, 0, 51) becomes 10 - 15 = -5, 0 - 15 = -15 and 5.1 - 2.7 = 2.4.
  EXPECT_NE(ifc.find("IFCCARTESIANPOINT((0.,0.,2.7))"), std::string::npos);
  // The quadrilateral kept, relative to its storey: z 2.7 m becomes 0.
  EXPECT_NE(ifc.find("IFCCARTESIANPOINTLIST3D(((-15.,-15.,0.),(-5.,-15.,0.),(-5.,-15.,2.4),"
                     "(-15.,-15.,2.4)));"),
            std::string::npos);
  // Indices count from 1 into the point list; four in one face show that the quadrilateral was not
  // split into triangles.
  EXPECT_NE(ifc.find("IFCINDEXEDPOLYGONALFACE((1,2,3,4));"), std::string::npos);
  EXPECT_NE(ifc.find("IFCINDEXEDPOLYCURVE("), std::string::npos);
  // The property keeps the raw names, codes included, unlike the storey's name.
  EXPECT_NE(ifc.find("IFCPROPERTYSINGLEVALUE('LayerName',$,IFCLABEL('#lv2700,2\\X2\\968E\\X0\\-#lh0,"
                     "\\X2\\58C1\\X0\\'),$);"),
            std::string::npos);
  // In metres the same level is 2700 m.
  EXPECT_NE(write({"a.ifc", "t", true}).find("IFCCARTESIANPOINT((0.,0.,2700.))"), std::string::npos);
  // GlobalIds unique in the file.
  std::set<std::string> ids;
  size_t rooted = 0;
  // Matches a quoted GlobalId as first attribute followed by an unset second one. The regex needs
  // a name of its own because the iterator keeps a pointer to it.
  const std::regex gid("\\(('[0-3][0-9A-Za-z_$]{21}'),\\$,");
  for (auto it = std::sregex_iterator(ifc.begin(), ifc.end(), gid); it != std::sregex_iterator();
       ++it, ++rooted)
    ids.insert((*it)[1]);
  // Without this lower bound the uniqueness check would also pass if the pattern matched nothing.
  EXPECT_GT(rooted, 10u);
  EXPECT_EQ(ids.size(), rooted);
}

TEST(IfcDocument, NotFiniteAndARefusingSink) {
  T3DEntData m;
  Names n;
  Fill(m, n);
  WriteStatus s;
  // 100 * 1e308 exceeds the largest double and becomes infinite.
  Collect([&](const ByteSink& sink) { return WriteIfcDocument(m, 1e308, n.View(), {}, sink); }, &s);
  EXPECT_EQ(s, WriteStatus::kNotFinite);
  EXPECT_EQ(WriteIfcDocument(m, 0.1, n.View(), {}, [](std::string_view) { return false; }),
            WriteStatus::kSinkFailed);
}

TEST(ObjDocument, GroupsPerLayerLinesUnderAGroupOfTheirOwn) {
  T3DEntData m;
  Names n;
  Fill(m, n);
  // Fill leaves layer 0x03 current, so the triangle's layer must be set again.
  m.curLay = 0x12;
  // Two corners coincide with the quadrilateral's, so only (0, 100, 27) adds a vertex, number 7.
  m.AddFace3(0, 0, 255, {0, 0, 27}, {100, 0, 27}, {0, 100, 27});
  std::string mtl;
  const std::string obj = Collect([&](const ByteSink& s) {
    return WriteObjDocument(m, 0.1, n.View(), "a.mtl", s, [&](std::string_view b) {
      mtl += b;
      return true;
    });
  });
  // Blue is used by a line and a face on different layers, yet has one material.
  EXPECT_EQ(mtl,
            "# vilk25d materials: one per colour\r\n"
            "newmtl Color-FF0000\r\nKd 1 0 0\r\n"
            "newmtl Color-0000FF\r\nKd 0 0 1\r\n");
  // Layer 0x03 comes first although it was filled last. Vertex numbers run on through the file:
  // the blue line takes 1 and 2, the next layer starts at 3, and its red line reuses 3 and 4.
  // Coordinates are not shifted to a site as in the IFC: 200 * 0.1 stays 20.
  EXPECT_EQ(obj,
            "# vilk25d: metres, Z up (the drawing's plan is X and Y, heights are Z)\r\n"
            "mtllib a.mtl\r\n"
            "v 20 20 0\r\nv 30 30 0\r\n"
            "g 0-3\r\nusemtl Color-0000FF\r\nl 1 2\r\n"
            "v 0 0 2.7\r\nv 10 0 2.7\r\nv 10 0 5.1\r\nv 0 0 5.1\r\nv 0 10 2.7\r\n"
            "g 2階-壁\r\n"
            "usemtl Color-FF0000\r\nf 3 4 5 6\r\n"
            "usemtl Color-0000FF\r\nf 3 4 7\r\n"
            "g 2階-壁\r\nusemtl Color-FF0000\r\nl 3 4\r\n");
}

// The .mtl beside the .obj: both saved, or neither touched.
TEST(SaveObj, TheMaterialLibraryGoesWithItOrNothingDoes) {
  test::TempDir dir;
  T3DEntData m;
  Names n;
  Fill(m, n);
  const fs::path obj = dir.path() / "model.obj", mtl = dir.path() / "model.mtl";
  SaveResult r = SaveModel(OutputFormat::kObj, {.model = m, .scale = 100, .names = n.View(), .path = obj});
  ASSERT_EQ(r.status, SaveResult::Status::kSaved) << static_cast<int>(r.why);
  EXPECT_NE(test::ReadFileBytes(obj).find("mtllib model.mtl\r\n"), std::string::npos);
  EXPECT_NE(test::ReadFileBytes(mtl).find("newmtl Color-FF0000"), std::string::npos);

  // Known old bytes make any overwriting of the .obj visible below.
  test::WriteFileBytes(obj, "old obj");
  // The saved .mtl has to go first, since a folder cannot be created where a file stands.
  fs::remove(mtl);
  fs::create_directory(mtl);  // the .mtl cannot be written
  r = SaveModel(OutputFormat::kObj, {.model = m, .scale = 100, .path = obj});
  EXPECT_EQ(r.status, SaveResult::Status::kFailed);
  EXPECT_EQ(r.file.problem, platform::FileProblem::kIsFolder);
  // The result names the file that failed, not the .obj that was asked for.
  EXPECT_EQ(r.file.path, mtl);
  EXPECT_EQ(test::ReadFileBytes(obj), "old obj");
  EXPECT_TRUE(fs::is_directory(mtl));
  // Just the old .obj and the folder remain, so no temporary file was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace vilk
