/*
 * Lists the files below the corpus folder and reads recorded outcomes from a tab-separated text
 * file. Callers should ask HaveCorpus first, because CorpusFiles throws if the folder does not
 * exist.
 */
#include "tests/common/Corpus.h"

#include <algorithm>
#include <fstream>

namespace ziptest {

namespace fs = std::filesystem;

const fs::path& CorpusDir() {
    static const fs::path dir = SENDARA_CORPUS_DIR;
    return dir;
}

bool HaveCorpus() {
    return fs::is_directory(CorpusDir());
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(CorpusDir())) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "README.md" && name != "MANIFEST.md") {
            files.push_back(fs::relative(entry.path(), CorpusDir()).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Empty fields are kept: "a", two tabs and "b" give three fields, and a line without tabs gives
// one.
std::vector<std::string> TabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::map<std::string, TCorpusOutcome> ReadCorpusOutcomes(const fs::path& file) {
    std::map<std::string, TCorpusOutcome> outcomes;
    std::ifstream in(file);
    std::string line;
    // Points into the map, whose entries do not move when others are inserted.
    TCorpusOutcome* current = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields = TabFields(line);
        // A line that starts with text opens an entry under its first field. A line that starts
        // with a tab adds an item to that entry, without the empty field before the tab, and is
        // ignored if no entry is open.
        if (line[0] != '\t') {
            current = &outcomes[fields[0]];
            current->Fields.assign(fields.begin() + 1, fields.end());
        } else if (current != nullptr) {
            current->Items.emplace_back(fields.begin() + 1, fields.end());
        }
    }
    return outcomes;
}

} // namespace ziptest
