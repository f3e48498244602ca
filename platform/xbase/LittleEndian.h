#pragma once
// Reading and writing the little-endian 16- and 32-bit numbers of the table and index file
// headers at a byte pointer. The caller sees to it that the bytes are there.

#include <cstdint>

namespace melta::xbase {

inline std::uint16_t u16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) |
                                      (static_cast<std::uint8_t>(p[1]) << 8));
}

inline std::uint32_t u32(const char* p) {
    return static_cast<std::uint32_t>(u16(p)) | (static_cast<std::uint32_t>(u16(p + 2)) << 16);
}

// The low 16 bits of v.
inline void put16(char* p, std::uint32_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(char* p, std::uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

}  // namespace melta::xbase
