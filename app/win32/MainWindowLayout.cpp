// The window's stored layout: every control with its name, position, size,
// caption, font, colour and visibility, as the window is before FormCreate.
#include "app/win32/MainWindow.h"

#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "app/win32/ResourceIds.h"
#include "app/win32/Win32Error.h"
#include "platform/Win32Text.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr const wchar_t* PanelClassName = L"TPanel";
constexpr int WindowWidth = 550;
constexpr int WindowHeight = 659;

RECT Bounds(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

// A label without a fixed size fits its caption. The stored sizes are those
// Windows measured with Arial; where the font at hand needs a pixel more, the
// label grows rather than cut off the caption's end.
void FitToCaption(HWND label, HFONT font, bool wordWrap) {
    RECT bounds;
    GetWindowRect(label, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const std::wstring caption = platform::WideFromAnsi(ControlText(label));
    HDC dc = GetDC(label);
    RECT needed{0, 0, width, 0};
    {
        const TSelectedObject selected(dc, font);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed,
                  DT_CALCRECT | DT_NOPREFIX | (wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    }
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, std::max<int>(width, needed.right),
                 std::max<int>(height, needed.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void TForm1::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = WindowProcedure;
    window.hInstance = instance;
    window.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SHORTCUT));
    window.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window.lpszClassName = ClassName;
    WNDCLASSEXW panel = window;
    panel.lpfnWndProc = PanelProcedure;
    panel.hIcon = nullptr;
    panel.lpszClassName = PanelClassName;
    for (const WNDCLASSEXW& windowClass : {window, panel}) {
        WNDCLASSEXW known{};
        known.cbSize = sizeof known;
        if (!GetClassInfoExW(instance, windowClass.lpszClassName, &known)) {
            CheckWin32(RegisterClassExW(&windowClass) != 0, "RegisterClassExW");
        }
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    CheckWin32(InitCommonControlsEx(&controls), "InitCommonControlsEx");
}

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
    RegisterClasses(instance);
    icon_.reset(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_SHORTCUT), IMAGE_ICON, 32, 32, 0)));
    // The outer size is the stored one; the system's frame takes its part.
    window_.reset(CheckedHandle(CreateWindowExW(WS_EX_CONTROLPARENT, ClassName,
                                                platform::WideFromAnsi(texts::Form1Caption).c_str(),
                                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                                CW_USEDEFAULT, CW_USEDEFAULT, WindowWidth,
                                                WindowHeight, nullptr, nullptr, instance, this),
                                "CreateWindowExW"));
    archivePrompts_ = TArchivePromptDialogs(Handle());
    CreateControls();
}

// The messages that destroying the window sends find no window object any
// more: its members are going.
TForm1::~TForm1() {
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
}

// Windows stacks a parent's children in the order they are made, the first on
// top, and the dialog manager tabs through them in that order. So the
// controls are made from the front to the back: the buttons and the panel in
// their tab order, then the progress bar, which the panel covers on the
// sign-in screen, and last the labels and the image, behind everything.
void TForm1::CreateControls() {
    CreateWindowControls();
    CreatePanelControls();
    AnchorRight(lblSize);
    AnchorRight(ProgressBar1);
}

void TForm1::CreateWindowControls() {
    HWND form = Handle();
    ButBajarZip = PlaceButton(form, IdButBajarZip, texts::Continue, Bounds(168, 160, 169, 33),
                              fonts_.Arial15Bold.get());
    PanelControl = Place(form, PanelClassName, IdPanelControl, {}, WS_CLIPCHILDREN,
                         Bounds(-462, 106, 511, 321), fonts_.Arial13.get(), WS_EX_CONTROLPARENT);
    BitBtn1 =
        PlaceButton(form, IdBitBtn1, texts::Close, Bounds(384, 528, 113, 33), fonts_.Arial15.get());
    ShowWindow(BitBtn1, SW_SHOW);
    ButComprar = PlaceButton(form, IdButComprar, texts::Continue, Bounds(176, 176, 169, 33),
                             fonts_.Arial15.get());

    ProgressBar1 = Place(form, PROGRESS_CLASSW, IdProgressBar1, {}, PBS_SMOOTH | WS_BORDER,
                         Bounds(112, 256, 313, 20), nullptr);
    SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, 100);
    skin_.StyleProgressBar(ProgressBar1);

    LabelNota2 = PlaceLabel(form, IdLabelNota2, {}, SS_CENTER, Bounds(24, 288, 505, 113),
                            fonts_.Arial15.get());
    Labelfin2 = PlaceLabel(form, IdLabelfin2, texts::IconCaption, SS_CENTER,
                           Bounds(248, 440, 50, 14), fonts_.Arial11Bold.get());
    FitToCaption(Labelfin2, fonts_.Arial11Bold.get(), true);
    ImageFin = Place(form, L"STATIC", IdImageFin, {}, SS_ICON, Bounds(256, 408, 32, 32), nullptr);
    SendMessageW(ImageFin, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
    lblSize = PlaceLabel(form, IdLblSize, texts::SizeUnknown, SS_CENTER, Bounds(96, 226, 320, 25),
                         fonts_.Arial13.get());
    ShowWindow(lblSize, SW_SHOW);
    LabelNota = PlaceLabel(form, IdLabelNota, texts::LabelNotaStored, SS_CENTER,
                           Bounds(16, 40, 505, 113), fonts_.Arial13.get());
    ShowWindow(LabelNota, SW_SHOW);
}

