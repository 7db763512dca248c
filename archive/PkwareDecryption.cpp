/*
 * Deciphers bytes with three keys that each recovered plain byte advances, so every byte depends
 * on all those before it. The constructor mixes in the password, AcceptsHeader then has to consume
 * the encryption header, and Decrypt goes on in place from the keys left there. Data must
 * therefore be passed once and in stream order, in pieces of any size.
 */
#include "archive/PkwareDecryption.h"

#include <zlib.h>

namespace {

std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte) {
    static const z_crc_t* const table = get_crc_table();
    return static_cast<std::uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

} // namespace

TPkwareDecryptor::TPkwareDecryptor(std::string_view password)
    : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
    for (const char c : password) {
        UpdateKeys(static_cast<std::uint8_t>(c));
    }
}

void TPkwareDecryptor::UpdateKeys(std::uint8_t plain) {
    // Each key takes in the one updated just before it, so these three steps cannot change places.
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = CrcStep(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

std::uint8_t TPkwareDecryptor::DecryptByte(std::uint8_t cipher) {
    // The mask keeps the product below within 32 bits: at most 65535 * 65534.
    const std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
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
