// Memory that runs out while a file is written never costs the older file
// nor leaves a temporary one beside it: the save completes, or it fails
// and says it ran out.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "platform/AtomicFile.h"
#include "support/AllocationFailure.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

using platform::AtomicFile;
using platform::FileProblem;

// Each allocation of a save in turn fails once. The file spans several
// buffers, so the writing thread and its buffers are made too; a failure
// thrown as std::bad_alloc is taken as the save path takes it.
TEST(FileOutOfMemory, AnyFailedAllocationKeepsTheOldFile) {
  const test::TempDir dir;
  const auto target = dir.path() / "a.dae";
  const std::string piece(64 * 1024 + 3, 'x');
  const size_t pieces = 3 * AtomicFile::kBufferSize / piece.size() + 1;
  int failures = 0;
  for (long n = 0;; ++n) {
    test::WriteFileBytes(target, "old");
    bool saved = false;
    FileProblem problem = FileProblem::kNoMemory;
    test::FailAllocationNumber(n);
    try {
      AtomicFile file(target);
      for (size_t k = 0; k < pieces; ++k) file.Write(piece);
      saved = file.Commit();
      problem = file.failure().problem;
    } catch (const std::bad_alloc&) {
    }
    if (!test::AllowAllocations()) {
      EXPECT_TRUE(saved) << "allocation " << n;
      break;  // past the save's last allocation
    }
    ++failures;
    SCOPED_TRACE(testing::Message() << "allocation " << n);
    const std::string bytes = test::ReadFileBytes(target);
    if (saved) {
      // A thread or a buffer it could not have only slows the writing.
      EXPECT_TRUE(bytes.size() == pieces * piece.size() &&
                  bytes.find_first_not_of('x') == std::string::npos);
    } else {
      EXPECT_TRUE(bytes == "old") << bytes.size() << " bytes";
      EXPECT_EQ(problem, FileProblem::kNoMemory);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
  EXPECT_GT(failures, 3);
}

}  // namespace
}  // namespace vilk
