// The writer's output lines and their file.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "exchange/Writer.h"
#include "platform/Platform.h"
#include "util/TextFile.h"

namespace vilk {

void ExchangeWriter::SendMem(Text s) {
  // Geometric growth, as for the entity lists: a fixed step would move every
  // line again and again, and writing a large drawing would be quadratic.
  if (t_Mem.size() == t_Mem.capacity()) t_Mem.reserve(GrownCapacity(t_Mem.size()));
  t_Mem.push_back(std::move(s));
  t_MemN = static_cast<int32_t>(t_Mem.size());
}

void ExchangeWriter::StopJwwGaibu() {
  t_Mem.clear();
  t_MemN = 0;
}

bool ExchangeWriter::SaveTempFile(const std::filesystem::path& fn) {
  try {
    // The count is authoritative: only the first t_MemN lines are output.
    const auto n = std::min(t_Mem.size(), static_cast<size_t>(std::max(t_MemN, 0)));
    std::vector<Text> other;
    if (n == 0) {
      other.push_back(u"hq");
    } else if (n < t_Mem.size()) {
      other.assign(t_Mem.begin(), t_Mem.begin() + static_cast<std::ptrdiff_t>(n));
    }
    const std::string bytes = EncodeTextFile(other.empty() ? t_Mem : other, MojiCode);
    // Written beside fn and renamed over it when complete, so a failed save
    // leaves neither a partial file nor a damaged older one.
    return platform::WriteFileAtomic(fn, bytes);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vilk
