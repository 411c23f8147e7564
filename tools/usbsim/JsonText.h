#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** The few pieces of JSON and hex text the simulator writes. */
namespace JsonText
{
/** A JSON string literal, quotes included. */
std::string quote (const std::string& text);

/** Bytes as lower-case hex digits without separators. */
std::string toHex (const std::uint8_t* bytes, std::size_t size);
inline std::string toHex (const std::vector<std::uint8_t>& bytes) { return toHex (bytes.data(), bytes.size()); }

/** Hex digits (an even count, nothing else) as bytes; false for anything else. */
bool fromHex (const std::string& text, std::vector<std::uint8_t>& bytes);
} // namespace JsonText
