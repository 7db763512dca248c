#include "app/WindowLayout.h"

#include <algorithm>

namespace {

// A wrong row would put one control's values on another: each row sits at its
// control's place, and a child's parent is a panel or the window.
constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < WindowLayout.size(); ++i) {
        const TControlLayout& row = WindowLayout[i];
        if (IndexOf(row.Control) != i || row.Name.empty()) {
            return false;
        }
        const TControlKind parent = LayoutOf(row.Parent).Kind;
        if (i > 0 && parent != TControlKind::Window && parent != TControlKind::Panel) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "WindowLayout's rows must follow TControl's order");

// On the panel the layout's order is the reading order and the tab order at
// once: each edit's label comes just before it, and its controls that Tab
// reaches come in their tab order.
constexpr bool PanelInReadingOrder() {
    int lastTab = -1;
    for (std::size_t i = 0; i < WindowLayout.size(); ++i) {
        const TControlLayout& row = WindowLayout[i];
        if (row.Parent != TControl::PanelControl) {
            continue;
        }
        if (row.LabelOf != TControl::Form1 &&
            (i + 1 >= WindowLayout.size() || WindowLayout[i + 1].Control != row.LabelOf)) {
            return false;
        }
        if (TakesFocus(row.Kind)) {
            if (row.TabOrder <= lastTab) {
                return false;
            }
            lastTab = row.TabOrder;
        }
    }
    return true;
}
static_assert(PanelInReadingOrder(), "the panel's rows must be in reading and tab order");

} // namespace

std::vector<TControl> InTabOrder(TControl parent) {
    std::vector<TControl> controls;
    for (const TControlLayout& row : WindowLayout) {
        if (row.Control != parent && row.Parent == parent && TakesFocus(row.Kind)) {
            controls.push_back(row.Control);
        }
    }
    std::stable_sort(controls.begin(), controls.end(), [](TControl a, TControl b) {
        return LayoutOf(a).TabOrder < LayoutOf(b).TabOrder;
    });
    return controls;
}

std::vector<TControl> ChildrenOf(TControl parent) {
    std::vector<TControl> controls;
    for (const TControlLayout& row : WindowLayout) {
        if (row.Control != parent && row.Parent == parent) {
            controls.push_back(row.Control);
        }
    }
    return controls;
}

std::vector<TControl> BehindThePanelInReadingOrder() {
    std::vector<TControl> controls;
    for (const TControlLayout& row : WindowLayout) {
        if (LiesBehindThePanel(row.Control)) {
            controls.push_back(row.Control);
        }
    }
    std::stable_sort(controls.begin(), controls.end(), [](TControl a, TControl b) {
        return LayoutOf(a).Bounds.Top < LayoutOf(b).Bounds.Top;
    });
    return controls;
}

TScale FittingScale(TScale wanted, TBounds layout, TBounds room) {
    constexpr int SmallestDpi = TScale::LayoutDpi / 4;
    int dpi = wanted.Dpi();
    while (dpi > SmallestDpi &&
           (TScale(dpi)(layout.Width) > room.Width || TScale(dpi)(layout.Height) > room.Height)) {
        --dpi;
    }
    return TScale(dpi);
}
