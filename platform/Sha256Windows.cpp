/*
 * Computes SHA-256 through CNG functions bound at run time from bcrypt.dll. The constructor opens
 * the algorithm provider, asks it how much working memory a hash needs and creates the hash in a
 * buffer of that size; Update feeds the hash and Finish reads the digest out. Failing CNG calls on
 * this path go through Check, which throws std::runtime_error.
 */
#include "platform/Sha256.h"

#include "platform/SystemDllWindows.h"

#include <windows.h>

#include <bcrypt.h> // after windows.h, which it needs

#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// CNG's hash functions, from System32 (bcrypt is no KnownDLL).
struct TBcrypt {
    TSystemDll Dll{L"bcrypt.dll"};
    SENDARA_DLL_FUNCTION(BCryptOpenAlgorithmProvider);
    SENDARA_DLL_FUNCTION(BCryptCloseAlgorithmProvider);
    SENDARA_DLL_FUNCTION(BCryptGetProperty);
    SENDARA_DLL_FUNCTION(BCryptCreateHash);
    SENDARA_DLL_FUNCTION(BCryptHashData);
    SENDARA_DLL_FUNCTION(BCryptFinishHash);
    SENDARA_DLL_FUNCTION(BCryptDestroyHash);
};

// Bound once for the process; std::runtime_error when bcrypt lacks them.
const TBcrypt& Bcrypt() {
    try {
        // When binding throws, the static stays uninitialised, so the next call tries again.
        static const TBcrypt table;
        return table;
    } catch (const std::system_error& missing) {
        throw std::runtime_error(std::string("SHA-256 cannot be had: ") + missing.what());
    }
}

} // namespace

struct TSha256::TState {
    BCRYPT_ALG_HANDLE Algorithm = nullptr;
    BCRYPT_HASH_HANDLE Hash = nullptr;
    std::vector<UCHAR> Object; // the hash's working memory, which CNG leaves to the caller

    ~TState() {
        // Also runs when the constructor throws halfway, since state_ is complete by then; the
        // null tests skip what was not yet opened. The hash goes before its provider, and before
        // Object, whose memory it uses, is freed.
        if (Hash != nullptr) {
            Bcrypt().BCryptDestroyHash(Hash);
        }
        if (Algorithm != nullptr) {
            Bcrypt().BCryptCloseAlgorithmProvider(Algorithm, 0);
        }
    }
};

namespace {

void Check(NTSTATUS status) {
    // Negative NTSTATUS values are warnings and errors; zero and positive ones pass.
    if (status < 0) {
        throw std::runtime_error("SHA-256 failed (CNG status " + std::to_string(status) + ")");
    }
}

} // namespace

TSha256::TSha256() : state_(std::make_unique<TState>()) {
    Check(Bcrypt().BCryptOpenAlgorithmProvider(&state_->Algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                               0));
    DWORD size = 0;
    ULONG got = 0;
    Check(Bcrypt().BCryptGetProperty(state_->Algorithm, BCRYPT_OBJECT_LENGTH,
                                     reinterpret_cast<PUCHAR>(&size), sizeof size, &got, 0));
    // The hash lives in this buffer, so it must not be resized once BCryptCreateHash has run.
    state_->Object.resize(size);
    Check(Bcrypt().BCryptCreateHash(state_->Algorithm, &state_->Hash, state_->Object.data(), size,
                                    nullptr, 0, 0));
}

TSha256::~TSha256() = default;

void TSha256::Update(std::span<const char> bytes) {
    // CNG takes at most a ULONG's worth at once.
    while (!bytes.empty()) {
        // Pieces of at most 1 GiB: 2.5 GiB goes as 1, 1 and 0.5. An empty span makes no call.
        const std::size_t part = std::min<std::size_t>(bytes.size(), 1u << 30);
        Check(Bcrypt().BCryptHashData(state_->Hash,
                                      reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())),
                                      static_cast<ULONG>(part), 0));
        bytes = bytes.subspan(part);
    }
}

TSha256Digest TSha256::Finish() {
    TSha256Digest digest{};
    Check(Bcrypt().BCryptFinishHash(state_->Hash, digest.data(), static_cast<ULONG>(digest.size()),
                                    0));
    return digest;
}

} // namespace platform
