#include "export/MeshoptCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vilk {

namespace {

// 2^e for e within -1022..1023, exactly.
double PowerOfTwo(int e) {
  return std::bit_cast<double>(static_cast<uint64_t>(1023 + e) << 52);
}

constexpr size_t kGroup = 16;  // elements per group of a data block
constexpr size_t kTail = 32;   // the baseline element, padded in front to this

uint8_t Zigzag8(uint8_t delta) {
  return static_cast<uint8_t>((delta & 0x80) != 0 ? ~(delta << 1) : delta << 1);
}

// The bytes a group of 16 codes takes at `bits` per code (0, 2, 4 or 8):
// the packed codes, and a byte after them for each code past the sentinel.
size_t GroupSize(const uint8_t* codes, int bits) {
  if (bits == 0) return std::all_of(codes, codes + kGroup, [](uint8_t c) { return c == 0; })
                            ? 0
                            : SIZE_MAX;
  if (bits == 8) return kGroup;
  const unsigned sentinel = (1u << bits) - 1;
  size_t size = kGroup * bits / 8;
  for (size_t i = 0; i < kGroup; ++i) size += codes[i] >= sentinel;
  return size;
}

void PutGroup(const uint8_t* codes, int bits, std::string& out) {
  if (bits == 0) return;
  if (bits == 8) {
    out.append(reinterpret_cast<const char*>(codes), kGroup);
    return;
  }
  const unsigned sentinel = (1u << bits) - 1;
  const size_t per_byte = 8 / static_cast<size_t>(bits);
  // The first code in the byte's highest bits.
  for (size_t i = 0; i < kGroup; i += per_byte) {
    unsigned byte = 0;
    for (size_t k = 0; k < per_byte; ++k)
      byte = byte << bits | std::min<unsigned>(codes[i + k], sentinel);
    out += static_cast<char>(byte);
  }
  for (size_t i = 0; i < kGroup; ++i)
    if (codes[i] >= sentinel) out += static_cast<char>(codes[i]);
}

// One data block: the codes of one byte of the block's elements, their
// groups' 2-bit modes in front (the first group in the lowest bits).
void PutDataBlock(std::span<const uint8_t> codes, std::string& out) {
  const size_t groups = codes.size() / kGroup;
  const size_t header_at = out.size();
  out.append((groups + 3) / 4, '\0');
  for (size_t g = 0; g < groups; ++g) {
    const uint8_t* group = codes.data() + g * kGroup;
    static constexpr std::array<int, 4> kBits = {0, 2, 4, 8};
    unsigned best = 3;
    for (unsigned mode = 0; mode < 3; ++mode)
      if (GroupSize(group, kBits[mode]) < GroupSize(group, kBits[best])) best = mode;
    out[header_at + g / 4] = static_cast<char>(static_cast<uint8_t>(out[header_at + g / 4]) |
                                               best << (2 * (g % 4)));
    PutGroup(group, kBits[best], out);
  }
}

void PutVarint(uint32_t v, std::string& out) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

// The triangle codec's state, as its decoder keeps it.
class TriangleCoder {
 public:
  // The pairs (Z, W) of the 14 one-byte codes 0xf0..0xfd for a triangle
  // that shares no recent edge and starts at `next`: 0 a new corner, k the
  // k-th most recent corner. The last two entries must be 0.
  static constexpr std::array<uint8_t, 16> kTable = {0x00, 0x01, 0x10, 0x02, 0x20, 0x12, 0x21, 0x03,
                                                     0x30, 0x13, 0x31, 0x23, 0x32, 0x04, 0x00, 0x00};

  void Encode(uint32_t a, uint32_t b, uint32_t c, std::string& codes, std::string& data) {
    const std::array<uint32_t, 3> t = {a, b, c};
    for (size_t r = 0; r < 3; ++r) {
      const uint32_t x = t[r], y = t[(r + 1) % 3], z = t[(r + 2) % 3];
      const int edge = FindEdge(x, y);
      if (edge >= 0) return EdgeTriangle(static_cast<unsigned>(edge), x, y, z, codes, data);
    }
    // No recent edge: best started at a new corner, which the short codes need.
    size_t r = 0;
    for (size_t k = 0; k < 3; ++k)
      if (t[k] == next_) r = k;
    FreeTriangle(t[r], t[(r + 1) % 3], t[(r + 2) % 3], codes, data);
  }

