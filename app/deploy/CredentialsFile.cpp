#include "app/deploy/CredentialsFile.h"

#include "platform/CodePages.h"
#include "platform/FileHandle.h"
#include "platform/FilePrivacy.h"

#include <array>
#include <optional>

namespace {

// Far more than three lines need; a larger file is no credentials file.
constexpr std::int64_t MostBytes = 64 * 1024;

struct TField {
    std::string_view Key;
    TAnsiString TSignInInputs::*Value;
};

constexpr std::array<TField, 3> Fields = {{
    {"identificador", &TSignInInputs::Identifier},
    {"clave", &TSignInInputs::Password},
    {"persona", &TSignInInputs::Person},
}};

// UTF-8 that decodes without a replacement character, and whose characters
// Windows-1252 has (the sign-in sends that code page).
std::optional<TAnsiString> ToAnsi(std::string_view utf8) {
    const std::u16string wide = codepages::Utf8ToWide(utf8);
    if (wide.find(u'\uFFFD') != std::u16string::npos) {
        return std::nullopt;
    }
    TAnsiString ansi = codepages::WideToAnsi(wide);
    if (codepages::AnsiToWide(ansi) != wide) {
        return std::nullopt;
    }
    return ansi;
}

} // namespace

TSignInInputs ParseCredentials(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    TSignInInputs inputs;
    std::array<bool, Fields.size()> given{};
    int number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const std::string where = "line " + std::to_string(number);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw ECredentialsFile(where + " is no \"key=value\" line");
        }
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
            key.remove_suffix(1);
        }
        std::size_t field = 0;
        while (field < Fields.size() && Fields[field].Key != key) {
            ++field;
        }
        if (field == Fields.size()) {
            throw ECredentialsFile(where + " has a key other than identificador, clave or persona");
        }
        const std::string name(Fields[field].Key);
        if (given[field]) {
            throw ECredentialsFile(name + " is given twice (" + where + ")");
        }
        std::optional<TAnsiString> value = ToAnsi(line.substr(equals + 1));
        if (!value) {
            throw ECredentialsFile(name + " (" + where +
                                   ") is not UTF-8, or holds a character that Windows-1252, "
                                   "which the service reads, does not have");
        }
        inputs.*(Fields[field].Value) = std::move(*value);
        given[field] = true;
    }
    for (std::size_t field = 0; field < Fields.size(); ++field) {
        if (!given[field]) {
            throw ECredentialsFile(std::string(Fields[field].Key) + " is missing");
        }
    }
    return inputs;
}

TSignInInputs ReadCredentialsFile(std::u16string_view path) {
    std::string bytes;
    try {
        platform::TFileHandle file(path, platform::TFileAccess::Read, platform::ShareRead,
                                   platform::TFileCreation::OpenExisting);
        if (platform::OpenToOthers(path)) {
            throw ECredentialsFile("the credentials file may be read by other users of the "
                                   "machine; let only its owner read it (chmod 600)");
        }
        bytes.resize(static_cast<std::size_t>(MostBytes + 1));
        bytes.resize(static_cast<std::size_t>(file.ReadAt(bytes.data(), MostBytes + 1, 0)));
    } catch (const std::system_error& error) {
        throw ECredentialsFile("the credentials file cannot be read: " + error.code().message());
    }
    if (std::ssize(bytes) > MostBytes) {
        throw ECredentialsFile("the credentials file is larger than any credentials file");
    }
    try {
        return ParseCredentials(bytes);
    } catch (const ECredentialsFile& error) {
        throw ECredentialsFile(std::string("the credentials file: ") + error.what());
    }
}
