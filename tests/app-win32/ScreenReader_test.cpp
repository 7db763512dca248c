// What a screen reader finds in the window: it reads the controls in their
// stacking order and names an edit after the text just before it, so every
// edit's label lies just before it; the bar carries its name as its text; on
// each screen only what shows is there, covered controls included. Names
// through Microsoft Active Accessibility where Wine gives them.
#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "platform/CodePages.h"
#include "support/ShownForm.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A control's text, in UTF-8 as the read-out holds it.
std::string TextOf(HWND control) {
    return codepages::AnsiToUtf8(ControlText(control));
}

// The visible controls depth first in stacking order, front to back, each as
// its class and text: an edit as the text of the static just before it.
void ReadOut(HWND parent, std::vector<std::string>& read) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        const std::string kind = ClassOf(child);
        if (kind == "Edit") {
            HWND before = GetWindow(child, GW_HWNDPREV);
            read.push_back(
                "Edit " + (before && ClassOf(before) == "Static" ? TextOf(before) : std::string()));
        } else if (!ControlText(child).empty()) {
            read.push_back(kind + " " + TextOf(child));
        }
        ReadOut(child, read);
    }
}

std::vector<std::string> ReadOut(const TForm1& form) {
    std::vector<std::string> read;
    ReadOut(form.Handle(), read);
    return read;
}

std::string Text(TAnsiStringView ansi) {
    return codepages::AnsiToUtf8(WithCrLf(ansi));
}

} // namespace

TEST(ScreenReader, ReadsEachScreenInOrderWithEveryEditNamedAfterItsLabel) {
    const std::string bar = std::string(PROGRESS_CLASSA) + " Progreso";
    const struct {
        TScreen Screen;
        std::vector<std::string> Read;
    } screens[] = {
        {TScreen::Welcome,
         {"Static " + Text(texts::Welcome), "Static ...", "Button Cerrar", "Button Continuar"}},
        {TScreen::SignIn,
         {"Static " + Text(texts::SignInNote), "Static Identificador", "Edit Identificador",
          "Static " + Text(texts::PasswordLabel), "Edit " + Text(texts::PasswordLabel),
          "Static " + Text(texts::PersonNote), "Edit " + Text(texts::PersonNote),
          "Button Bajar Ficheros", "Button Cerrar"}},
        {TScreen::Working,
         {"Static " + Text(texts::Downloading), "Static 1000 de 2500 KB.", bar, "Button Cerrar"}},
        {TScreen::Finished,
         {"Static " + Text(texts::Downloading), "Static " + Text(texts::Finished),
          "Static SendaWin", "Button Cerrar"}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(static_cast<int>(screen.Screen));
        ShownForm shown;
        GoToScreen(shown.Form, screen.Screen);
        EXPECT_EQ(ReadOut(shown.Form), screen.Read);
    }
}

TEST(ScreenReader, EachEditsLabelLiesJustBeforeIt) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    EXPECT_EQ(GetWindow(form.id, GW_HWNDPREV), form.IdLabel);
    EXPECT_EQ(GetWindow(form.con, GW_HWNDPREV), form.ConLabel);
    EXPECT_EQ(GetWindow(form.EditPersona, GW_HWNDPREV), form.Label6);
}

// The panel covers the note, the size label and the bar whole: they are
// hidden, and shown again once it goes.
TEST(ScreenReader, ControlsThePanelCoversAreNotShown) {
    ShownForm shown;
    TForm1& form = shown.Form;
    GoToScreen(form, TScreen::SignIn);
    for (HWND covered : {form.LabelNota, form.lblSize, form.ProgressBar1}) {
        EXPECT_FALSE(IsWindowVisible(covered));
    }
    form.SetVisible(TControl::PanelControl, false);
    for (HWND uncovered : {form.LabelNota, form.lblSize, form.ProgressBar1}) {
        EXPECT_TRUE(IsWindowVisible(uncovered));
    }
}

// Through Active Accessibility the covered bar is invisible and the buttons
// are not; each is named after its text. Wine 8 gives the objects and their
// states but no names (and no object for an edit): a name is checked where
// one comes.
TEST(ScreenReader, ActiveAccessibilityStatesAndNames) {
    ShownForm shown;
    TForm1& form = shown.Form;
    GoToScreen(form, TScreen::SignIn);
    const struct {
        HWND Control;
        const wchar_t* Name;
        bool Invisible;
    } rows[] = {
        {form.BotControl, L"Bajar Ficheros", false},
        {form.BitBtn1, L"Cerrar", false},
        {form.ProgressBar1, L"Progreso", true}, // covered by the panel
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(TextOf(row.Control));
        IAccessible* object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(row.Control, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT state{};
        EXPECT_EQ(object->get_accState(self, &state), S_OK);
        EXPECT_EQ((state.lVal & STATE_SYSTEM_INVISIBLE) != 0, row.Invisible);
        BSTR name = nullptr;
        if (SUCCEEDED(object->get_accName(self, &name)) && name) {
            EXPECT_EQ(std::wstring(name), row.Name);
        }
        SysFreeString(name);
        object->Release();
    }
}
