#pragma once
// The writing half of AtomicFile: bytes gathered in buffers of a fixed size
// and written to the file by a thread of its own, so that whoever makes the
// bytes goes on making them while the system copies the last ones into its
// cache. At most kBuffers buffers exist, one being filled and the others
// waiting or being written; the maker waits when all are taken. A file that
// fits in one buffer costs neither the thread nor the other buffers: they
// come with the first full buffer, and without them (no memory, no thread)
// the maker writes the buffers itself.
//
// With the thread the file is written in direct mode where it can be
// (native::WriteDirect): the buffers go to the disk as they are, and the
// system allocates and clears no cache page for them, which is most of the
// cost of a large file's writes (first touch of fresh memory). The tail,
// not a whole multiple of the alignment, goes through the cache. Otherwise
// every kWriteBackStep bytes the written part is handed to the disk
// (native::StartWriteBack), so that the sync at the commit has little left.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/NativeFile.h"

namespace vilk::platform {

class WriteBehind {
 public:
  static constexpr size_t kBufferSize = size_t{1} << 20;
  static_assert(kBufferSize % native::kDirectAlign == 0);
  static constexpr int kBuffers = 3;
  static constexpr uint64_t kWriteBackStep = uint64_t{32} << 20;

  // Writes to `file`, which stays open until Drain or Stop has returned.
  // Allocates the first buffer (std::bad_alloc).
  explicit WriteBehind(native::FileHandle file);
  // Stop().
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Appends bytes. False once a write has failed (error() says why); from
  // then on nothing more is written.
  bool Append(std::string_view bytes);
  // Writes what is left and waits until every byte is written: 0, or the
  // first write's error.
  int Drain();
  // Waits for the thread; whatever is not written yet is dropped.
  void Stop();
  // The first write's error, or 0.
  int error() const { return error_.load(std::memory_order_acquire); }

 private:
  // The buffer being filled goes to be written; returns with an empty one.
  void HandOver();
  // Starts the thread and allocates the other buffers; false when either
  // fails, and the maker writes on its own.
  bool StartThread();
  // Writes bytes to the file and starts their way to the disk; false on
  // failure, with error_ set. Called by one thread only: the writing one
  // once it runs, before that (and without it) the maker.
  bool WriteOut(const char* data, size_t size);
  void Run();

  // Aligned for direct writes.
  struct FreeAligned {
    void operator()(char* p) const;
  };
  using Buffer = std::unique_ptr<char[], FreeAligned>;
  static Buffer NewBuffer();

  const native::FileHandle file_;
  Buffer buffers_[kBuffers];
  size_t sizes_[kBuffers] = {};
  size_t used_ = 0;         // bytes in the buffer being filled
  bool tried_ = false;      // the thread was tried, so maybe running
  bool threaded_ = false;   // the thread runs
  uint64_t bytesOut_ = 0;   // bytes written (WriteOut's)
  uint64_t backFrom_ = 0;   // bytes before this one are handed to the disk

  std::mutex mutex_;
  std::condition_variable work_;  // a buffer is queued, or the end is near
  std::condition_variable room_;  // a buffer is written, or a write failed
  uint64_t handed_ = 0;   // buffers handed over; the one filled is handed_ % kBuffers
  uint64_t written_ = 0;  // buffers written
  bool closing_ = false;  // nothing more will come: write what is queued, then end
  bool dropping_ = false; // end now
  std::thread thread_;
  // Read on every Append: alone on its cache line, away from the counters
  // the two threads change.
  alignas(64) std::atomic<int> error_{0};
};

}  // namespace vilk::platform
