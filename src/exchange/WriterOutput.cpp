// The writer's output lines and their file.
#include <exception>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"
#include "util/TextFile.h"

namespace vilk {

void TJGdata::SendMem(TextView s) {
  // Room in blocks of 1000 lines, as for the entity lists.
  if (t_Mem.size() == t_Mem.capacity()) t_Mem.reserve(t_Mem.capacity() + 1000);
  t_Mem.emplace_back(s);
  t_MemN = static_cast<int32_t>(t_Mem.size());
}

void TJGdata::StopJwwGaibu() {
  t_Mem.clear();
  t_MemN = 0;
}

bool TJGdata::SaveTempFile(const std::filesystem::path& fn) {
  try {
    static const std::vector<Text> kEmpty{u"hq"};
    const std::string bytes = EncodeTextFile(t_Mem.empty() ? kEmpty : t_Mem, MojiCode);
    // Written beside fn and renamed over it when complete, so a failed save
    // leaves neither a partial file nor a damaged older one.
    return platform::WriteFileAtomic(fn, bytes);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vilk
