#pragma once

// TForm1, the program's only window, and its four screens (welcome, sign-in,
// working, finished).
//
// Public surface for the rest of the program:
// - The controls, as public members named as in the window's layout; each
//   also carries its name as objectName, so tests find it with findChild:
//   LabelNota, lblSize, ImageFin, Labelfin2, LabelNota2, ProgressBar1,
//   ButBajarZip, PanelControl, BitBtn1, ButComprar and, on the panel,
//   Label1, id (label "id.EditLabel"), con (label "con.EditLabel"), Label6,
//   EditPersona, BotControl.
// - State: the installation state of this run (folders, fixed names, customer).
// - The handlers FormCreate (run by the constructor), ButComprarClick,
//   BotControlClick (also Enter in an edit of the panel) and BitBtn1Click;
//   ShowFinishedScreen() sets the finished screen at the end of the run.
// - Every click reaches its handler through RunHandler, which turns an
//   escaping exception into the error box and then emits HandlerRan(name).
//   Bind a new button with BindClick(button, "Name", &TForm1::Name).

#include "app/ArchivePromptDialogs.h"
#include "app/InstallState.h"
#include "app/TransferProgress.h"
#include "archive/ZipArchiver.h"
#include "platform/Folders.h"
#include "service/HttpClient.h"
#include "service/ServiceUrls.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Where start-up looks for the Documents folder and, when there is none, the
// home folder. Tests put their own folders here.
struct TStartFolders {
    std::function<std::string()> Documents = GetDocumentsFolder;
    std::function<std::string()> Home = GetHomeFolder;
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(TStartFolders folders = {}, TServiceUrls urls = {});

    void FormCreate();
    void ButComprarClick();
    void BotControlClick();
    void ButBajarZipClick();
    // The package download, the first half of ButBajarZipClick; false when
    // the installation run is not to follow.
    bool DownloadPackage();
    void FetchInvoice();
    void HTTPWorkBegin(TWorkMode mode, std::int64_t expectedLength);
    void HTTPWork(TWorkMode mode, std::int64_t count);
    void HTTPWorkEnd(TWorkMode mode);
    void ArchiverOverallProgress(TZFBaseArchiver& Sender, double Progress,
                                 TZFProcessOperation Operation, TZFProgressPhase ProgressPhase,
                                 bool& Cancel);
    void BitBtn1Click();
    void ShowFinishedScreen();

    // Runs one handler guarded by the error box, then reports it ran.
    void RunHandler(const char* name, const std::function<void()>& handler);
    void BindClick(QAbstractButton* button, const char* name, void (TForm1::*handler)());

    TInstallState State;
    const TServiceUrls Urls;
    // The one HTTP client; while a request waits it processes the window's
    // events, and closing the window aborts the request.
    THttpClient HTTP;
    // The archive component, with the window's stored settings.
    TZipArchiver Archiver;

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

signals:
    void HandlerRan(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The installation's part of the window: InstallationEvents.cpp,
    // PackageDownload.cpp, TransferHandlers.cpp, InstallationRun.cpp and
    // InvoiceFetch.cpp.
    void BindInstallationEvents();
    void RunInstallation();
    bool ExtractPackage(const std::string& package);
    void ApplyProgress(const TProgressChange& change);
    void Terminate();
    // Closing the window aborts the HTTP client for good (closeEvent).
    bool Closing() const { return HTTP.Aborted(); }

    TTransferProgress transfer_;
    TArchivePromptDialogs archivePrompts_{this};

private:
    // A control whose right edge keeps its distance from the window's.
    struct TRightAnchor {
        QWidget* Control;
        int RightMargin;
    };

    void CreateControls();
    void CreateWindowControls();
    void CreatePanelControls();
    void SetTabOrder();
    void ConnectHandlers();
    void AnchorRight(QWidget* control);
    void ShowWelcomeScreen();
    void CentreOnScreen();

    TStartFolders folders_;
    std::vector<TRightAnchor> rightAnchored_;
    bool shownBefore_ = false;
};
