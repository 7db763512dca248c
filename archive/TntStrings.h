#pragma once

// An ordered, unsorted list of UTF-16 strings that accepts duplicates: the
// component's mask lists. Assigning one list to another copies its contents.

#include <string>
#include <string_view>
#include <vector>

class TTntStrings {
public:
    void Add(std::u16string_view text) { Items.emplace_back(text); }
    int Count() const { return static_cast<int>(Items.size()); }
    const std::u16string& operator[](int index) const {
        return Items.at(static_cast<size_t>(index));
    }
    void Assign(const TTntStrings& other) { Items = other.Items; }
    void Clear() { Items.clear(); }

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<std::u16string> Items;
};

// The concrete class has the same behaviour.
using TTntStringList = TTntStrings;
