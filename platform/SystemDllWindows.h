#pragma once

// A DLL of Windows that is no KnownDLL (secur32, crypt32, comctl32, msimg32,
// uxtheme, winhttp), loaded from System32 alone and its functions taken by
// name: a DLL of the same name beside the program (typically in a Downloads
// folder) is never loaded, and the program's import table names only
// KnownDLLs. Windows implementations only.
//
// Delay-load import libraries would do the same, but the i686 ones that
// binutils 2.40 makes leave their import slots at 0, so the first call of a
// 32-bit program jumps to address 0.

#include <windows.h>

#include <string>
#include <system_error>

namespace platform {

class TSystemDll {
public:
    explicit TSystemDll(const wchar_t* name) noexcept
        : name_(name), module_(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}
    ~TSystemDll() {
        if (module_ != nullptr) {
            ::FreeLibrary(module_);
        }
    }
    TSystemDll(const TSystemDll&) = delete;
    TSystemDll& operator=(const TSystemDll&) = delete;

    bool Loaded() const noexcept { return module_ != nullptr; }

    // The function, or nullptr when the DLL or the function is missing.
    template <typename TFunction> TFunction Find(const char* function) const noexcept {
        if (module_ == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<TFunction>(
            reinterpret_cast<void*>(::GetProcAddress(module_, function)));
    }

    // The function; std::system_error naming the DLL and the function when
    // either is missing.
    template <typename TFunction> TFunction Bind(const char* function) const {
        if (const TFunction found = Find<TFunction>(function)) {
            return found;
        }
        const DWORD error = module_ == nullptr ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND;
        throw std::system_error(static_cast<int>(error), std::system_category(),
                                Narrow(name_) + "!" + function);
    }

private:
    static std::string Narrow(const wchar_t* text) {
        std::string out;
        for (; *text != L'\0'; ++text) {
            out += static_cast<char>(*text); // DLL names are ASCII
        }
        return out;
    }

    const wchar_t* name_;
    HMODULE module_;
};

} // namespace platform

// A member of a table of one DLL's functions, bound by the function's own
// name from the table's TSystemDll member Dll (declared before it):
//   struct TMsimg32 { platform::TSystemDll Dll{L"msimg32.dll"};
//                     SENDARA_DLL_FUNCTION(GradientFill); };
#define SENDARA_DLL_FUNCTION(name) decltype(&::name) name = Dll.Bind<decltype(&::name)>(#name)
