#pragma once

// The shared corpus of other readers' test archives (Go, libzip, libarchive,
// CPython), which lies outside the repository: where it is, which archives it
// holds, and the files in tests/data that state our outcome for each of them.
// Tests over it skip where it is absent.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ziptest {

// The build's SENDARA_CORPUS_DIR.
const std::filesystem::path& CorpusDir();
bool HaveCorpus();

// Every archive of the corpus, relative to it with '/' separators, sorted;
// the README and MANIFEST files are not archives.
std::vector<std::string> CorpusFiles();

// One archive's entry in an outcomes file: the fields after its path, and the
// fields of each item line below it.
struct TCorpusOutcome {
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Items;
};

// An outcomes file, by archive path. Entry lines are "PATH<TAB>FIELD...", the
// item lines below an entry start with a tab, "#" lines are comments.
std::map<std::string, TCorpusOutcome> ReadCorpusOutcomes(const std::filesystem::path& file);

// The fields of one tab-separated line.
std::vector<std::string> TabFields(const std::string& line);

} // namespace ziptest
