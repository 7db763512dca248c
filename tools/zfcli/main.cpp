// zfcli: opens archives with the program's archive component. The first
// argument names the subcommand.

#include "Commands.h"
#include "Terminal.h"
#include "platform/DllSearch.h"
#include "platform/ProgramArguments.h"

#include <cstdio>
#include <string>

namespace {

// A function-local static is created on first use, so registrations from other files' initialisers
// work in whatever order those run.
std::vector<TCommand>& Registry() {
    static std::vector<TCommand> commands;
    return commands;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage:\n");
    for (const TCommand& c : Commands()) {
        // The views need not end in a null character, so the precision limits how much is printed.
        std::fprintf(out, "  zfcli %.*s %.*s\n", static_cast<int>(c.Name.size()), c.Name.data(),
                     static_cast<int>(c.Usage.size()), c.Usage.data());
    }
}

int Usage() {
    PrintUsage(stderr);
    return ExitNotOpened;
}

} // namespace

bool RegisterCommand(const TCommand& command) {
    Registry().push_back(command);
    return true;
}

const std::vector<TCommand>& Commands() {
    return Registry();
}

int main(int argc, char** argv) {
    platform::LoadDllsFromSystemOnly();
    UseBinaryStandardStreams();
    std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    if (arguments.size() < 2) {
        return Usage();
    }
    // These point into the strings of arguments, which must stay in place while the subcommand
    // runs. No null pointer ends the list, so the span's size is the limit.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    const std::string_view name = arguments[1];
    if (name == "--help" || name == "-h") {
        PrintUsage(stdout);
        return ExitOk;
    }
    for (const TCommand& c : Commands()) {
        if (c.Name == name) {
            // Drops the program and subcommand names, which the size check above guarantees:
            // "zfcli list a.zip" passes just "a.zip".
            return c.Run(std::span<char* const>(pointers).subspan(2));
        }
    }
    return Usage();
}