 private:
  int FindEdge(uint32_t x, uint32_t y) const {
    for (size_t i = 0; i < std::min<size_t>(edges_, 15); ++i)
      if (edge_[(edge_at_ - i) & 15] == std::array<uint32_t, 2>{x, y}) return static_cast<int>(i);
    return -1;
  }
  int FindVertex(uint32_t v, size_t most) const {
    for (size_t i = 0; i < std::min(vertices_, most); ++i)
      if (vertex_[(vertex_at_ - i) & 15] == v) return static_cast<int>(i);
    return -1;
  }
  void PushEdge(uint32_t x, uint32_t y) {
    edge_at_ = (edge_at_ + 1) & 15;
    edge_[edge_at_] = {x, y};
    edges_ = std::min<size_t>(edges_ + 1, 16);
  }
  void PushVertex(uint32_t v) {
    vertex_at_ = (vertex_at_ + 1) & 15;
    vertex_[vertex_at_] = v;
    vertices_ = std::min<size_t>(vertices_ + 1, 16);
  }
  void PutIndex(uint32_t v, std::string& data) {
    const auto d = static_cast<int32_t>(v - last_);
    PutVarint(static_cast<uint32_t>(d) << 1 ^ static_cast<uint32_t>(d >> 31), data);
    last_ = v;
  }

  // Edge (a, b) is the edge queue's entry `edge`; c is new, recent, next
  // to the last index, or given.
  void EdgeTriangle(unsigned edge, uint32_t a, uint32_t b, uint32_t c, std::string& codes,
                    std::string& data) {
    unsigned low = 0;
    bool push = true;
    const int recent = FindVertex(c, 13);
    if (c == next_) {
      ++next_;
    } else if (recent >= 1) {
      low = static_cast<unsigned>(recent);
      push = false;
    } else if (c == last_ - 1 || c == last_ + 1) {
      low = c == last_ - 1 ? 0xD : 0xE;
      last_ = c;
    } else {
      low = 0xF;
      PutIndex(c, data);
    }
    codes += static_cast<char>(edge << 4 | low);
    if (push) PushVertex(c);
    PushEdge(c, b);
    PushEdge(a, c);
  }

  // A corner's nibble: 0 for `next`, 1 + its place among the most recent
  // `recent` corners, else 0xF (given in full).
  unsigned Nibble(uint32_t v, size_t recent, uint32_t next) const {
    if (v == next) return 0;
    const int at = FindVertex(v, recent);
    return at >= 0 ? static_cast<unsigned>(at) + 1 : 0xF;
  }

  void FreeTriangle(uint32_t a, uint32_t b, uint32_t c, std::string& codes, std::string& data) {
    const bool a_new = a == next_;
    // The nibbles as the decoder reads them: `next` moves on with each new corner.
    uint32_t next = next_ + (a_new ? 1 : 0);
    const unsigned z = Nibble(b, 14, next);
    if (z == 0) ++next;
    const unsigned w = Nibble(c, 14, next);
    const auto zw = static_cast<uint8_t>(z << 4 | w);
    size_t entry = 14;
    if (a_new && z != 0xF && w != 0xF)
      for (size_t k = 0; k < 14 && entry == 14; ++k)
        if (kTable[k] == zw) entry = k;
    if (entry < 14) {
      codes += static_cast<char>(0xF0 | entry);
      return FinishFree(a, b, c, a_new, z, w);
    }
    // 0x00 after 0xff would restart `next`: b is then given in full, and c
    // is no longer the new corner after it.
    unsigned zz = z, ww = w;
    if (!a_new && zw == 0) {
      zz = 0xF;
      ww = Nibble(c, 14, next_);
    }
    codes += static_cast<char>(a_new ? 0xFE : 0xFF);
    data += static_cast<char>(zz << 4 | ww);
    if (!a_new) PutIndex(a, data);
    if (zz == 0xF) PutIndex(b, data);
    if (ww == 0xF) PutIndex(c, data);
    FinishFree(a, b, c, a_new, zz, ww);
  }

