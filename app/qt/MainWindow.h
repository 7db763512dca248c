#pragma once

// TForm1, the program's only window, and its four screens (welcome, sign-in,
// working, finished): the layout, the widgets and one-line handlers. What the
// handlers do beyond the window is the flow's handlers' (app/FormHandlers.h),
// which the program attaches through Handlers (app/WindowProgram.h); the
// window is their view.
//
// Public surface for the rest of the program:
// - The controls, as public members named as in the window's layout; each
//   also carries its name as objectName, so tests find it with findChild:
//   LabelNota, lblSize, ImageFin, Labelfin2, LabelNota2, ProgressBar1,
//   ButBajarZip, PanelControl, BitBtn1, ButComprar and, on the panel,
//   Label1, id (label "id.EditLabel"), con (label "con.EditLabel"), Label6,
//   EditPersona, BotControl. Their places, sizes, fonts and captions are the
//   layout table's (app/WindowLayout.h), scaled by the screen's logical DPI
//   where Qt does not scale them itself.
// - FormCreate (the window's part, then Handlers.FormCreate), and the clicks
//   ButComprarClick, BotControlClick (also Enter in an edit of the panel) and
//   BitBtn1Click, each calling its handler in Handlers.
// - The keyboard: as each screen comes its main control takes the focus
//   (ScreenFocus); Return and Enter click the focused button, or "Bajar
//   Ficheros" in an edit of the panel; Escape is "Cerrar".
// - Outside the window: the launcher entry follows the bar and turns urgent
//   when a box, a question or the finished screen comes after a run while
//   the window is not active (Launcher).
// - Every click reaches its handler through RunHandler, which turns an
//   escaping exception into the error box and then emits HandlerRan(name).
//   Bind a new button with BindClick(button, "Name", &TForm1::Name).
// - Closing the window (by any means) calls Handlers.WindowClosing first.

#include "app/InstallationView.h"
#include "app/WindowHandlers.h"
#include "app/WindowLayout.h"
#include "app/qt/ArchivePromptDialogs.h"
#include "app/qt/LauncherProgress.h"
#include "app/qt/Skin.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TForm1 : public QWidget, public IInstallationView {
    Q_OBJECT

public:
    // Creates the window from its stored layout, hidden; FormCreate follows
    // once the handlers are attached.
    TForm1();

    void FormCreate();
    void ButComprarClick();
    void BotControlClick();
    void BitBtn1Click();

    void BindClick(QAbstractButton* button, const char* name, void (TForm1::*handler)());

    // The window as its handlers' view (MainWindowView.cpp).
    void SetCaption(TControl control, TAnsiStringView text) override;
    TAnsiString EditText(TControl edit) const override;
    void SetVisible(TControl control, bool visible) override;
    void SetBold(TControl control) override;
    void SetBarRange(int minimum, int maximum) override;
    void SetBarPosition(int position) override;
    void ShowMessage(TAnsiStringView text) override;
    void ShowErrorBox(std::string_view utf8) override;
    void SetHourglass(bool on) override;
    void ProcessMessages() override;
    void WaitForEvents() override;
    void WaitForEventsAtMost(std::chrono::milliseconds atMost) override;
    void WakeUp() override;
    void CloseWindow() override;
    void Terminate() override;
    void OnHandlerRan(std::string_view name) override;
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

    QLabel* LabelNota = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* ImageFin = nullptr;
    QLabel* Labelfin2 = nullptr;
    QLabel* LabelNota2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ButBajarZip = nullptr;
    QFrame* PanelControl = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* ButComprar = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* id = nullptr;
    QLineEdit* con = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* EditPersona = nullptr;
    QPushButton* BotControl = nullptr;

    TArchivePromptDialogs ArchivePrompts{this};
    // The launcher entry that follows the bar.
    TLauncherProgress Launcher{*this};
    TWindowHandlers Handlers;

signals:
    void HandlerRan(const QString& name);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // MainWindowLayout.cpp: the widgets made from the window's layout table
    // (app/WindowLayout.h) and placed at the scale of the window's screen.
    QWidget* ControlOf(TControl control) const;
    void CreateControls();
    QWidget* CreateControl(const TControlLayout& row);
    void BindMembers();
    void StackInReadingOrder();
    void ApplyColours(TColourScheme scheme);
    void SetTabOrder();
    // Places every control and sets every font for the given scale.
    void ApplyLayout(TScale scale);
    void PlaceStretched();
    void ShowUncovered();
    void PlaceIcon();
    // The layout's scale on the window's screen, beyond what Qt scales itself.
    TScale ScreenScale() const;
    void ConnectHandlers();
    void CentreOnScreen();
    void FocusScreensControl();

    std::array<QWidget*, ControlCount> controls_{};
    // Where each control lies at 96 DPI (the panel moves at start-up).
    std::array<TBounds, ControlCount> bounds_{};
    // The controls whose font SetBold made bold.
    std::array<bool, ControlCount> bold_{};
    // The controls the flow has shown (those the panel covers are hidden).
    std::array<bool, ControlCount> shown_{};
    TScale scale_;
    TColourScheme scheme_ = TColourScheme::Skin;
    // The control that took the focus as the screen came.
    QWidget* screenFocus_ = nullptr;
    bool shownBefore_ = false;
};
