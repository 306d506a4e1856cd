// One small drawing per curve converter, read from exchange-file lines and
// converted by the driver: the code text at the centre picks the converter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "model/T3DEntData.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

TEST(DriverCurvesTest, CodeTextAtTheCentreChoosesTheConverter) {
  struct Case {
    const char* entity;
    const char* code;  // "cz" text at the centre (100, 0)
    int lines;
    double zmax;
  };
  const Case cases[] = {
      {"ci 100 0 10", "0,2400", 96, 2400},
      {"ci 100 0 10", "2400", 96, 2400},  // stands for 2400,0
      {"ci 100 0 10", "0,3000,15,0,0,0,0,720,900", 144, 3000},
      {"ci 100 0 10", "0,g", 552, 10},  // globe of radius 10 at height 0
      // Flatness 0.1 and item 0 from 999.99995 up: an upright arc.
      {"ci 100 0 10 0 90 0.1 0", "1000,0", 24, 10},
      {"ci 100 0 10 0 90 0.1001 0", "3400,300", 24, 2410},
      // Otherwise an ordinary arc with heights.
      {"ci 100 0 10 0 90 0.1 0", "999", 24, 999},
      {"ci 100 0 10 0 90 0.2 0", "3400", 24, 3400},
  };
  for (const Case& c : cases) {
    TJGdata jg;
    jg.RGB[1] = MakeRGB(10, 20, 30);
    jg.ReadTempLine(FromUtf8(c.entity));
    jg.ReadTempLine(FromUtf8(std::string("cz 100 0 100 0 ") + c.code));
    T3DEntData model;
    TConverter conv(jg, model);
    conv.Make3DData(1, {.metres = false});
    SCOPED_TRACE(testing::Message() << c.entity << " / " << c.code);
    ASSERT_EQ(model.lnN, c.lines);
    double zmax = -1e300;
    for (int32_t i = 0; i < model.lnN; ++i) {
      zmax = std::max({zmax, model.ln[i].p1.z, model.ln[i].p2.z});
    }
    EXPECT_NEAR(zmax, c.zmax, 1e-9);
    EXPECT_EQ(model.ln[0].r, 10);
    EXPECT_EQ(model.ln[0].g, 20);
    EXPECT_EQ(model.ln[0].b, 30);
  }
}

}  // namespace
}  // namespace vilk
