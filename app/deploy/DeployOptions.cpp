#include "app/deploy/DeployOptions.h"

#include "platform/CodePages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Each switch once: its GNU name, its Windows name, and where its value goes
// (a flag when Text is null).
struct TSwitch {
    std::string_view Gnu;
    std::string_view Windows;
    bool TDeployOptions::*Flag = nullptr;
    std::u16string TDeployOptions::*Text = nullptr;
    bool Rate = false;
};

constexpr TSwitch Switches[] = {
    {"help", "?", &TDeployOptions::Help},
    {"unattended", "VERYSILENT", &TDeployOptions::Unattended},
    {"silent", "SILENT", &TDeployOptions::Silent},
    {"credentials", "CREDENTIALS", nullptr, &TDeployOptions::Credentials},
    {"download-to", "DOWNLOAD", nullptr, &TDeployOptions::DownloadTo},
    {"from", "FROM", nullptr, &TDeployOptions::From},
    {"dir", "DIR", nullptr, &TDeployOptions::Dir},
    {"all-users", "ALLUSERS", &TDeployOptions::AllUsers},
    {"log", "LOG", nullptr, &TDeployOptions::Log},
    {"limit-rate", "LIMITRATE", nullptr, nullptr, true},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A switch that would carry a secret: refused whatever its value.
bool NamesASecret(std::string_view name) {
    const std::string lower = Lower(name);
    for (const std::string_view word : {"pass", "pwd", "clave", "secret", "contrase"}) {
        if (lower.find(word) != std::string::npos) {
            return true;
        }
    }
    return lower == "pw" || lower == "p";
}

const TSwitch* FindGnu(std::string_view name) {
    for (const TSwitch& s : Switches) {
        if (s.Gnu == name) {
            return &s;
        }
    }
    return nullptr;
}

const TSwitch* FindWindows(std::string_view name) {
    const std::string lower = Lower(name);
    for (const TSwitch& s : Switches) {
        if (Lower(s.Windows) == lower) {
            return &s;
        }
    }
    return nullptr;
}

bool TakesValue(const TSwitch& s) {
    return s.Text != nullptr || s.Rate;
}

// What the options together cannot mean.
std::string Conflicts(const TDeployOptions& o) {
    if (o.Help) {
        return {};
    }
    if (o.Unattended == o.Silent) {
        return o.Unattended ? "--unattended and --silent exclude each other"
                            : "say how to run: --unattended (no window) or --silent (the "
                              "window's progress only)";
    }
    if (!o.DownloadTo.empty() && !o.From.empty()) {
        return "--download-to and --from exclude each other";
    }
    if (!o.DownloadTo.empty() && (!o.Dir.empty() || o.AllUsers)) {
        return "--download-to installs nothing: --dir and --all-users have no meaning with it";
    }
    if (!o.Dir.empty() && o.AllUsers) {
        return "--dir and --all-users exclude each other";
    }
    return {};
}

} // namespace

std::int64_t ParseRate(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    double unit = 1;
    switch (std::tolower(static_cast<unsigned char>(text.back()))) {
    case 'k':
        unit = 1024.0;
        break;
    case 'm':
        unit = 1024.0 * 1024;
        break;
    case 'g':
        unit = 1024.0 * 1024 * 1024;
        break;
    default:
        break;
    }
    if (unit != 1) {
        text.remove_suffix(1);
    }
    // Digits, with at most one decimal point among them.
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        std::count(text.begin(), text.end(), '.') > 1 ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
        return 0;
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return 0;
    }
    const double bytes = std::floor(number * unit);
    if (!(bytes >= 1) ||
        bytes > static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2)) {
        return 0;
    }
    return static_cast<std::int64_t>(bytes);
}

