// gzip, raw Deflate and Brotli at their fastest level, and the rules for when a body is worth compressing.
// Empty input gives empty output. Damaged or cut-off input raises InvalidDataException.
#pragma once

#include <string_view>

#include "runtime/Encoding.h"

namespace Quorvel {

class Stream;
class Uri;

enum class CompressionType { GZip, Deflate, Brotli };

namespace CompressionExtensions {

inline constexpr size_t THRESHOLD_BYTES = 512;

/// The path has no extension, or that of a kind of text.
bool CanCompress(const Uri& uri);
/// `acceptEncoding` is the value of the peer's Accept-Encoding header.
bool CanCompress(const Uri& uri, std::string_view acceptEncoding);
bool CanCompress(ByteSpan body);
bool CanCompress(ByteSpan body, const Uri& uri, std::string_view acceptEncoding);

/// Begins as gzip does.
bool IsCompressed(ByteSpan body);
/// By the value of the Content-Encoding header.
bool IsCompressed(const Stream& body, std::string_view contentEncoding);

ByteArray Compress(ByteSpan input, CompressionType type = CompressionType::GZip);
/// Input that unpacks to more than `maxBytes` counts as damaged.
ByteArray Decompress(ByteSpan input, CompressionType type = CompressionType::GZip, size_t maxBytes = SIZE_MAX);

// A stream is read from its position on. The output is rewound afterwards.
ByteArray Compress(Stream& input, CompressionType type = CompressionType::GZip);
ByteArray Decompress(Stream& input, CompressionType type = CompressionType::GZip);
void Compress(ByteSpan input, Stream& output, CompressionType type = CompressionType::GZip);
void Decompress(ByteSpan input, Stream& output, CompressionType type = CompressionType::GZip);
void Compress(Stream& input, Stream& output, CompressionType type = CompressionType::GZip);
void Decompress(Stream& input, Stream& output, CompressionType type = CompressionType::GZip);

}  // namespace CompressionExtensions
}  // namespace Quorvel
