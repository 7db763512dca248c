/*
 * Reads the demo's settings from the environment and drives the window with messages.
 * TypeDemoSchool fills the three edits through Type; Press starts the run, so it comes after.
 */
#include "support/DemoSignIn.h"

#include <charconv>
#include <cstdlib>

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::uint16_t DemoServicePort() {
    // "http://127.0.0.1:<port>/"
    const std::string url = Setting("SENDARA_DEMO_PACKAGE_URL");
    const auto colon = url.rfind(':');
    std::uint16_t port = 0;
    if (colon != std::string::npos) {
        // Parsing stops at the slash, so ":8080/" gives 8080; without digits, or above 65535, port
        // stays 0.
        std::from_chars(url.data() + colon + 1, url.data() + url.size(), port);
    }
    return port;
}

void Type(TForm1& form, HWND edit, TAnsiStringView ansi) {
    SetFocus(edit);
    for (const char c : ansi.Bytes()) {
        // The cast keeps bytes from 0x80 up from being sign-extended in wParam.
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    form.ProcessMessages();
}

void Press(TForm1& form, TPress press) {
    if (press == TPress::TheButton) {
        SendMessageA(form.BotControl, BM_CLICK, 0, 0);
        return;
    }
    SetFocus(form.EditPersona);
    // Posted, so that the key passes through the message loop; a sent one would bypass it.
    PostMessageA(form.EditPersona, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(form.EditPersona, WM_KEYUP, VK_RETURN, 0xC0000001);
    form.ProcessMessages();
}

TAnsiString AnsiSetting(const char* name) {
    return TAnsiString(Setting(name));
}

void TypeDemoSchool(TForm1& form, TAnsiStringView userName) {
    SendMessageA(form.ButComprar, BM_CLICK, 0, 0);
    Type(form, form.id, AnsiSetting("SENDARA_DEMO_IDENTIFIER"));
    Type(form, form.con, AnsiSetting("SENDARA_DEMO_PASSWORD"));
    Type(form, form.EditPersona, userName);
}
