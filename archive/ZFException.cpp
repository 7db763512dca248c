/*
 * Turns a native error number into the text and codes of an EZFException. ErrorCodeOf maps the
 * native number to a coarser error code, which picks a template from ErrorMessages; FormatZFText
 * fills the template when arguments are given, and BuildZFMessage adds the component's name and
 * the native number. The two tables must therefore agree: each code in the map has to be a valid
 * position in the message list.
 */
#include "archive/ZFException.h"

#include "archive/Component.h"
#include "platform/CodePages.h"

#include <cstdio>

// The position of a text is its error code, so inserting or removing an entry shifts the meaning
// of all later codes. Neighbouring literals without a comma between them form one entry.
const std::array<std::string_view, ErrorMessageCount> ErrorMessages = {
    "Unknown error",
    "Index out of bounds",
    "Invalid compression mode. Mode must be in [0-9] range",
    "Unexpected nil pointer",
    "Invalid size or check sum of file or unsupported compression format",
    "File name is blank. Specify appropriate file name",
    "File \"%s\" not found",
    "Archive is not open",
    "SFXStub property is not specified",
    "Cannot create file \"%s\"",
    "Cannot create directory \"%s\"",
    "Internal error. Update is not started",
    "Cannot open file \"%s\"",
    "Cannot proceed when update is not ended. Preceding EndUpdate call is required.",
    "Cannot delete file \"%s\"",
    "In-memory archive can be created only",
    "File is open in read-only mode",
    "Invalid compressed size, rfs.size = %d, count = %d",
    "Invalid archive file.",
    "Cannot create output file. Probably file is locked by another process. FileName = '%s'.",
    "Archive is open. You should close it beore performing this operation.",
    "Unable to create directory",
    "Cannot find Zip64 directory end record",
    "Cannot compress file '%s'. Zip64 mode is not enabled",
    "Cannot open archive file. Opening aborted or invalid file",
    "Write to stream error",
    "Cannot place SFX stub on volume. Volume size limit is too small",
    "Archive is damaged. Open failed",
    "MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive "
    "creation instead of MakeSFX",
    "Archive already has SFX stub",
    "Multi-volume archive is not allowed for custom stream",
    "Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods "
    "to add files several times",
    "Deflate64 compression method is not supported",
    "MakeSFX error",
    "Hashed list of file names is invalid",
    "Cannot delete folder \"%s\"",
    "File name is too long: \r\n\"%s\"",
    "Multiple transactions are not supported for multi-volume archives",
    "",
    "",
    "",
};

// Several native errors can share one code: 2 and 3 both give 1, "Index out of bounds". The native
// number in the message still tells them apart.
const std::array<std::pair<int, int>, NativeErrorCount> NativeErrorMap = {{
    {0, 0},   {1, 1},   {2, 1},   {3, 1},   {4, 1},   {5, 2},   {6, 3},   {7, 1},   {8, 4},
    {9, 5},   {10, 5},  {11, 6},  {12, 6},  {13, 7},  {14, 7},  {15, 6},  {16, 1},  {17, 8},
    {18, 6},  {19, 9},  {20, 10}, {21, 1},  {22, 11}, {23, 9},  {24, 1},  {25, 11}, {26, 13},
    {27, 14}, {28, 15}, {29, 5},  {30, 6},  {31, 6},  {32, 16}, {33, 12}, {34, 17}, {35, 18},
    {36, 19}, {37, 20}, {38, 6},  {39, 21}, {40, 22}, {41, 23}, {42, 6},  {43, 23}, {44, 24},
    {45, 24}, {46, 25}, {47, 26}, {48, 27}, {49, 28}, {50, 29}, {51, 30}, {52, 31}, {53, 6},
    {54, 6},  {55, 32}, {56, 33}, {57, 27}, {58, 34}, {59, 34}, {60, 35}, {61, 36}, {62, 37},
}};

// Wide text becomes UTF-8 here, so AppendArg only has to handle numbers and 8-bit strings.
TZFFormatArg::TZFFormatArg(std::u16string_view wide) : value_(codepages::WideToUtf8(wide)) {}

namespace {

// The argument's own type decides how it is written, not the letter in the template: a string
// given for %d is still inserted as text.
void AppendArg(std::string& out, const TZFFormatArg& arg) {
    if (const auto* number = std::get_if<std::int64_t>(&arg.Get())) {
        out += std::to_string(*number);
    } else {
        out += std::get<std::string>(arg.Get());
    }
}

// "%5d" with every blank turned into "0": 13 gives "00013".
std::string FiveDigits(int number) {
    // Five is a minimum width, so longer numbers are kept whole; 16 bytes hold any 32-bit int with
    // its sign and terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%5d", number);
    std::string text(buffer);
    for (char& c : text) {
        if (c == ' ') {
            c = '0';
        }
    }
    return text;
}

} // namespace

// Fills %s and %d from args in order, in a single pass, so a percent sign inside an inserted file
// name is not expanded again. Surplus arguments are ignored.
std::string FormatZFText(std::string_view format, std::initializer_list<TZFFormatArg> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            out += '%';
            ++i;
        } else if ((kind == 's' || kind == 'd') && next != args.end()) {
            AppendArg(out, *next++);
            ++i;
        } else {
            // An unknown kind or a missing argument leaves the placeholder as it stands: "%s, %s"
            // with the single argument "a" gives "a, %s".
            out += c;
        }
    }
    return out;
}

// An unlisted number gives 0, whose text is "Unknown error", so the result can still index
// ErrorMessages.
int ErrorCodeOf(int nativeError) {
    for (const auto& [native, code] : NativeErrorMap) {
        if (native == nativeError) {
            return code;
        }
    }
    return 0;
}

// For native error 59 and a component named "Zip" the result is "Zip: Hashed list of file names is
// invalid - Native error: 00059". A null or unnamed component just drops the prefix.
std::string BuildZFMessage(int nativeError, const TComponent* component,
                           std::initializer_list<TZFFormatArg> args, bool formatArgs) {
    const std::string_view entry = ErrorMessages[static_cast<size_t>(ErrorCodeOf(nativeError))];
    std::string text = formatArgs ? FormatZFText(entry, args) : std::string(entry);
    if (component != nullptr && !component->Name.empty()) {
        text = component->Name + ": " + text;
    }
    return text + " - Native error: " + FiveDigits(nativeError);
}

// Takes the template unformatted, so a text with placeholders shows them literally.
EZFException::EZFException(int nativeError, const TComponent* component)
    : std::runtime_error(BuildZFMessage(nativeError, component, {}, false)), native_(nativeError),
      code_(ErrorCodeOf(nativeError)) {}

// Fills the template first: native error 11 has code 6, and the argument "a.zip" gives File
// "a.zip" not found, followed by the native number.
EZFException::EZFException(int nativeError, const TComponent* component,
                           std::initializer_list<TZFFormatArg> args)
    : std::runtime_error(BuildZFMessage(nativeError, component, args, true)), native_(nativeError),
      code_(ErrorCodeOf(nativeError)) {}