  void FinishFree(uint32_t a, uint32_t b, uint32_t c, bool a_new, unsigned z, unsigned w) {
    if (a_new) ++next_;
    if (z == 0) ++next_;
    if (w == 0) ++next_;
    PushEdge(b, a);
    PushEdge(c, b);
    PushEdge(a, c);
    PushVertex(a);
    if (z == 0 || z == 0xF) PushVertex(b);
    if (w == 0 || w == 0xF) PushVertex(c);
  }

  uint32_t next_ = 0, last_ = 0;
  std::array<std::array<uint32_t, 2>, 16> edge_{};
  std::array<uint32_t, 16> vertex_{};
  size_t edge_at_ = 0, edges_ = 0, vertex_at_ = 0, vertices_ = 0;
};

}  // namespace

void EncodeMeshoptTriangles(std::span<const uint32_t> indices, std::string& out) {
  out += static_cast<char>(0xE1);
  std::string data;
  TriangleCoder coder;
  for (size_t i = 0; i + 3 <= indices.size(); i += 3)
    coder.Encode(indices[i], indices[i + 1], indices[i + 2], out, data);
  out += data;
  out.append(reinterpret_cast<const char*>(TriangleCoder::kTable.data()), TriangleCoder::kTable.size());
}

void EncodeMeshoptAttributes(std::span<const uint8_t> data, size_t stride, std::string& out) {
  out += static_cast<char>(0xA0);
  const size_t count = data.size() / stride;
  const size_t block = std::min<size_t>((8192 / stride) & ~(kGroup - 1), 256);
  // The deltas of the first element are from itself: the baseline.
  std::array<uint8_t, 256> last{};
  if (count > 0) std::copy_n(data.begin(), stride, last.begin());
  std::array<uint8_t, 256> codes{};
  for (size_t first = 0; first < count; first += block) {
    const size_t n = std::min(block, count - first);
    const size_t padded = (n + kGroup - 1) / kGroup * kGroup;
    for (size_t k = 0; k < stride; ++k) {
      uint8_t previous = last[k];
      for (size_t i = 0; i < padded; ++i) {
        if (i < n) {
          const uint8_t byte = data[(first + i) * stride + k];
          codes[i] = Zigzag8(static_cast<uint8_t>(byte - previous));
          previous = byte;
        } else {
          codes[i] = 0;
        }
      }
      last[k] = previous;
      PutDataBlock({codes.data(), padded}, out);
    }
  }
  if (stride < kTail) out.append(kTail - stride, '\0');
  if (count > 0)
    out.append(reinterpret_cast<const char*>(data.data()), stride);
  else
    out.append(stride, '\0');
}

void EncodeMeshoptIndices(std::span<const uint32_t> indices, std::string& out) {
  out += static_cast<char>(0xD1);
  // Two baselines: a line list's starts and ends run as two sequences.
  std::array<uint32_t, 2> last{0, 0};
  for (const uint32_t index : indices) {
    const auto delta_from = [index](uint32_t base) {
      return static_cast<int32_t>(index - base);
    };
    const int32_t d0 = delta_from(last[0]), d1 = delta_from(last[1]);
    const unsigned baseline = std::abs(static_cast<int64_t>(d1)) < std::abs(static_cast<int64_t>(d0));
    const int32_t d = baseline ? d1 : d0;
    const uint32_t zigzag = static_cast<uint32_t>(d) << 1 ^ static_cast<uint32_t>(d >> 31);
    PutVarint(zigzag << 1 | baseline, out);
    last[baseline] = index;
  }
  out.append(4, '\0');
}

uint32_t MeshoptExponential(double value, int exponent) {
  constexpr double kMost = (1 << 23) - 1;
  // Times an exact power of two: ldexp's result without its call.
  const double m = std::clamp(std::nearbyint(value * PowerOfTwo(-exponent)), -kMost, kMost);
  const auto mantissa = static_cast<uint32_t>(static_cast<int32_t>(m)) & 0xFFFFFF;
  return static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int8_t>(exponent))) << 24 |
         mantissa;
}

int MeshoptExponentFor(double reach, int finest) {
  int e = std::clamp(finest, -100, 100);
  while (e < 100 && std::ldexp(reach, -e) > (1 << 23) - 1) ++e;
  return e;
}

}  // namespace vilk
