#pragma once

// The base of the program's non-visual components: an object with a name,
// which the archive component puts in front of its error messages.

#include <string>

class TComponent {
public:
    TComponent() = default;
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The component's name as the owning window gives it (plain ASCII/UTF-8).
    std::string Name;
};