TParsedOptions ParseDeployOptions(std::span<const std::string> arguments, TSwitchSyntax syntax) {
    TParsedOptions parsed;
    TDeployOptions& o = parsed.Options;
    const auto fail = [&parsed](std::string why) {
        parsed.Error = std::move(why);
        return parsed;
    };
    bool seen[std::size(Switches)] = {};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool gnu = argument.starts_with("--") && argument.size() > 2;
        const bool windows = syntax == TSwitchSyntax::GnuAndWindows && argument.starts_with('/') &&
                             argument.size() > 1;
        if (!gnu && !windows) {
            // Not echoed: a stray word may be a password typed on its own.
            return fail("argument " + std::to_string(i + 1) + " is no switch");
        }
        std::string_view body = argument.substr(gnu ? 2 : 1);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            value = body.substr(equals + 1);
        }
        const std::string shown = std::string(gnu ? "--" : "/") + std::string(name);
        if (NamesASecret(name)) {
            return fail(shown +
                        ": a password is never given on the command line, where every user of "
                        "the machine can read it; put it in a credentials file and give "
                        "--credentials=FILE");
        }
        const TSwitch* s = gnu ? FindGnu(name) : FindWindows(name);
        if (s == nullptr) {
            return fail("unknown switch " + shown);
        }
        if (!TakesValue(*s)) {
            if (value) {
                return fail(shown + " takes no value");
            }
            o.*(s->Flag) = true;
            seen[s - Switches] = true;
            continue;
        }
        if (!value && gnu && i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        if (!value || value->empty()) {
            return fail(shown + " needs a value");
        }
        if (seen[s - Switches]) {
            return fail(shown + " is given twice");
        }
        seen[s - Switches] = true;
        if (s->Rate) {
            o.LimitRate = ParseRate(*value);
            if (o.LimitRate == 0) {
                return fail(shown + " takes a rate such as 500K or 2M (bytes a second)");
            }
        } else {
            o.*(s->Text) = codepages::Utf8ToWide(*value);
        }
    }
    if (std::string conflict = Conflicts(o); !conflict.empty()) {
        return fail(std::move(conflict));
    }
    return parsed;
}

std::string UsageText(TSwitchSyntax syntax) {
    const bool windows = syntax == TSwitchSyntax::GnuAndWindows;
    std::string text =
        "Usage: ActualizarSendara [switches]\n"
        "Without switches the program opens its window. With them it installs for a\n"
        "deployment, through the same steps:\n"
        "\n";
    const auto line = [&](std::string_view gnu, std::string_view win, std::string_view what) {
        std::string left = "  " + std::string(gnu);
        if (windows && !win.empty()) {
            left += ", " + std::string(win);
        }
        left.resize(std::max<std::size_t>(left.size() + 1, 34), ' ');
        text += left + std::string(what) + "\n";
    };
    line("--unattended", "/VERYSILENT", "no window, no box, no question");
    line("--silent", "/SILENT", "the window's progress only; closes itself at the end");
    line("--credentials=FILE", "/CREDENTIALS=FILE",
         "identifier, password and person, from a UTF-8 file");
    line("--download-to=DIR", "/DOWNLOAD=DIR", "download package and invoice into DIR only");
    line("--from=DIR", "/FROM=DIR", "install from DIR, filled by --download-to");
    line("--dir=DIR", "/DIR=DIR", "install into DIR instead of Documents");
    line("--all-users", "/ALLUSERS", "install for every user of the machine");
    line("--log=FILE", "/LOG=FILE", "append a UTF-8 log to FILE");
    line("--limit-rate=RATE", "/LIMITRATE=RATE", "cap the download: 500K, 2M (bytes a second)");
    line("--help", "/?", "print this text");
    text += "\n"
            "The credentials file holds three lines:\n"
            "  identificador=...\n"
            "  clave=...\n"
            "  persona=...\n"
            "A password is never taken from the command line.\n"
            "\n"
            "Exit codes: 0 installed (or downloaded and current), 1 sign-in refused,\n"
            "2 usage, 3 network, 4 package damaged or not matching its note,\n"
            "5 cannot write, 6 cancelled, ";
    text += windows ? "7 refused (SYSTEM without /ALLUSERS or /DIR), " : "";
    text += "8 another run holds\nthe folder (try again later).\n";
    return text;
}
