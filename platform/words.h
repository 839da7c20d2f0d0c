// Little-endian 16-bit words in files and bitmaps, read and written byte by byte.
#pragma once
#include <stdint.h>

namespace vor
{

/// The signed 16-bit little-endian word at p (p[0] the low byte); reads two bytes.
inline int16_t GetWord(const uint8_t* p)
{
    return (int16_t)(uint16_t)(p[0] | (p[1] << 8));
}
/// Writes value as a little-endian word into p[0] (low byte) and p[1].
inline void PutWord(uint8_t* p, int16_t value)
{
    p[0] = (uint8_t)((uint16_t)value & 0xFF);
    p[1] = (uint8_t)((uint16_t)value >> 8);
}

} // namespace vor
