#pragma once
// The created and modified times of the COLLADA documents: the clock they
// come from, their text, and the created time an older document at the
// same path hands on (the only file these read).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vilk {

struct LocalDateTime {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using LocalClock = std::function<LocalDateTime()>;

// The local date and time of the machine.
LocalDateTime SystemLocalTime();

// "yyyy-mm-ddThh:mm:ssZ": the local time as it stands (not converted to UTC).
std::string FormatDaeTime(const LocalDateTime& t);

// The created time of an older document at `path`: the text after the first
// "<created>" (any letter case) on its line with spaces, ideographic spaces
// and control characters removed, or, when that leaves nothing, the whole
// next line; cut before its first "<". Bytes as read, unchanged; may be
// empty. nullopt when there is no such file, it cannot be read, it holds
// no "<created>", or the value is not plain XML text (malformed UTF-8, an
// "&", "]]>" or a control character other than tab), which the new
// document could not carry unchanged.
std::optional<std::string> ReadDaeCreated(const std::filesystem::path& path);

// The times of a document about to replace `path`: (created, modified),
// modified the time of `clock` (empty: SystemLocalTime) and created carried
// over from an older document at `path` when it has one, else the same.
std::pair<std::string, std::string> DaeDocumentTimes(const std::filesystem::path& path,
                                                     const LocalClock& clock);

}  // namespace vilk
