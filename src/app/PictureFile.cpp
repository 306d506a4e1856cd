/*
 * Turns rows of RGB bytes into a PNG in memory and writes it out in one go. SavePng checks the
 * size, has EncodePng filter and deflate the rows and wrap them in chunks, then commits the file.
 * Both helpers append to the string they are given, so the order of calls is the order of bytes in
 * the file.
 */
#include "app/PictureFile.h"

#include <zlib.h>

#include "platform/AtomicFile.h"

namespace vilk {

namespace {

// Highest byte first, as PNG stores its numbers: 800 becomes 00 00 03 20.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data; hence `start` is taken
// after the length. `type` has five chars for its closing zero, which is not written.
void Chunk(std::string& out, const char (&type)[5], const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  Put32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

// `rgb` must hold width * height * 3 bytes; SavePng checks this before calling.
std::string EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // Each row behind its filter byte; "Sub" (each byte less the one a pixel
  // to its left) packs the view's flat background and faces well.
  std::string raw;
  raw.reserve(h * (1 + 3 * w));
  for (size_t y = 0; y < h; ++y) {
    raw += static_cast<char>(1);
    const uint8_t* row = rgb.data() + y * 3 * w;
    for (size_t i = 0; i < 3 * w; ++i) {
      // The first pixel has no left neighbour and is stored as it is. Differences wrap modulo 256:
      // 10 20 30, 12 19 30 is stored as 10 20 30, 2 255 0.
      raw += static_cast<char>(i < 3 ? row[i] : static_cast<uint8_t>(row[i] - row[i - 3]));
    }
  }
  // Goes in as the room available, zlib's worst case, and comes back as the bytes used, to which
  // `packed` is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1A\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

SaveResult SavePng(const std::filesystem::path& path, int32_t width, int32_t height,
                   const std::vector<uint8_t>& rgb) {
  SaveResult r;
  r.status = SaveResult::Status::kFailed;
  // Signs are tested before the casts, and the product is formed in size_t: 30000 x 30000 x 3
  // would overflow int32_t.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    r.why = SaveResult::Why::kNoPicture;
    return r;
  }
  platform::AtomicFile file(path);
  if (file.ok()) file.Write(EncodePng(width, height, rgb));
  if (!file.ok() || !file.Commit()) {
    r.why = SaveResult::Why::kFile;
    r.file = file.failure();
    return r;
  }
  r.status = SaveResult::Status::kSaved;
  return r;
}

}  // namespace vilk
