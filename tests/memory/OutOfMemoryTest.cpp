// Memory that runs out in the middle of a conversion never yields a part
// of the model that passes for the whole: the model says so, no output
// takes it, and the window shows the part with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/AllocationFailure.h"
#include "convert/Make3DData.h"
#include "export/DaeDocument.h"
#include "export/OutputFormat.h"
#include "model/T3DEntData.h"
#include "support/GenerateDrawing.h"
#include "support/TestSupport.h"
#include "../app/FormFixture.h"
#include "app/Paths.h"

namespace vilk {
namespace {

std::string Document(const T3DEntData& m) {
  std::string out;
  BuildDaeDocument(m, 0.1, 8, "t", "t", out);
  return out + "/" + std::to_string(m.enN);
}

// Each allocation of the conversion in turn fails once: every run either
// says it ran out or built exactly the whole model.
TEST(OutOfMemory, AnyFailedAllocationStopsTheConversion) {
  TJGdata jg;
  gen::GenerateDrawing(jg, 40);
  T3DEntData model;
  TConverter conv(jg, model);
  conv.Make3DData(100, {.metres = false, .surfaces = true});
  ASSERT_TRUE(model.Whole());
  const std::string whole = Document(model);
  const int32_t items = model.enN;

  int failures = 0;
  for (long n = 0;; ++n) {
    test::FailAllocationNumber(n);
    conv.Make3DData(100, {.metres = false, .surfaces = true});
    if (!test::AllowAllocations()) break;  // past the conversion's last allocation
    ++failures;
    SCOPED_TRACE(testing::Message() << "allocation " << n);
    EXPECT_FALSE(model.overBudget);
    if (model.outOfMemory) {
      EXPECT_LE(model.enN, items);
    } else {
      EXPECT_EQ(Document(model), whole);
    }
  }
  EXPECT_GT(failures, 10);
  // And after all that the next run is whole again.
  conv.Make3DData(100, {.metres = false, .surfaces = true});
  EXPECT_TRUE(model.Whole());
  EXPECT_EQ(Document(model), whole);
}

// No output takes a model that ran out, and an older file stays.
TEST(OutOfMemory, NoOutputSavesAPart) {
  TJGdata jg;
  gen::GenerateDrawing(jg, 400);
  T3DEntData model;
  TConverter conv(jg, model);
  {
    // The first thousand lines fit, the next thousand do not.
    test::AllocationFailureScope scope;
    test::FailAllocationsFrom(100 * 1024);
    conv.Make3DData(100, {.metres = false});
  }
  ASSERT_TRUE(model.outOfMemory);
  ASSERT_GT(model.enN, 0);
  const test::TempDir dir;
  for (const OutputFormat f :
       {OutputFormat::kDae, OutputFormat::kCompactDae, OutputFormat::kGlb, OutputFormat::kHtml}) {
    const auto path = dir.path() / ("out" + std::to_string(static_cast<int>(f)));
    test::WriteFileBytes(path, "old");
    const SaveResult r = SaveModel(f, {.model = model, .scale = 100, .path = path});
    EXPECT_EQ(r.status, SaveResult::Status::kFailed);
    EXPECT_EQ(test::ReadFileBytes(path), "old");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

using FormOutOfMemory = test::FormTest;

int32_t OtherUnit(const test::FakeWindow& w) { return w.RadioChecked(1) ? 2 : 1; }

// The window shows what fitted, says so, and will not save it; with memory
// again the unit change converts in full, silently.
TEST_F(FormOutOfMemory, ShowsThePartAndRefusesToSave) {
  WriteExchange();
  Form().FormShow();
  ASSERT_TRUE(window.messages.empty());
  const int32_t whole = Form().Model3D->enN;
  {
    // The store's arrays, released so that they must grow again, are the
    // only large blocks of the unit change: the part is empty, and still a
    // part.
    Form().Model3D->DataFree();
    test::AllocationFailureScope scope;
    test::FailAllocationsFrom(16 * 1024);
    Form().RadioClicked(OtherUnit(window));
  }
  EXPECT_TRUE(Form().Model3D->outOfMemory);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], u"メモリが足りないため、途中までを表示します");

  const Text dae = TextFromPath(dir.path() / "part.dae");
  window.dialogAnswers = {dae};
  Form().Button3Click();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "part.dae"));
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[1], u"ファイル【" + dae +
                                    u"】は保存出来ませんでした\nメモリが足りなかったため、"
                                    u"モデルが途中までしかありません");

  Form().RadioClicked(OtherUnit(window));
  EXPECT_TRUE(Form().Model3D->Whole());
  EXPECT_EQ(Form().Model3D->enN, whole);
  EXPECT_EQ(window.messages.size(), 2u);
}

// Memory that ran out while the exchange file was read leaves a part of the
// drawing: every model of it is a part, even with memory again.
TEST_F(FormOutOfMemory, APartlyReadDrawingIsNeverSaved) {
  WriteExchange();
  {
    test::AllocationFailureScope scope;
    test::FailAllocationsFrom(16 * 1024);
    Form().FormShow();
  }
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], u"メモリが足りないため、途中までを表示します");
  Form().RadioClicked(OtherUnit(window));
  EXPECT_TRUE(Form().Model3D->outOfMemory);
  EXPECT_EQ(window.messages.size(), 2u);
  window.dialogAnswers = {TextFromPath(dir.path() / "part.dae")};
  Form().Button3Click();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "part.dae"));
}

// The view's arrays are made in a paint: without memory for them the view
// says so instead of a picture, and the next conversion tries again.
TEST_F(FormOutOfMemory, TheViewSaysWhenItsArraysDoNotFit) {
  WriteExchange();
  Form().FormShow();
  ASSERT_GT(Form().ModelArrays().VertexCount(), 0);
  Form().RadioClicked(OtherUnit(window));
  {
    test::AllocationFailureScope scope;
    test::FailAllocationNumber(0);
    EXPECT_EQ(Form().ModelArrays().VertexCount(), 0);
  }
  EXPECT_EQ(window.viewText, u"メモリが足りないため、モデルを表示できません");
  EXPECT_EQ(Form().ModelArrays().VertexCount(), 0);  // kept until the model changes
  Form().RadioClicked(OtherUnit(window));
  EXPECT_GT(Form().ModelArrays().VertexCount(), 0);
  EXPECT_EQ(window.viewText, u"");
  EXPECT_TRUE(window.messages.empty());
}

}  // namespace
}  // namespace vilk
