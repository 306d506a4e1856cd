#pragma once
// The encoders of glTF's meshopt compression bitstreams (the
// EXT_meshopt_compression extension), written here because the page's
// model must be made small by the program itself, on Windows too: the
// attribute codec (byte-wise deltas of consecutive elements, grouped by 16
// in 2-, 4- or 8-bit codes), the triangle codec (edges and corners of
// recent triangles by their place in two short queues), the index-sequence codec (zigzag deltas from
// one of two baselines, as varints) and the input of the exponential
// filter (a shared exponent and 24-bit mantissas). Decoders, three.js's
// among them, give back exactly the bytes encoded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vilk {

// Appends the ATTRIBUTES-mode stream of `data`: `data.size() / stride`
// elements of `stride` bytes (1 to 256, a multiple of 4 as glTF asks).
void EncodeMeshoptAttributes(std::span<const uint8_t> data, size_t stride, std::string& out);

// Appends the TRIANGLES-mode stream of `indices`, a triangle list (its size
// a multiple of 3): recently seen edges and corners cost a byte a triangle.
// A triangle may come back with its corners rotated (same winding).
void EncodeMeshoptTriangles(std::span<const uint32_t> indices, std::string& out);

// Appends the INDICES-mode stream of `indices` (any topology).
void EncodeMeshoptIndices(std::span<const uint32_t> indices, std::string& out);

// The exponential filter's input for `value`: 2^exponent times a whole
// number, rounded to the nearest (its 24-bit mantissa saturated). The
// decoder computes mantissa * 2^exponent; exponent within -100..100.
uint32_t MeshoptExponential(double value, int exponent);

// The smallest exponent, at least `finest`, at which every value up to
// `reach` in magnitude keeps its mantissa within 24 bits; within -100..100.
int MeshoptExponentFor(double reach, int finest);

}  // namespace vilk
