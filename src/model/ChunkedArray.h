#pragma once
// The model store's growable array: elements in chunks of kChunk, so that
// growing never moves or copies what is held beyond the first chunk (a
// copying growth touches the memory twice and briefly holds old and new
// side by side, which made a large model's conversion superlinear and its
// peak memory 1.4 times the model). Indexing is a shift and a mask. Elements must be trivially
// copyable; resize value-initialises new ones, extend leaves them unwritten.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/Platform.h"

namespace vilk {

template <class T>
class ChunkedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  // Elements per chunk: a power of two, and large enough that even the
  // byte-wide arrays come in blocks worth a large page.
  static constexpr size_t kChunkShift = 18;
  static constexpr size_t kChunk = size_t{1} << kChunkShift;

  ChunkedArray() = default;
  ChunkedArray(const ChunkedArray&) = delete;
  ChunkedArray& operator=(const ChunkedArray&) = delete;
  ~ChunkedArray() { Release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Elements the allocated chunks hold.
  size_t capacity() const {
    size_t c = 0;
    for (const Chunk& k : chunks_) c += k.room;
    return c;
  }

  T& operator[](size_t i) { return chunks_[i >> kChunkShift].data[i & (kChunk - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> kChunkShift].data[i & (kChunk - 1)]; }

  // Makes the array n long, new elements value-initialised. Chunks are
  // allocated as needed but never beyond `most` elements in all unless n
  // needs more: the last chunk is then cut short (and taken whole once
  // more is needed). Throws std::bad_alloc with the length and the
  // elements unchanged.
  void resize(size_t n, size_t most = std::numeric_limits<size_t>::max()) {
    if (n > size_) Reserve(n, std::max(n, most));
    for (size_t i = size_; i < n; ++i) ::new (&(*this)[i]) T();
    size_ = n;
  }
  // resize without writing the new elements: for a filler that writes each
  // before anything reads it (the store, whose counts say what is held),
  // so that fresh memory is written once, not zeroed first. T is an
  // aggregate, so the storage holds its objects without a constructor run.
  void extend(size_t n, size_t most = std::numeric_limits<size_t>::max()) {
    static_assert(std::is_aggregate_v<T> || std::is_scalar_v<T>);
    if (n > size_) Reserve(n, std::max(n, most));
    size_ = std::max(size_, n);
  }
  void push_back(const T& v) {
    resize(size_ + 1);
    (*this)[size_ - 1] = v;
  }
  // Length 0; the chunks stay for the next filling.
  void clear() { size_ = 0; }
  // Length 0 and every chunk freed.
  void Release() {
    for (Chunk& k : chunks_) Free(k);
    std::vector<Chunk>().swap(chunks_);
    size_ = 0;
  }

 private:
  struct Chunk {
    T* data = nullptr;
    size_t room = 0;  // elements allocated, kChunk or fewer for the last
  };

  // Chunks of a large page's size or more start on such a page, and are
  // hinted to lie on large pages before anything touches them: far fewer
  // page faults while a large model fills.
  static constexpr size_t kLargePage = size_t{2} << 20;

  static Chunk Allocate(size_t room) {
    const size_t bytes = room * sizeof(T);
    if (bytes < kLargePage) return {static_cast<T*>(::operator new(bytes)), room};
    T* p = static_cast<T*>(::operator new (bytes, std::align_val_t{kLargePage}));
    platform::AdviseLargePages(p, bytes);
    return {p, room};
  }
  static void Free(Chunk& k) {
    if (k.data == nullptr) return;
    if (k.room * sizeof(T) < kLargePage) {
      ::operator delete(k.data);
    } else {
      ::operator delete (k.data, std::align_val_t{kLargePage});
    }
    k = {};
  }

  // Room for n elements, chunks cut at `most`. The first chunk grows by
  // doubling (a small model stays small) until it would be worth a large
  // page; then it is allocated whole, as every later one is: only what is
  // touched takes memory, and the copies of a doubling that went on would
  // take it twice (the freed blocks stay with the allocator).
  void Reserve(size_t n, size_t most) {
    const size_t chunks = (n + kChunk - 1) >> kChunkShift;
    chunks_.reserve(chunks);
    for (size_t c = 0; c < chunks; ++c) {
      const size_t start = c * kChunk;
      const size_t need = std::min(kChunk, n - start);
      const size_t cap = std::min(kChunk, most - start);
      const size_t held = c < chunks_.size() ? chunks_[c].room : 0;
      if (held >= need) continue;
      size_t room = cap;
      if (c == 0 && std::max(need, 2 * held) * sizeof(T) < kLargePage) {
        room = std::min(cap, std::max(need, 2 * held));
      }
      Chunk k = Allocate(room);
      if (c < chunks_.size()) {
        std::copy_n(chunks_[c].data, std::min(size_ - std::min(size_, start), held), k.data);
        Free(chunks_[c]);
        chunks_[c] = k;
      } else {
        chunks_.push_back(k);
      }
    }
  }

  std::vector<Chunk> chunks_;
  size_t size_ = 0;
};

}  // namespace vilk
