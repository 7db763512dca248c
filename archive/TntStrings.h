#pragma once

// An ordered, unsorted list of UTF-16 strings that accepts duplicates: the
// component's mask lists. Assigning one list to another copies its contents.

#include <string>
#include <string_view>
#include <vector>

class TTntStrings {
public:
    void Add(std::u16string_view text) { items_.emplace_back(text); }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::u16string& operator[](int index) const {
        return items_.at(static_cast<size_t>(index));
    }
    void Assign(const TTntStrings& other) { items_ = other.items_; }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::u16string> items_;
};

// The concrete class has the same behaviour.
using TTntStringList = TTntStrings;
