#include "app/GuardedHandler.h"

#include <exception>

std::string WithFullStop(std::string_view text) {
    std::string result(text);
    // In UTF-8 the last byte of a character beyond ASCII is above 127, so
    // testing the last byte decides as the character's code would.
    if (!result.empty() && static_cast<unsigned char>(result.back()) > '.') {
        result += '.';
    }
    return result;
}

void RunGuarded(const std::function<void()>& handler,
                const std::function<void(std::string_view utf8)>& showError) {
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            showError(WithFullStop(error.what()));
        } catch (...) {
            showError({});
        }
    } catch (...) {
        // The error box itself failed (out of memory): nothing is left to tell.
    }
}
