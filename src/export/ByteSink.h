#pragma once
// What every writer of an output writes to and answers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vilk {

// Where a document's bytes go, in order, a piece at a time; false stops
// the writing.
using ByteSink = std::function<bool(std::string_view bytes)>;

// How far the writing is: called with (0, total) first, then as it goes,
// and with (total, total) at a successful end. The unit of the work is the
// writer's own; only the ratio means anything to a listener.
using WriteProgress = std::function<void(uint64_t done, uint64_t total)>;

// How a writer ended. Anything but kDone leaves a partial document in the
// sink, which must not be kept.
struct WriteStatus {
  enum Code {
    kDone,
    kNotFinite,   // a value is not finite at this scale
    kSinkFailed,  // the sink refused a piece: its owner knows why
    kRefused,     // the writer's own reason (a limit of the format)
  };
  Code code = kDone;
  // Why, in plain words, for kRefused; else empty.
  std::string reason;

  WriteStatus(Code c = kDone, std::string why = {}) : code(c), reason(std::move(why)) {}

  bool operator==(Code c) const { return code == c; }
  explicit operator bool() const { return code == kDone; }
};

}  // namespace vilk
