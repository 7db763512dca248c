/*
 * Starts the form with FormCreate replaced by the welcome state, so the handlers must be set
 * before RunHandler is called.
 */
#include "support/ShownForm.h"

ShownForm::ShownForm() {
    Form.HandlerRan = [this](std::string_view name) { HandlersRan.emplace_back(name); };
    Form.Handlers.FormCreate = [this] { GoToScreen(Form, TScreen::Welcome); };
    Form.RunHandler("FormCreate", [this] { Form.FormCreate(); });
    // Drops what creation recorded; tests see the handlers that run from Show onwards.
    HandlersRan.clear();
    Form.Show();
    Form.ProcessMessages();
}

ShownForm::~ShownForm() {
    MSG quit;
    // Takes at most one WM_QUIT, without waiting if there is none.
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

RECT BoundsInParent(HWND control) {
    RECT bounds;
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}