// Inside the panel, as on the window: the edits and the button in their tab
// order, each edit's label just above it, the two notes behind.
void TForm1::CreatePanelControls() {
    HWND panel = PanelControl;
    HFONT font = fonts_.Arial13.get();
    const RECT idBounds = Bounds(40, 120, 121, 24);
    const RECT conBounds = Bounds(40, 162, 121, 24);
    // An edit's own label lies 3 pixels above it, left edges aligned.
    IdLabel = PlaceLabel(panel, IdIdLabel, texts::IdentifierLabel, SS_LEFTNOWORDWRAP,
                         Bounds(40, idBounds.top - 3 - 16, 69, 16), font);
    id = PlaceEdit(panel, IdId, idBounds);
    ConLabel = PlaceLabel(panel, IdConLabel, texts::PasswordLabel, SS_LEFTNOWORDWRAP,
                          Bounds(40, conBounds.top - 3 - 16, 66, 16), font);
    con = PlaceEdit(panel, IdCon, conBounds, ES_PASSWORD);
    EditPersona = PlaceEdit(panel, IdEditPersona, Bounds(40, 224, 257, 24));
    BotControl = PlaceButton(panel, IdBotControl, texts::Download, Bounds(352, 257, 121, 25), font);
    Label1 = PlaceLabel(panel, IdLabel1, texts::SignInNote, SS_LEFTNOWORDWRAP,
                        Bounds(40, 72, 289, 16), font);
    Label6 = PlaceLabel(panel, IdLabel6, texts::PersonNote, SS_LEFTNOWORDWRAP,
                        Bounds(40, 203, 395, 16), font);
    for (HWND control : {IdLabel, id, ConLabel, con, EditPersona, BotControl, Label1, Label6}) {
        ShowWindow(control, SW_SHOW);
    }
    for (HWND label : {IdLabel, ConLabel, Label1, Label6}) {
        FitToCaption(label, font, false);
    }
}

// Made hidden; the layout shows what its stored state shows.
HWND TForm1::Place(HWND parent, const wchar_t* className, TControlId controlId,
                   std::string_view caption, DWORD style, RECT bounds, HFONT font,
                   DWORD extendedStyle) {
    HWND control = CheckedHandle(
        CreateWindowExW(extendedStyle, className, platform::WideFromAnsi(WithCrLf(caption)).c_str(),
                        WS_CHILD | WS_CLIPSIBLINGS | style, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance_,
                        nullptr),
        "CreateWindowExW");
    if (font) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return control;
}

HWND TForm1::PlaceLabel(HWND parent, TControlId controlId, std::string_view caption,
                        DWORD alignment, RECT bounds, HFONT font) {
    // Labels show their caption as it is: no "&" mnemonics.
    return Place(parent, L"STATIC", controlId, caption, alignment | SS_NOPREFIX, bounds, font);
}

// The skin draws the buttons; the window gives each its font and colour.
HWND TForm1::PlaceButton(HWND parent, TControlId controlId, std::string_view caption, RECT bounds,
                         HFONT font) {
    HWND button =
        Place(parent, L"BUTTON", controlId, caption, BS_OWNERDRAW | WS_TABSTOP, bounds, font);
    CheckWin32(SetWindowSubclass(button, ButtonProcedure, 0, reinterpret_cast<DWORD_PTR>(this)),
               "SetWindowSubclass");
    return button;
}

// The edits have no length limit; the skin draws their border.
HWND TForm1::PlaceEdit(HWND parent, TControlId controlId, RECT bounds, DWORD style) {
    HWND edit =
        Place(parent, L"EDIT", controlId, {}, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER | style,
              bounds, fonts_.Arial13.get());
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    CheckWin32(SetWindowSubclass(edit, EditProcedure, 0, reinterpret_cast<DWORD_PTR>(this)),
               "SetWindowSubclass");
    return edit;
}

void TForm1::AnchorRight(HWND control) {
    RECT client;
    GetClientRect(Handle(), &client);
    RECT bounds;
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    rightAnchored_.push_back({control, client.right - bounds.right});
}
