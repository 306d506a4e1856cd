/*
 * Collects appended bytes in a ring of aligned buffers and writes the full ones in order, on a
 * second thread once the first buffer has filled. Both threads work from the counters handed_ and
 * written_ under mutex_: a buffer is the writer's from the moment HandOver counts it until
 * written_ passes it. Drain ends the thread once the queue is written, Stop after the buffer in
 * hand.
 */
#include "platform/WriteBehind.h"

#include <cstring>
#include <exception>
#include <new>

namespace vilk::platform {

void WriteBehind::FreeAligned::operator()(char* p) const {
  ::operator delete(p, std::align_val_t{native::kDirectAlign});
}

WriteBehind::Buffer WriteBehind::NewBuffer() {
  return Buffer(
      static_cast<char*>(::operator new(kBufferSize, std::align_val_t{native::kDirectAlign})));
}

WriteBehind::WriteBehind(native::FileHandle file) : file_(file), buffers_{NewBuffer()} {}

WriteBehind::~WriteBehind() { Stop(); }

bool WriteBehind::Append(std::string_view bytes) {
  while (error() == 0) {
    const size_t room = kBufferSize - used_;
    const size_t n = bytes.size() < room ? bytes.size() : room;
    char* fill = buffers_[threaded_ ? handed_ % kBuffers : 0].get();
    if (n > 0) std::memcpy(fill + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
    if (bytes.empty()) return true;
    HandOver();
  }
  return false;
}

void WriteBehind::HandOver() {
  // StartThread is tried once, since it sets tried_; if it failed, each full buffer is written
  // here, from buffers_[0].
  if (!threaded_ && (tried_ || !StartThread())) {
    WriteOut(buffers_[0].get(), used_);
    used_ = 0;
    return;
  }
  std::unique_lock lock(mutex_);
  sizes_[handed_ % kBuffers] = used_;
  // With three buffers, handed_ 3 and written_ 0 make slot 0 the next to fill while it is still
  // being written, so the wait below lasts until written_ is 1.
  ++handed_;
  work_.notify_one();
  // The next buffer is free once fewer than all are handed and unwritten;
  // after a failure nothing more is written, and Append stops.
  room_.wait(lock, [this] { return handed_ - written_ < kBuffers || error() != 0; });
  used_ = 0;
}

bool WriteBehind::StartThread() {
  tried_ = true;
  try {
    for (int i = 1; i < kBuffers; ++i) buffers_[i] = NewBuffer();
    thread_ = std::thread([this] { Run(); });
  } catch (const std::exception&) {
    // No memory, or no thread to be had (std::system_error): slower, not
    // a failure.
    for (int i = 1; i < kBuffers; ++i) buffers_[i].reset();
    return false;
  }
  threaded_ = true;
  // Only with the thread, since a direct write waits for the disk; the
  // thread writes nothing before this buffer is handed over.
  native::WriteDirect(file_);
  return true;
}

bool WriteBehind::WriteOut(const char* data, size_t size) {
  if (const int err = native::WriteAll(file_, data, size); err != 0) {
    int none = 0;
    // The exchange succeeds only from 0, so a later failure leaves the first error in place.
    error_.compare_exchange_strong(none, err, std::memory_order_acq_rel);
    return false;
  }
  bytesOut_ += size;
  if (bytesOut_ - backFrom_ >= kWriteBackStep) {
    native::StartWriteBack(file_, backFrom_, bytesOut_ - backFrom_);
    backFrom_ = bytesOut_;
  }
  return true;
}

void WriteBehind::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return dropping_ || closing_ || written_ < handed_; });
    if (dropping_ || written_ == handed_) return;
    const size_t slot = written_ % kBuffers;
    const char* data = buffers_[slot].get();
    const size_t size = sizes_[slot];
    // Unlocked during the write, so that the maker can fill and hand over other buffers meanwhile.
    lock.unlock();
    const bool ok = WriteOut(data, size);
    lock.lock();
    // Counted only after the write, because the count frees the slot for refilling.
    if (ok) ++written_;
    room_.notify_one();
    if (!ok) return;
  }
}

int WriteBehind::Drain() {
  if (error() != 0) return error();
  if (!threaded_) {
    if (used_ > 0) WriteOut(buffers_[0].get(), used_);
    used_ = 0;
    return error();
  }
  {
    std::lock_guard lock(mutex_);
    sizes_[handed_ % kBuffers] = used_;
    if (used_ > 0) ++handed_;
    used_ = 0;
    closing_ = true;
  }
  work_.notify_one();
  thread_.join();
  threaded_ = false;
  return error();
}

void WriteBehind::Stop() {
  // Not joinable when no thread was started or Drain has already joined it.
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    dropping_ = true;
  }
  work_.notify_one();
  thread_.join();
  threaded_ = false;
}

}  // namespace vilk::platform
