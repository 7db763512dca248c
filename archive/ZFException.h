#pragma once

// EZFException, the archive component's error, with its two fixed tables: the
// message texts (ErrorMessages) and the native-number-to-message map
// (NativeErrorMap).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

class TComponent;

// One argument for a message's %s or %d placeholder. Wide texts are kept as
// UTF-8, the encoding of every exception message.
class TZFFormatArg {
public:
    TZFFormatArg(std::int64_t number) : value_(number) {}
    TZFFormatArg(int number) : value_(static_cast<std::int64_t>(number)) {}
    TZFFormatArg(std::string_view utf8) : value_(std::string(utf8)) {}
    TZFFormatArg(const char* utf8) : value_(std::string(utf8)) {}
    TZFFormatArg(std::u16string_view wide);
    TZFFormatArg(const std::u16string& wide) : TZFFormatArg(std::u16string_view(wide)) {}
    TZFFormatArg(const char16_t* wide) : TZFFormatArg(std::u16string_view(wide)) {}

    const std::variant<std::int64_t, std::string>& Get() const { return value_; }

private:
    std::variant<std::int64_t, std::string> value_;
};

// Fills %s and %d from args in order (%% gives one %); surplus arguments are
// ignored, a placeholder without an argument stays as written.
std::string FormatZFText(std::string_view format, std::initializer_list<TZFFormatArg> args);

inline constexpr int ErrorMessageCount = 41;
inline constexpr int NativeErrorCount = 63;

// Slots 38 to 40 are empty. Texts are ASCII, so they are valid UTF-8 as they stand.
extern const std::array<std::string_view, ErrorMessageCount> ErrorMessages;
// (native error, error code) for every native error 0 to 62, ascending.
extern const std::array<std::pair<int, int>, NativeErrorCount> NativeErrorMap;

// The native errors that this reader raises or looks for, each named after the
// message NativeErrorMap gives it (or the place that raises it).
namespace nativeerror {
inline constexpr int DirectoryGetItemOutOfBounds = 2; // "Index out of bounds"
inline constexpr int DirectoryItemAtOutOfBounds = 3;  // "Index out of bounds"
inline constexpr int InvalidCompressionMode = 5;
inline constexpr int InvalidData = 8; // "Invalid size or check sum of file or ..."
inline constexpr int BlankFileNameOnOpen = 9;
inline constexpr int BlankFileName = 10;
inline constexpr int FileNotFound = 12;
inline constexpr int ArchiveNotOpen = 13;
inline constexpr int ItemIndexOutOfBounds = 16; // "Index out of bounds"
inline constexpr int CannotCreateFile = 19;
inline constexpr int CannotCreateDirectory = 20;
inline constexpr int UpdateNotEnded = 26;
inline constexpr int InMemoryOnlyCreated = 28;
inline constexpr int BlankFileNameOnReopen = 29;
inline constexpr int InvalidArchiveFile = 35;
inline constexpr int NoZip64EndRecord = 40;
inline constexpr int RecoveryNotForVolumes = 44; // "Cannot open archive file. ..."
inline constexpr int OpeningAborted = 45;        // the failure event answers Abort
inline constexpr int ArchiveOpenDuringRun = 37;  // "Archive is open. You should close it ..."
inline constexpr int ArchiveDamaged = 48;
inline constexpr int Deflate64 = 55;
inline constexpr int CompressedSizesTooLarge = 57; // "Archive is damaged. Open failed"
inline constexpr int InvalidNameHash = 59;
inline constexpr int NameTooLong = 61;
} // namespace nativeerror

// The message index for a native error; 0 ("Unknown error") when unmapped.
int ErrorCodeOf(int nativeError);

class EZFException : public std::runtime_error {
public:
    // component may be null: errors of the directory carry no name.
    explicit EZFException(int nativeError, const TComponent* component = nullptr);
    EZFException(int nativeError, const TComponent* component,
                 std::initializer_list<TZFFormatArg> args);

    int NativeError() const { return native_; }
    int ErrorCode() const { return code_; }

private:
    int native_;
    int code_;
};

// "<Name>: <text> - Native error: 00013", the name part only when there is one.
std::string BuildZFMessage(int nativeError, const TComponent* component,
                           std::initializer_list<TZFFormatArg> args, bool formatArgs);
