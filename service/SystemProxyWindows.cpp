// The user's proxy from WinHTTP's proxy functions. winhttp.dll is loaded
// from System32 when a request first asks (it is no KnownDLL, so a copy
// beside the program must not be taken), and the program does not import it.
//
// WinHttpGetProxyForUrl waits for a configuration script's server, or for
// the answers of automatic detection, without a limit unless given one, and
// offers no way to end the wait: the lookup runs on a helper thread of its
// own (BoundedLookup.h), with WinHTTP's own time limits set too, so that the
// helper does not outlive the caller's wait for long.

#include "service/SystemProxy.h"

#include "platform/SystemDllWindows.h"
#include "platform/WideTextWindows.h"
#include "service/BoundedLookup.h"

#include <windows.h>
#include <winhttp.h>

namespace {

// A null pointer, as for a setting that is not there, reads as empty text.
std::string Narrow(const wchar_t* text) {
    return text == nullptr ? std::string()
                           : codepages::WideToUtf8(platform::FromWide(std::wstring_view(text)));
}

// Frees what WinHTTP allocated for a returned string.
class TGlobalText {
public:
    // Takes ownership of text, so each returned string may be wrapped only once.
    explicit TGlobalText(LPWSTR text) noexcept : text_(text) {}
    ~TGlobalText() {
        if (text_ != nullptr) {
            GlobalFree(text_);
        }
    }
    // A copy would free the same memory twice.
    TGlobalText(const TGlobalText&) = delete;
    TGlobalText& operator=(const TGlobalText&) = delete;
    std::string Utf8() const { return Narrow(text_); }
    bool Empty() const noexcept { return text_ == nullptr || *text_ == L'\0'; }

private:
    LPWSTR text_;
};

// winhttp.dll and the five functions taken from it (each nullptr when
// missing); unloaded when it goes.
struct TWinHttpLibrary {
    platform::TSystemDll Dll{L"winhttp.dll"};
    decltype(&WinHttpGetIEProxyConfigForCurrentUser) GetIEProxyConfig =
        Dll.Find<decltype(&WinHttpGetIEProxyConfigForCurrentUser)>(
            "WinHttpGetIEProxyConfigForCurrentUser");
    decltype(&WinHttpOpen) Open = Dll.Find<decltype(&WinHttpOpen)>("WinHttpOpen");
    decltype(&WinHttpGetProxyForUrl) GetProxyForUrl =
        Dll.Find<decltype(&WinHttpGetProxyForUrl)>("WinHttpGetProxyForUrl");
    decltype(&WinHttpCloseHandle) CloseHandle =
        Dll.Find<decltype(&WinHttpCloseHandle)>("WinHttpCloseHandle");
    decltype(&WinHttpSetTimeouts) SetTimeouts =
        Dll.Find<decltype(&WinHttpSetTimeouts)>("WinHttpSetTimeouts");
};

// The answer of automatic detection or the configuration script: empty when
// neither could give one, so that the manual settings apply.
std::optional<std::optional<TProxyServer>> AutomaticProxy(TWinHttpLibrary& winHttp,
                                                          const THttpUrl& url, bool detect,
                                                          const std::string& scriptUrl) {
    if (winHttp.Open == nullptr || winHttp.GetProxyForUrl == nullptr ||
        winHttp.CloseHandle == nullptr) {
        return std::nullopt;
    }
    HINTERNET session = winHttp.Open(L"Sendara", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (session == nullptr) {
        return std::nullopt;
    }
    if (winHttp.SetTimeouts != nullptr) {
        // For finding, connecting to and hearing from a script's server:
        // the caller waits no longer than ProxyLookupLimit anyway.
        const int limit = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(ProxyLookupLimit).count());
        winHttp.SetTimeouts(session, limit, limit, limit, limit);
    }
    const std::wstring script = platform::WideFromUtf8(scriptUrl);
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (detect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!script.empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = script.c_str();
    }
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info{};
    const std::wstring address = platform::WideFromUtf8(url.Address);
    const BOOL found = winHttp.GetProxyForUrl(session, address.c_str(), &options, &info);
    winHttp.CloseHandle(session);
    if (!found) {
        return std::nullopt;
    }
    const TGlobalText proxy(info.lpszProxy);
    const TGlobalText bypass(info.lpszProxyBypass);
    if (info.dwAccessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY || proxy.Empty() ||
        ProxyBypassed(bypass.Utf8(), url)) {
        return std::optional<TProxyServer>();
    }
    return ProxyFromList(proxy.Utf8(), url.Secure);
}

} // namespace

std::optional<TProxyServer> SystemProxyFor(const THttpUrl& url, const std::function<void()>& step) {
    TWinHttpLibrary winHttp;
    if (winHttp.GetIEProxyConfig == nullptr) {
        return std::nullopt;
    }
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (!winHttp.GetIEProxyConfig(&config)) {
        return std::nullopt;
    }
    const TGlobalText scriptUrl(config.lpszAutoConfigUrl);
    const TGlobalText proxy(config.lpszProxy);
    const TGlobalText bypass(config.lpszProxyBypass);
    if (config.fAutoDetect || !scriptUrl.Empty()) {
        // The helper has its own copies and its own hold on winhttp.dll,
        // which stays loaded until it ends, however long after the wait.
        const bool detect = config.fAutoDetect;
        const auto automatic = LookUpWithin<std::optional<std::optional<TProxyServer>>>(
            ProxyLookupLimit, step, [url, detect, script = scriptUrl.Utf8()] {
                TWinHttpLibrary own;
                return AutomaticProxy(own, url, detect, script);
            });
        // A discovery that gave no answer in time is one that gave none.
        if (automatic && *automatic) {
            return **automatic;
        }
    }
    if (proxy.Empty() || ProxyBypassed(bypass.Utf8(), url)) {
        return std::nullopt;
    }
    return ProxyFromList(proxy.Utf8(), url.Secure);
}
