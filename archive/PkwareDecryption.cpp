#include "archive/PkwareDecryption.h"

#include <zlib.h>

namespace {

std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte) {
    static const z_crc_t* const table = get_crc_table();
    return static_cast<std::uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

} // namespace

TPkwareDecryptor::TPkwareDecryptor(std::string_view password)
    : Keys{0x12345678u, 0x23456789u, 0x34567890u} {
    for (const char c : password) {
        UpdateKeys(static_cast<std::uint8_t>(c));
    }
}

void TPkwareDecryptor::UpdateKeys(std::uint8_t plain) {
    Keys[0] = CrcStep(Keys[0], plain);
    Keys[1] = (Keys[1] + (Keys[0] & 0xFF)) * 134775813u + 1;
    Keys[2] = CrcStep(Keys[2], static_cast<std::uint8_t>(Keys[1] >> 24));
}

std::uint8_t TPkwareDecryptor::DecryptByte(std::uint8_t cipher) {
    const std::uint32_t temp = (Keys[2] | 2) & 0xFFFF;
    const auto plain = static_cast<std::uint8_t>(cipher ^ ((temp * (temp ^ 1)) >> 8));
    UpdateKeys(plain);
    return plain;
}

bool TPkwareDecryptor::AcceptsHeader(std::span<const std::uint8_t, HeaderLength> header,
                                     std::uint8_t checkByte) {
    std::uint8_t last = 0;
    for (const std::uint8_t cipher : header) {
        last = DecryptByte(cipher);
    }
    return last == checkByte;
}

void TPkwareDecryptor::Decrypt(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& byte : bytes) {
        byte = DecryptByte(byte);
    }
}
