/*
 * Checks how GroupByColour sorts a model's faces and lines into colour groups. Each test fills a
 * T3DEntData, groups it and compares the groups with item numbers, which are positions in the one
 * list that faces and lines share in the order they were added. A group reaches its items through
 * the table's Faces and Lines, and the surface test also runs GroupByLayerAndColour to check the
 * material names.
 */
#include "export/ColourGroups.h"
#include "export/LayerGroups.h"

#include <gtest/gtest.h>

#include <vector>

namespace vilk {
namespace {

// Copies the span into a vector, because std::span has no == to compare with an expected list.
std::vector<int32_t> List(std::span<const int32_t> s) { return {s.begin(), s.end()}; }

// Blue is group 0 because item 0 is blue, although red has more faces. Within a group the item
// numbers stay ascending.
TEST(ColourGroups, NumbersColoursByFirstAppearanceAndKeepsDrawOrder) {
  const T3DPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
  T3DEntData m;
  m.AddLine(0, 0, 255, a, b);       // 0 blue
  m.AddFace4(255, 0, 0, a, b, c, d);  // 1 red
  m.AddFace3(0, 0, 255, a, b, c);   // 2 blue
  m.AddLine(255, 0, 0, c, d);       // 3 red
  m.AddFace3(255, 0, 0, a, c, d);   // 4 red
  m.AddLine(0, 0, 255, b, d);       // 5 blue
  const ColourTable t = GroupByColour(m);
  ASSERT_EQ(t.groups.size(), 2u);

  const ColourGroup& blue = t.groups[0];
  EXPECT_EQ(blue.key, 255u);
  EXPECT_EQ(List(t.Faces(blue)), (std::vector<int32_t>{2}));
  EXPECT_EQ(List(t.Lines(blue)), (std::vector<int32_t>{0, 5}));
  // A face counts its own corners and a line counts two, with no sharing between items: one
  // triangle and two lines make 3 + 4 = 7, although they use only four distinct points.
  EXPECT_EQ(blue.vertices, 3u + 2 * 2);
  EXPECT_EQ(blue.triangles, 1u);

  const ColourGroup& red = t.groups[1];
  EXPECT_EQ(red.key, 255u << 16);
  EXPECT_EQ(List(t.Faces(red)), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(List(t.Lines(red)), (std::vector<int32_t>{3}));
  EXPECT_EQ(red.vertices, 4u + 3 + 2);
  // The four-cornered face counts as two triangles, the other as one.
  EXPECT_EQ(red.triangles, 2u + 1);
}

// Added surfaces form groups of their own, also beside the same colour;
// the layered outputs name their materials apart.
TEST(ColourGroups, AddedSurfacesAreGroupedApart) {
  const T3DPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
  T3DEntData m;
  m.AddFace3(200, 100, 50, a, b, c);
  m.AddSurface3(200, 100, 50, a, c, b);
  m.AddLine(200, 100, 50, a, b);
  const ColourTable t = GroupByColour(m);
  ASSERT_EQ(t.groups.size(), 2u);
  EXPECT_FALSE(t.groups[0].surface);
  EXPECT_EQ(List(t.Faces(t.groups[0])), (std::vector<int32_t>{0}));
  // The line is added after the surface yet joins group 0, since a line goes with the ordinary
  // faces of its colour.
  EXPECT_EQ(List(t.Lines(t.groups[0])), (std::vector<int32_t>{2}));
  EXPECT_TRUE(t.groups[1].surface);
  // The key holds the colour alone, so equal keys do not mean the same group; the surface flag has
  // to be compared too.
  EXPECT_EQ(t.groups[1].key, t.groups[0].key);
  EXPECT_EQ(List(t.Faces(t.groups[1])), (std::vector<int32_t>{1}));

  const LayerGroups l = GroupByLayerAndColour(m);
  ASSERT_EQ(l.colours.size(), 2u);
  // The name carries the components as two hex digits each: 200, 100, 50 give C8, 64, 32.
  EXPECT_EQ(ColourName(l.colours[0]), "Color-C86432");
  EXPECT_EQ(ColourName(l.colours[1]), "Surface-C86432");
}

TEST(ColourGroups, ComponentsOutsideTheByteShareAKey) {
  // The store keeps colours as given; the key adds the shifted components,
  // so (0, 256, 0) lands with (1, 0, 0), and a component reads back modulo 256.
  const T3DPoint a{0, 0, 0}, b{1, 0, 0};
  T3DEntData m;
  m.AddLine(1, 0, 0, a, b);
  m.AddLine(0, 256, 0, a, b);
  m.AddLine(0, 0, 300, a, b);
  const ColourTable t = GroupByColour(m);
  ASSERT_EQ(t.groups.size(), 2u);
  // 256 shifted left by 8 is 65536, the same as 1 shifted left by 16, so the first two lines share
  // one group.
  EXPECT_EQ(t.groups[0].lines, 2u);
  EXPECT_EQ((std::vector<uint32_t>{t.groups[0].Red(), t.groups[0].Green(), t.groups[0].Blue()}),
            (std::vector<uint32_t>{1, 0, 0}));
  // 300 is 256 + 44, so the excess carries into green and the key reads back as 0, 1, 44.
  EXPECT_EQ((std::vector<uint32_t>{t.groups[1].Red(), t.groups[1].Green(), t.groups[1].Blue()}),
            (std::vector<uint32_t>{0, 1, 44}));
}

TEST(ColourGroups, LeavesOutEntriesThatNameNothing) {
  const T3DPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
  T3DEntData m;
  m.AddFace3(9, 9, 9, a, b, c);
  m.AddLine(7, 7, 7, a, b);
  // Overwrites the kind of the face's entry with one that is grouped neither as a face nor as a
  // line.
  m.en[0].en = 3;
  const ColourTable t = GroupByColour(m);
  ASSERT_EQ(t.groups.size(), 1u);
  EXPECT_EQ(t.groups[0].key, (7u << 16) + (7u << 8) + 7u);
  EXPECT_TRUE(t.faceItems.empty());
  // The line keeps number 1: leaving out entry 0 does not renumber the entries after it.
  EXPECT_EQ(t.lineItems, (std::vector<int32_t>{1}));
}

}  // namespace
}  // namespace vilk
