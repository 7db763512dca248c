// zfcli: opens archives with the program's archive component. The first
// argument names the subcommand.

#include "Commands.h"
#include "Terminal.h"

#include <cstdio>
#include <string>

namespace {

std::vector<TCommand>& Registry() {
    static std::vector<TCommand> commands;
    return commands;
}

int Usage() {
    std::fprintf(stderr, "usage:\n");
    for (const TCommand& c : Commands()) {
        std::fprintf(stderr, "  zfcli %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.usage.size()), c.usage.data());
    }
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
    UseBinaryStandardStreams();
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    if (arguments.size() < 2) {
        return Usage();
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    const std::string_view name = arguments[1];
    for (const TCommand& c : Commands()) {
        if (c.name == name) {
            return c.run(std::span<char* const>(pointers).subspan(2));
        }
    }
    return Usage();
}
