/*
 * Measures the contrast of the form's texts on a single picture of it. It walks WindowLayout,
 * leaves out the window itself, controls without text and covered ones, and hands the pixels of
 * each remaining text area to TextContrast. Failures name the screen and the control. The count at
 * the end makes a screen where nothing could be measured fail instead of passing silently.
 */
#include "support/ScreenContrast.h"

#include "app/win32/ControlText.h"
#include "support/ScreenPicture.h"
#include "tests/common/TextContrast.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

bool ShowsText(HWND control, TControlKind kind) {
    switch (kind) {
    case TControlKind::Label:
    case TControlKind::Edit:
        return !ControlText(control).empty();
    case TControlKind::PushButton:
        return true;
    default:
        return false;
    }
}

// In front at its middle, within its parent and its parent within the window.
bool Uncovered(const TForm1& form, HWND control) {
    // Windows also reports a control as hidden when an ancestor is, so the children of a hidden
    // panel stop here.
    if (!IsWindowVisible(control)) {
        return false;
    }
    RECT bounds;
    GetWindowRect(control, &bounds);
    const POINT middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    // Climbs from the control to the form, asking each parent which child lies at the same screen
    // point. A sibling in front gives another handle, a point outside the parent gives null, and
    // both mean covered. The control must descend from the form, or the climb would not meet its
    // end.
    for (HWND window = control; window != form.Handle(); window = GetParent(window)) {
        HWND parent = GetParent(window);
        POINT inParent = middle;
        ScreenToClient(parent, &inParent);
        if (ChildWindowFromPointEx(parent, inParent, CWP_SKIPINVISIBLE) != window) {
            return false;
        }
    }
    return true;
}

// Where the text lies, in the window's client area: an edit's client area
// (inside its border), a button's face inside its border, a label whole.
RECT TextArea(HWND form, HWND control, TControlKind kind) {
    RECT area;
    GetClientRect(control, &area);
    MapWindowPoints(control, form, reinterpret_cast<POINT*>(&area), 2);
    if (kind == TControlKind::PushButton) {
        // Takes 4 pixels off each side, so a face of 75 x 25 is measured as 67 x 17 and the
        // border's colours stay out of the contrast.
        InflateRect(&area, -4, -4);
    }
    return area;
}

std::vector<TRgb> PixelsOf(const TClientPicture& picture, const RECT& area) {
    std::vector<TRgb> pixels;
    // Clamped to the picture, since At does not check its range: an area starting at -3 is read
    // from 0, and one wholly outside gives no pixels.
    for (LONG y = std::max<LONG>(area.top, 0); y < std::min(area.bottom, picture.Size.cy); ++y) {
        for (LONG x = std::max<LONG>(area.left, 0); x < std::min(area.right, picture.Size.cx);
             ++x) {
            pixels.push_back(picture.At(x, y));
        }
    }
    return pixels;
}

} // namespace

void ExpectTextsContrast(TForm1& form, std::string_view screen) {
    form.ProcessMessages();
    const TClientPicture picture = TakeClientPicture(form.Handle());
    int measured = 0;
    for (const TControlLayout& row : WindowLayout) {
        HWND control = form.ControlOf(row.Control);
        if (row.Kind == TControlKind::Window || !ShowsText(control, row.Kind) ||
            !Uncovered(form, control)) {
            continue;
        }
        ++measured;
        EXPECT_GE(TextContrast(PixelsOf(picture, TextArea(form.Handle(), control, row.Kind))),
                  MinimumTextContrast)
            << screen << ": " << row.Name;
    }
    EXPECT_GT(measured, 0) << screen;
}
