// Runs a fuzz target's entry (the libFuzzer entry it is linked with) over
// every file given on the command line or found below a given folder. A missing path is reported
// and skipped, so the replay works where the shared corpus is absent.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int ReplayFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

int ReplayPath(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        std::printf("skipped (missing): %s\n", path.string().c_str());
        return 0;
    }
    if (!std::filesystem::is_directory(path)) {
        return ReplayFile(path);
    }
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) {
            count += ReplayFile(entry.path());
        }
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        count += ReplayPath(argv[i]);
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
