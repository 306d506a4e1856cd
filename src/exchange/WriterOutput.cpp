// The writer's output lines and their file.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

#include "exchange/Writer.h"
#include "platform/Platform.h"
#include "util/TextFile.h"

namespace vilk {

void ExchangeWriter::SendMem(TextView s) {
  t_Mem.push_back(s);
  t_MemN = static_cast<int32_t>(t_Mem.size());
}

Text& ExchangeWriter::StartLine() { return t_Mem.StartText(); }

void ExchangeWriter::EndLine() {
  t_Mem.EndText();
  t_MemN = static_cast<int32_t>(t_Mem.size());
}

void ExchangeWriter::StopJwwGaibu() {
  t_Mem.clear();
  t_MemN = 0;
}

std::string ExchangeWriter::TempFileBytes() const {
  // The count is authoritative: only the first t_MemN lines are output.
  const auto n = std::min(t_Mem.size(), static_cast<size_t>(std::max(t_MemN, 0)));
  TextList other;
  if (n == 0) {
    other.push_back(u"hq");
  } else if (n < t_Mem.size()) {
    for (size_t i = 0; i < n; ++i) other.push_back(t_Mem[i]);
  }
  return EncodeTextList(other.empty() ? t_Mem : other, MojiCode);
}

bool ExchangeWriter::SaveTempFile(const std::filesystem::path& fn) {
  try {
    // Written beside fn and renamed over it when complete, so a failed save
    // leaves neither a partial file nor a damaged older one.
    return platform::WriteFileAtomic(fn, TempFileBytes());
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vilk
