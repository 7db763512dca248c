#pragma once

// The functions of secur32 (Schannel and the proxy's Negotiate and NTLM
// through SSPI) and crypt32 (certificate chains, Base64) that the Windows
// HTTP client calls, taken from System32 on first use
// (platform/SystemDllWindows.h). Windows only.

#include "platform/SystemDllWindows.h"

#define SECURITY_WIN32
#include <security.h>
#include <wincrypt.h>

struct TSecur32 {
    platform::TSystemDll Dll{L"secur32.dll"};
    SENDARA_DLL_FUNCTION(AcquireCredentialsHandleW);
    SENDARA_DLL_FUNCTION(FreeCredentialsHandle);
    SENDARA_DLL_FUNCTION(InitializeSecurityContextW);
    SENDARA_DLL_FUNCTION(DeleteSecurityContext);
    SENDARA_DLL_FUNCTION(QueryContextAttributesW);
    SENDARA_DLL_FUNCTION(FreeContextBuffer);
    SENDARA_DLL_FUNCTION(EncryptMessage);
    SENDARA_DLL_FUNCTION(DecryptMessage);
    SENDARA_DLL_FUNCTION(CompleteAuthToken);
};

struct TCrypt32 {
    platform::TSystemDll Dll{L"crypt32.dll"};
    SENDARA_DLL_FUNCTION(CertGetCertificateChain);
    SENDARA_DLL_FUNCTION(CertVerifyCertificateChainPolicy);
    SENDARA_DLL_FUNCTION(CertFreeCertificateChain);
    SENDARA_DLL_FUNCTION(CertFreeCertificateContext);
    SENDARA_DLL_FUNCTION(CryptBinaryToStringA);
    SENDARA_DLL_FUNCTION(CryptStringToBinaryA);
};

// Bound once for the process; EHttpError (THttpFailure::Setup) when the DLL
// or one of its functions is missing.
const TSecur32& Secur32();
const TCrypt32& Crypt32();
