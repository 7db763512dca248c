#pragma once

// Answers the next modal box or dialog that this thread opens, from a thread
// of its own, as a person would: it waits until the box is up, notes what the
// box shows, then acts on it (presses a button, types, closes it).

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

struct TChildSeen {
    std::string ClassName;
    int Id;
    std::wstring Text;
    LONG_PTR Style;
    bool Visible;
};

struct TDialogSeen {
    std::wstring Caption;
    std::vector<TChildSeen> Children;

    // The visible children of one window class, in their order.
    std::vector<TChildSeen> Visible(const std::string& className) const;
    // Whether a visible static control shows an icon.
    bool ShowsIcon = false;
};

class TDialogAnswerer {
public:
    // act gets the box once it is up; it must end the box.
    explicit TDialogAnswerer(std::function<void(HWND box)> act);
    ~TDialogAnswerer();
    TDialogAnswerer(const TDialogAnswerer&) = delete;
    TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;

    // What the box showed; call after the call that showed it has returned.
    const TDialogSeen& Seen();

    // Ways to end a box.
    static std::function<void(HWND)> Press(int buttonId);
    static std::function<void(HWND)> CloseBox();

private:
    void Run(DWORD ownerThread);

    std::function<void(HWND)> act_;
    TDialogSeen seen_;
    std::thread thread_;
};
