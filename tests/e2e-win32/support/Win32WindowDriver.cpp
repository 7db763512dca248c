// The Win32 window's driver for the shared end-to-end scenarios: messages to
// the real window and its controls, as the keyboard and the mouse send them.
#include "tests/e2e/scenarios/support/WindowDriver.h"

#include "app/win32/ControlText.h"
#include "app/win32/Hourglass.h"
#include "app/win32/Program.h"
#include "platform/ComApartment.h"
#include "support/RunWatcher.h"

#include <commctrl.h>
#include <windows.h>

namespace {

class TWin32WindowWatch final : public IWindowWatch {
public:
    explicit TWin32WindowWatch(std::function<void()> look) : watcher_(std::move(look)) {}

private:
    TRunWatcher watcher_;
};

class TWin32WindowDriver final : public IWindowDriver {
public:
    TWin32WindowDriver(TStartFolders folders, TServiceUrls urls)
        : program_(std::move(folders), std::move(urls), GetModuleHandleW(nullptr)) {}
    // A quit request of a run that ended is taken back, so that a later
    // window of the test gets its messages.
    ~TWin32WindowDriver() override {
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    TWin32WindowDriver(const TWin32WindowDriver&) = delete;
    TWin32WindowDriver& operator=(const TWin32WindowDriver&) = delete;

    TInstallationFlow& Flow() override { return program_.Flow; }

    void Show() override {
        form_.Show();
        form_.ProcessMessages();
    }
    void Type(TControl edit, TAnsiStringView text) override {
        SetFocus(Handle(edit));
        for (const char c : text.Bytes()) {
            PostMessageA(Handle(edit), WM_CHAR, static_cast<unsigned char>(c), 1);
        }
        form_.ProcessMessages();
    }
    void Click(TControl button) override { SendMessageA(Handle(button), BM_CLICK, 0, 0); }
    void PressEnter(TControl edit) override {
        SetFocus(Handle(edit));
        PostMessageA(Handle(edit), WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(Handle(edit), WM_KEYUP, VK_RETURN, 0xC0000001);
        form_.ProcessMessages();
    }
    // Sent from within a look, the click would run inside the message that
    // the look follows.
    void ClickFromALook(TControl button) override { PostMessageA(Handle(button), BM_CLICK, 0, 0); }

    bool Visible(TControl control) const override { return IsWindowVisible(Handle(control)); }
    TAnsiString Caption(TControl control) const override { return ControlText(Handle(control)); }
    bool ShowsCaption(TControl control, TAnsiStringView text) const override {
        return ControlText(Handle(control)) == WithCrLf(text);
    }
    bool Focused(TControl control) const override { return GetFocus() == Handle(control); }
    bool Bold(TControl control) const override {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(control), WM_GETFONT, 0, 0));
        LOGFONTW described{};
        return font != nullptr && GetObjectW(font, sizeof described, &described) != 0 &&
               described.lfWeight >= FW_BOLD;
    }
    TBarState Bar() const override {
        return {static_cast<int>(SendMessageA(form_.ProgressBar1, PBM_GETPOS, 0, 0)),
                static_cast<int>(SendMessageA(form_.ProgressBar1, PBM_GETRANGE, FALSE, 0))};
    }
    TCursor Cursor() const override {
        return HourglassShown() ? TCursor::Hourglass : TCursor::Default;
    }

    std::unique_ptr<IWindowWatch> Watch(std::function<void()> look) override {
        return std::make_unique<TWin32WindowWatch>(std::move(look));
    }

    void SaveScreen(std::string_view) override {}
    void SaveMessageBox(const TShownMessage&, std::string_view) override {}

private:
    HWND Handle(TControl control) const {
        return control == TControl::Form1 ? form_.Handle() : form_.ControlOf(control);
    }

    // The shell link the run makes is a COM object.
    const platform::TComApartment com_;
    TProgram program_;
    TForm1& form_ = program_.Form;
};

} // namespace

std::unique_ptr<IWindowDriver> StartProgram(TStartFolders folders, TServiceUrls urls) {
    return std::make_unique<TWin32WindowDriver>(std::move(folders), std::move(urls));
}
