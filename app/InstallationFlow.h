#pragma once

// The installation as the window's handlers run it, without any GUI: the
// sign-in, the package download with its progress display, the installation
// run (check, extract, delete, marker, invoice, shortcut) and the screens'
// changes, all spoken to the window through IInstallationView.
//
// A window owns one flow, implements the view, and forwards each of its
// handlers in one line:
//
//   TInstallationFlow Flow{*this};
//   void TForm1::BotControlClick() { Flow.BotControlClick(); }
//
// Every handler a click starts goes through RunHandler, which shows an
// escaping exception in the error box and then tells the view it ran.

#include "app/InstallState.h"
#include "app/InstallationView.h"
#include "app/TransferProgress.h"
#include "app/WindowThreadPrompts.h"
#include "app/WindowWorker.h"
#include "archive/ZipArchiver.h"
#include "platform/Folders.h"
#include "service/HttpClient.h"
#include "service/ServiceUrls.h"

#include <functional>
#include <string>

// Where the flow looks for the user's folders. Tests put their own here.
struct TStartFolders {
    std::function<std::u16string()> Documents = GetDocumentsFolder;
    std::function<std::u16string()> Desktop = [] { return GetSpecialFolder(CSIDL_DESKTOP, false); };
    // The fallback of both when the shell gives none.
    std::function<std::u16string()> Home = GetHomeFolder;
};

class TInstallationFlow {
public:
    explicit TInstallationFlow(IInstallationView& view, TStartFolders folders = {},
                               TServiceUrls urls = {});
    TInstallationFlow(const TInstallationFlow&) = delete;
    TInstallationFlow& operator=(const TInstallationFlow&) = delete;

    // The window's handlers.
    void FormCreate();
    void ButComprarClick();
    void BotControlClick();
    void ButBajarZipClick();
    void BitBtn1Click();
    void HTTPWorkBegin(TWorkMode mode, std::int64_t expectedLength);
    void HTTPWork(TWorkMode mode, std::int64_t count);
    void HTTPWorkEnd(TWorkMode mode);
    void ArchiverOverallProgress(TZFBaseArchiver& Sender, double Progress,
                                 TZFProcessOperation Operation, TZFProgressPhase ProgressPhase,
                                 bool& Cancel);

    // The steps of ButBajarZipClick. DownloadPackage is false when the
    // installation run is not to follow.
    bool DownloadPackage();
    void RunInstallation();
    void FetchInvoice();
    void ShowFinishedScreen();

    // The window is closing: a waiting request ends at once, a running
    // extraction stops at its next progress event, and nothing further of
    // the run takes place.
    void WindowClosing() noexcept { HTTP.Abort(); }

    // Runs one handler guarded by the error box, then reports it ran.
    void RunHandler(const char* name, const std::function<void()>& handler);

    // The folder that receives the desktop shortcut: the Desktop folder, or
    // the home folder when the shell gives none; empty when neither is known.
    std::u16string DesktopFolder() const;

    TInstallState State;
    const TServiceUrls Urls;
    // The one HTTP client; every request runs on the worker.
    THttpClient HTTP;
    // The archive component, with the window's stored settings.
    TZipArchiver Archiver;

private:
    void BindEvents();
    void ShowWelcomeScreen();
    bool ExtractPackage(const std::u16string& package);
    bool WriteMarker();
    void MakeShortcut();
    void ApplyProgress(const TProgressChange& change);
    void RemovePackage(const std::u16string& package);
    // Read by the worker too.
    bool Closing() const { return HTTP.Aborted(); }

    IInstallationView& view_;
    TStartFolders folders_;
    // Every request, the extraction and the package's deletion run here, off
    // the window's thread; the events and questions come back through it.
    TWindowWorker worker_{view_};
    TWindowThreadPrompts prompts_{view_, worker_, [this] { return Closing(); }};
    TTransferProgress transfer_;
    // Set when the disk-full event cancelled the extraction (on the window's
    // thread, as every event handler of the flow).
    bool diskFull_ = false;
};
