#include "tests/common/CommandLineWindows.h"

#include "platform/WideTextWindows.h"

namespace ziptest {

namespace {

// One argument quoted, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three: two stand for itself and one escapes the
        // quote. Before other characters the count is unchanged.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    // The closing quote follows, so trailing backslashes are doubled.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace

std::wstring CommandLineOf(const std::vector<std::string>& argv) {
    std::wstring commandLine;
    for (const std::string& argument : argv) {
        commandLine +=
            (commandLine.empty() ? L"" : L" ") + Quoted(platform::WideFromUtf8(argument));
    }
    return commandLine;
}

} // namespace ziptest
