#pragma once

// The deployment tool's command line: what a school's IT staff (or their
// deployment tool) ask of one run. GNU long options on both platforms
// ("--name=value", "--name value"); on Windows also the installers'
// "/NAME" and "/NAME=value", in any case. Any argument at all makes the
// program a deployment tool; none leaves it the window it always was.
//
//   const TParsedOptions parsed = ParseDeployOptions(arguments, WindowsSyntax);
//   if (!parsed.Error.empty()) { usage on stderr, exit 2 }

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TDeployOptions {
    bool Help = false;
    bool Unattended = false;    // no window, no box, no question
    bool Silent = false;        // the window's working screen, no question, closes itself
    std::u16string Credentials; // the credentials file
    std::u16string DownloadTo;  // download the package and the invoice there, install nothing
    std::u16string From;        // install from a folder a download filled
    std::u16string Dir;         // the base folder instead of Documents
    bool AllUsers = false;      // the machine-wide folders
    std::u16string Log;         // append a log there
    std::int64_t LimitRate = 0; // bytes a second; 0: no limit
};

struct TParsedOptions {
    TDeployOptions Options;
    // Why the command line cannot be taken, in English; empty when it can.
    // Never holds a value that was given: the value might be a secret.
    std::string Error;
};

// Whether "/NAME[=value]" is read too (Windows).
enum class TSwitchSyntax { Gnu, GnuAndWindows };

// arguments: UTF-8, without the program's name.
TParsedOptions ParseDeployOptions(std::span<const std::string> arguments, TSwitchSyntax syntax);

// A rate in curl's syntax ("500K", "2M", "1.5M", "800000"; K, M and G are
// 1024-based), in bytes a second; 0 when the text is none.
std::int64_t ParseRate(std::string_view text);

// The usage text, UTF-8, with the syntax the platform reads.
std::string UsageText(TSwitchSyntax syntax);
