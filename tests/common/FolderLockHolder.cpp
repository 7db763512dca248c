#include "tests/common/FolderLockHolder.h"

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

TFolderLockHolder::TFolderLockHolder(const fs::path& folder, TEnd end) {
    const std::vector<std::string> argv{
        std::string(SENDARA_BIN_DIR) + "/sendara-folder-lock-holder", folder.string(),
        signals_.Path().string(), end == TEnd::Die ? "die" : "let-go"};
    process_ = std::thread([this, argv] {
        result_ = ziptest::RunProcess(argv);
        ended_ = true;
    });
    // A process start under Wine takes a second or two.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended_ && !fs::exists(signals_.Path() / "held") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    holding_ = !ended_ && fs::exists(signals_.Path() / "held");
}

TFolderLockHolder::~TFolderLockHolder() {
    End();
}

int TFolderLockHolder::End() {
    if (process_.joinable()) {
        std::ofstream(signals_.Path() / "end").put('1');
        process_.join();
    }
    holding_ = false;
    return result_.ExitCode;
}
