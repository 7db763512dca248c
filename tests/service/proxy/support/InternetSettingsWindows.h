#pragma once

// The proxy settings of the Windows proxy tests: the user's Internet settings
// in the registry, and explicit proxy credentials, each for one test.

#include "service/ProxyAuthenticationWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

inline constexpr const wchar_t* SettingsKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

struct TInternetSettings {
    explicit TInternetSettings(std::string proxyServer = {}, std::string proxyOverride = {},
                               std::string autoConfigUrl = {})
        : ProxyServer(std::move(proxyServer)), ProxyOverride(std::move(proxyOverride)),
          AutoConfigUrl(std::move(autoConfigUrl)) {}
    std::string ProxyServer; // empty: no manual proxy
    std::string ProxyOverride;
    std::string AutoConfigUrl; // empty: no configuration script
};

// The user's proxy settings for one test, written as the Internet settings
// dialog writes them: the values ProxyEnable, ProxyServer and ProxyOverride,
// and the same in the binary DefaultConnectionSettings that WinHTTP reads.
// Everything is put back as it was afterwards.
class ScopedInternetSettings {
public:
    explicit ScopedInternetSettings(const TInternetSettings& settings) {
        Save(SettingsKey, L"ProxyEnable");
        Save(SettingsKey, L"ProxyServer");
        Save(SettingsKey, L"ProxyOverride");
        Save(SettingsKey, L"AutoConfigURL");
        Save(Connections(), L"DefaultConnectionSettings");
        SetDword(SettingsKey, L"ProxyEnable", settings.ProxyServer.empty() ? 0 : 1);
        SetText(SettingsKey, L"ProxyServer", settings.ProxyServer);
        SetText(SettingsKey, L"ProxyOverride", settings.ProxyOverride);
        if (settings.AutoConfigUrl.empty()) {
            Delete(SettingsKey, L"AutoConfigURL");
        } else {
            SetText(SettingsKey, L"AutoConfigURL", settings.AutoConfigUrl);
        }
        SetBinary(Connections(), L"DefaultConnectionSettings", ConnectionSettings(settings));
    }
    ~ScopedInternetSettings() {
        for (const TSaved& saved : saved_) {
            if (saved.Present) {
                Write(saved.Key, saved.Name, saved.Type, saved.Data);
            } else {
                Delete(saved.Key, saved.Name);
            }
        }
    }
    ScopedInternetSettings(const ScopedInternetSettings&) = delete;
    ScopedInternetSettings& operator=(const ScopedInternetSettings&) = delete;

private:
    struct TSaved {
        std::wstring Key;
        std::wstring Name;
        bool Present = false;
        DWORD Type = 0;
        std::vector<BYTE> Data;
    };

    static std::wstring Connections() { return std::wstring(SettingsKey) + L"\\Connections"; }

    // The layout of DefaultConnectionSettings: a version, a change counter,
    // the flags (1 direct, 2 manual proxy, 4 script, 8 automatic detection),
    // then the proxy list, the bypass list and the script's URL, each as a
    // length and its bytes, then reserved room.
    static std::vector<BYTE> ConnectionSettings(const TInternetSettings& settings) {
        std::vector<BYTE> data;
        const auto dword = [&](DWORD value) {
            for (int i = 0; i < 4; ++i) {
                data.push_back(static_cast<BYTE>(value >> (8 * i)));
            }
        };
        const auto text = [&](const std::string& value) {
            dword(static_cast<DWORD>(value.size()));
            data.insert(data.end(), value.begin(), value.end());
        };
        DWORD flags = 1;
        if (!settings.ProxyServer.empty()) {
            flags |= 2;
        }
        if (!settings.AutoConfigUrl.empty()) {
            flags |= 4;
        }
        dword(0x46);
        dword(1);
        dword(flags);
        text(settings.ProxyServer);
        text(settings.ProxyOverride);
        text(settings.AutoConfigUrl);
        data.resize(data.size() + 32, 0);
        return data;
    }

    void Save(const std::wstring& key, const wchar_t* name) {
        TSaved saved;
        saved.Key = key;
        saved.Name = name;
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                         &saved.Type, nullptr, &size) == ERROR_SUCCESS) {
            saved.Data.resize(size);
            saved.Present =
                RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                             &saved.Type, saved.Data.data(), &size) == ERROR_SUCCESS;
            saved.Data.resize(size);
        }
        saved_.push_back(std::move(saved));
    }
    static void Write(const std::wstring& key, const std::wstring& name, DWORD type,
                      const std::vector<BYTE>& data) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(handle, name.c_str(), 0, type, data.data(),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    static void Delete(const std::wstring& key, const std::wstring& name) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str());
    }
    static void SetDword(const std::wstring& key, const wchar_t* name, DWORD value) {
        std::vector<BYTE> data(4);
        std::memcpy(data.data(), &value, 4);
        Write(key, name, REG_DWORD, data);
    }
    static void SetText(const std::wstring& key, const wchar_t* name, const std::string& value) {
        const std::wstring wide(value.begin(), value.end());
        std::vector<BYTE> data((wide.size() + 1) * sizeof(wchar_t));
        std::memcpy(data.data(), wide.c_str(), data.size());
        Write(key, name, REG_SZ, data);
    }
    static void SetBinary(const std::wstring& key, const wchar_t* name,
                          const std::vector<BYTE>& data) {
        Write(key, name, REG_BINARY, data);
    }

    std::vector<TSaved> saved_;
};

// Explicit proxy credentials for one test.
class ScopedProxyCredentials {
public:
    explicit ScopedProxyCredentials(std::optional<TProxyCredentials> credentials) {
        UseProxyCredentials(std::move(credentials));
    }
    ~ScopedProxyCredentials() { UseProxyCredentials(std::nullopt); }
    ScopedProxyCredentials(const ScopedProxyCredentials&) = delete;
    ScopedProxyCredentials& operator=(const ScopedProxyCredentials&) = delete;
};
