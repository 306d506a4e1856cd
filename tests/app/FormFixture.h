#pragma once
// A folder that plays the executable's folder, with a tiny exchange file
// (one wall 1000 long and 2400 high at scale 1:100) and a fake window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Form1.h"
#include "support/FakeWindow.h"
#include "support/TestSupport.h"

namespace vilk::test {

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { exe = dir.path() / "vilk25d"; }

  void WriteExchange(const std::string& scale = "100") {
    std::string hs = "hs";
    for (int i = 0; i < 16; ++i) hs += " " + scale;
    WriteFileBytes(dir.path() / "JWC_TEMP.TXT", hs +
                                                    "\r\nlg0\r\nly0\r\nlc1\r\n0 0 1000 0\r\n"
                                                    "cz 0 0 1 0 2400\r\ncz 1000 0 1 0 2400\r\n");
  }
  void WriteSettings(const std::string& bytes) { WriteFileBytes(exe.string() + ".dat", bytes); }
  std::string Settings() const { return ReadFileBytes(exe.string() + ".dat"); }

  TForm1& Form() {
    if (!form) form = std::make_unique<TForm1>(window, exe);
    return *form;
  }

  // Highest model point: shows which height unit the last conversion used.
  double TopHeight() {
    double top = 0;
    const T3DEntData& m = *Form().Model3D;
    for (int32_t i = 0; i < m.lnN; ++i) top = std::max({top, m.ln[i].p1.z, m.ln[i].p2.z});
    return top;
  }

  TempDir dir;
  std::filesystem::path exe;
  FakeWindow window;
  std::unique_ptr<TForm1> form;
};

}  // namespace vilk::test
