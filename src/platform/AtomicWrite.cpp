// The whole-buffer form of AtomicFile, for files small enough to build in
// memory (the settings file, the exchange file).
#include "platform/AtomicFile.h"
#include "platform/NativeFile.h"
#include "platform/Platform.h"

namespace vilk::platform {

void RemoveTemporaryFilesOnStop() { native::InstallStopCleanup(); }

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data,
                     FileFailure* failure) {
  AtomicFile file(target);
  if (file.Write(data) && file.Commit()) return true;
  if (failure) *failure = file.failure();
  return false;
}

}  // namespace vilk::platform
