# Windows only. The DLLs that the programs use beyond Windows' KnownDLLs
# (which the loader always takes from System32) are delay-loaded: each is
# loaded at the first call of one of its functions, by LoadLibrary, which the
# program has limited to System32 first thing (platform/DllSearch.h). So no
# DLL is ever taken from the program's folder, typically a Downloads folder.
#
# sendara_delay_load(<dll name> <function>...) makes a delay-import library
# of the DLL's listed functions and names it <dll name> as a link library:
# every target that links "<dll name>" (comctl32, secur32...) gets it in
# place of the system's import library. A function missing from the list
# fails the link with an undefined "__imp_" symbol: add it here.
find_program(SENDARA_DLLTOOL ${SENDARA_MINGW_TRIPLET}-dlltool REQUIRED)

function(sendara_delay_load name)
    set(folder ${CMAKE_BINARY_DIR}/delay-load)
    set(def ${folder}/${name}.def)
    set(lib ${folder}/lib${name}-delay.a)
    list(JOIN ARGN "\n" exports)
    file(MAKE_DIRECTORY ${folder})
    file(CONFIGURE OUTPUT ${def} CONTENT "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${SENDARA_DLLTOOL} --input-def ${def} --dllname ${name}.dll
                            --output-delaylib ${lib}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dlltool could not make ${lib}")
    endif()
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${lib})
endfunction()

# The window's common controls, drawing and theme calls.
sendara_delay_load(comctl32 InitCommonControlsEx SetWindowSubclass DefSubclassProc
                   RemoveWindowSubclass)
sendara_delay_load(msimg32 GradientFill)
sendara_delay_load(uxtheme SetWindowTheme)
# The HTTP client's TLS (Schannel through SSPI), certificate checks, and its
# answers to a proxy's Negotiate, NTLM or Basic challenge.
sendara_delay_load(secur32 AcquireCredentialsHandleW DeleteSecurityContext FreeCredentialsHandle
                   InitializeSecurityContextW QueryContextAttributesW FreeContextBuffer
                   EncryptMessage DecryptMessage ApplyControlToken CompleteAuthToken)
sendara_delay_load(crypt32 CertFreeCertificateChain CertFreeCertificateContext
                   CertGetCertificateChain CertVerifyCertificateChainPolicy
                   CryptBinaryToStringA CryptStringToBinaryA)
# The package's SHA-256 for a deployment's note (CNG).
sendara_delay_load(bcrypt BCryptOpenAlgorithmProvider BCryptCloseAlgorithmProvider
                   BCryptGetProperty BCryptCreateHash BCryptHashData BCryptFinishHash
                   BCryptDestroyHash)
