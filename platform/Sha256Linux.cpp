/*
 * Computes SHA-256 in an OpenSSL EVP context that the state object owns: the constructor sets it
 * up, Update feeds it and Finish reads the digest out. An OpenSSL call that does not return 1
 * becomes a std::runtime_error.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {

struct TSha256::TState {
    struct TFree {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, TFree> Context{EVP_MD_CTX_new()};
};

TSha256::TSha256() : state_(std::make_unique<TState>()) {
    // EVP_MD_CTX_new gives null when it cannot allocate, so the context is tested before it is
    // initialised.
    if (!state_->Context || EVP_DigestInit_ex(state_->Context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("OpenSSL offers no SHA-256");
    }
}

TSha256::~TSha256() = default;

void TSha256::Update(std::span<const char> bytes) {
    if (EVP_DigestUpdate(state_->Context.get(), bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
}

TSha256Digest TSha256::Finish() {
    TSha256Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state_->Context.get(), digest.data(), &length) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

} // namespace platform
