// The document written piece by piece: bounded pieces, the same bytes as in
// memory, progress in order to its end, and a stop at a refusing sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/ColourGroups.h"
#include "export/DaeDocument.h"

namespace vilk {
namespace {

constexpr std::string_view kTime = "2024-05-06T07:08:09Z";

// Enough items in a few colours for a document of several megabytes.
void FillBig(T3DEntData& m) {
  for (int i = 0; i < 60000; ++i) {
    const double x = i * 0.37;
    m.AddFace4(i % 3 * 100, 20, 30, x, 0, 0, x + 1, 0, 0, x + 1, 1, 2, x, 1, 2);
    m.AddFace3(7, 8, 9, x, 0, 5, x + 1, 0, 5, x, 1, 5);
    if (i % 4 == 0) m.AddLine(1, 2, 3, x, 0, 0, x, 0, 10);
  }
}

struct Recorded {
  std::vector<std::string> pieces;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
};

TEST(WriteDaeDocument, PiecesAreBoundedAndMakeTheWholeDocument) {
  T3DEntData m;
  FillBig(m);
  std::string whole;
  ASSERT_TRUE(BuildDaeDocument(m, 0.1, 6, kTime, kTime, whole));
  ASSERT_GT(whole.size(), size_t{8} << 20);

  Recorded r;
  const auto status = WriteDaeDocument(
      m, GroupByColour(m), 0.1, 6, kTime, kTime,
      [&](std::string_view b) {
        r.pieces.emplace_back(b);
        return true;
      },
      [&](uint64_t done, uint64_t total) { r.progress.emplace_back(done, total); });
  ASSERT_EQ(status, WriteStatus::kDone);
  std::string joined;
  for (const std::string& p : r.pieces) {
    EXPECT_LE(p.size(), size_t{1} << 21);  // about a megabyte, never the document
    joined += p;
  }
  EXPECT_EQ(joined, whole);
  EXPECT_GT(r.pieces.size(), 7u);

  // Faces count three times, lines twice.
  const uint64_t total = 3 * (60000 + 60000) + 2 * 15000;
  ASSERT_GE(r.progress.size(), 3u);
  EXPECT_EQ(r.progress.front(), std::make_pair(uint64_t{0}, total));
  EXPECT_EQ(r.progress.back(), std::make_pair(total, total));
  for (size_t i = 1; i < r.progress.size(); ++i) {
    EXPECT_GE(r.progress[i].first, r.progress[i - 1].first);
    EXPECT_EQ(r.progress[i].second, total);
  }
}

// A sink that fails at its n-th piece is not called again, and the writing
// does not claim to have finished.
TEST(WriteDaeDocument, StopsAtTheFirstRefusedPiece) {
  T3DEntData m;
  FillBig(m);
  for (const size_t failAt : {size_t{0}, size_t{1}, size_t{4}}) {
    Recorded r;
    size_t calls = 0;
    const auto status = WriteDaeDocument(
        m, GroupByColour(m), 0.1, 6, kTime, kTime,
        [&](std::string_view) { return calls++ != failAt; },
        [&](uint64_t done, uint64_t total) { r.progress.emplace_back(done, total); });
    EXPECT_EQ(status, WriteStatus::kSinkFailed);
    EXPECT_EQ(calls, failAt + 1);
    ASSERT_FALSE(r.progress.empty());
    EXPECT_LT(r.progress.back().first, r.progress.back().second);
  }
}

}  // namespace
}  // namespace vilk
