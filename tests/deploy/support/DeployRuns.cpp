#include "DeployRuns.h"

#include "tests/common/FileTree.h"
#include "tests/common/ZipWriter.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

ziptest::ProcessResult RunDeployment(const std::vector<std::string>& arguments,
                                     const ziptest::TEnvironment& environment) {
    std::vector<std::string> argv = {std::string(SENDARA_BIN_DIR) + "/sendara-deploy-under-test"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ziptest::RunProcess(argv, environment);
}

ziptest::ProcessResult RunProgram(const std::vector<std::string>& arguments,
                                  const ziptest::TEnvironment& environment) {
    std::vector<std::string> argv = {std::string(SENDARA_BIN_DIR) + "/ActualizarSendara"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ziptest::RunProcess(argv, environment);
}

fs::path WriteCredentials(const fs::path& folder, const std::string& identifier,
                          const std::string& password, const std::string& person) {
    const fs::path file = folder / "credenciales.txt";
    ziptest::WriteFile(file, "identificador=" + identifier + "\nclave=" + password +
                                 "\npersona=" + person + "\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    return file;
}

ziptest::ProcessResult FillShare(const TDemoServiceRun& service, const fs::path& share,
                                 const fs::path& folder) {
    const fs::path credentials = WriteCredentials(folder, service.Identifier, service.Password);
    return RunDeployment(
        {"--unattended", "--credentials=" + Arg(credentials), "--download-to=" + Arg(share)},
        service.Urls());
}

// The bytes are copied one by one from char8_t to char, which keeps UTF-8; on Windows
// path.string() would convert to the ANSI code page instead.
std::string Arg(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::set<std::string> InstalledTreeOf(const fs::path& items) {
    std::set<std::string> tree;
    for (const std::string& entry : TreeBelow(items)) {
        // The lower-case copy serves only the ".dll" test, so "X.DLL" is left out too while other
        // names keep their case.
        std::string lower = entry;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.ends_with('/') || lower.ends_with(".dll")) {
            continue;
        }
        tree.insert(entry);
        // Folders are expected only through a file that stays: "a/b/c.txt" adds "a/" and "a/b/",
        // while a folder that is empty or holds nothing but DLLs adds nothing.
        for (std::size_t slash = entry.find('/'); slash != std::string::npos;
             slash = entry.find('/', slash + 1)) {
            tree.insert(entry.substr(0, slash + 1));
        }
    }
    tree.insert("sendara23_24/actualiza");
    tree.insert("Factura23_24.pdf");
    return tree;
}

std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const std::string& entry : TreeBelow(root)) {
        if (!entry.ends_with('/')) {
            // Going through u8string makes the path read the name as UTF-8, the reverse of Arg, on
            // Windows as well.
            files[entry] =
                ziptest::ReadFile(root / fs::path(std::u8string(entry.begin(), entry.end())));
        }
    }
    return files;
}
