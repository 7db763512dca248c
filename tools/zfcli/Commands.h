#pragma once

// The subcommands of zfcli. A subcommand file defines its function and
// registers it with a namespace-scope initialiser:
//     const bool registered = RegisterCommand({"list", "ARCHIVE", RunList});

#include <span>
#include <string_view>
#include <vector>

// Exit codes shared by the subcommands.
inline constexpr int ExitOk = 0;
inline constexpr int ExitItemsFailed = 1;
inline constexpr int ExitNotOpened = 2; // also for a wrong command line

struct TCommand {
    std::string_view Name;
    std::string_view Usage; // the arguments after the name
    // Receives the arguments after the subcommand's name.
    int (*Run)(std::span<char* const> args);
};

bool RegisterCommand(const TCommand& command);
const std::vector<TCommand>& Commands();
