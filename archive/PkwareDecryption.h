#pragma once

// Traditional PKWARE decryption (APPNOTE 6.1): three keys updated with every
// plain byte, a 12-byte encryption header whose last byte checks the password.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class TPkwareDecryptor {
public:
    static constexpr std::size_t HeaderLength = 12;

    explicit TPkwareDecryptor(std::string_view password);

    // Deciphers the encryption header and tells whether its check byte matches.
    // The keys then stand ready for the item's data.
    bool AcceptsHeader(std::span<const std::uint8_t, HeaderLength> header, std::uint8_t checkByte);

    void Decrypt(std::span<std::uint8_t> bytes);

private:
    std::uint8_t DecryptByte(std::uint8_t cipher);
    void UpdateKeys(std::uint8_t plain);

    std::array<std::uint32_t, 3> keys_;
};
