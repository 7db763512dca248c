#pragma once

// The openssl configuration from which the TLS tests make a test authority's
// certificate and the server certificates it issues, on both platforms.

#include <filesystem>
#include <fstream>
#include <string>

// Writes the sections "authority" and "server" (for localhost and 127.0.0.1)
// to file, with the server's extended key usage (none when empty).
inline void WriteCertificateConfiguration(const std::filesystem::path& file,
                                          const std::string& keyUsage) {
    std::ofstream out(file, std::ios::binary);
    out << "[req]\ndistinguished_name = dn\n[dn]\n"
           "[authority]\nbasicConstraints = critical,CA:TRUE\n"
           "keyUsage = critical,keyCertSign,cRLSign\nsubjectKeyIdentifier = hash\n"
           "[server]\nbasicConstraints = critical,CA:FALSE\n"
           "keyUsage = critical,digitalSignature\n"
           "subjectAltName = DNS:localhost,IP:127.0.0.1\n"
           "subjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n";
    if (!keyUsage.empty()) {
        out << "extendedKeyUsage = " << keyUsage << "\n";
    }
}
