#pragma once
// The main frame of the program and the application's main form. Its create
// step builds the services that need no visible window; 100 ms after it is
// first shown, the deferred start-up checks the crash flags, opens the
// command line's file and the first documents. The frame owns the menus,
// the document tab bar and the status bar; its commands reach the active
// document by one rule (uCommandRouting.h). Closing asks about unsaved
// documents, saves the layout and the documents to reopen, sweeps this
// copy's temporary files and announces that the frame has closed.
#include "uCommandRouting.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

class IFindReplaceHost;
class TFindReplace;
class TMDI;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSessionManager;
class QTabBar;
class QWidget;

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The open-file entry of the command line hand-over and of DDE execute
    // requests.
    void OpenFile(const QString &fileName);
    // A DDE execute request: opens the file named by its last line; an empty
    // request opens nothing.
    void VTORDDEExecuteMacro(const QStringList &lines);

    // Index of an existing file's icon in the frame's system image lists
    // (ilstSystemSmall and ilstSystemLarge share indexes); -1 when the file
    // is missing.
    int GetFileIconIndex(const QString &fileName, bool small);

    // Writes a progress line on the splash window while it exists.
    void ShowSplashStatus(const QString &text);

    bool IsStarted() const { return Started; }
    bool IsClosing() const { return Closing; }

    // The enable pass over the command buttons and the navigation bar.
    void UpdateCommandStates();
    // Line + 1 and Column + 1 in the status cell, or nothing without a document.
    void ShowCaretPosition(int Line, int Column);

    // The document tab bar: tab i shows document i of the document list.
    int TabCount() const;
    void AppendTab(const QString &Caption);
    void DeleteTab(int Index);
    void SetTabCaption(int Index, const QString &Caption);
    int TabIndex() const;
    // Selects a tab as a click would (the selected document is shown).
    void SetTabIndex(int Index);
    void SelectDocumentTab(int Index);
    void ShowSelectedDocument();
    void RepaintDocumentTabs();

    void LoadRecentFiles();
    void SaveRecentFiles();

    // Close request and end of session. False when the frame stays (a save
    // question was cancelled).
    bool WMEndSession();

    // Builds the Window menu's document items (also run when it opens).
    void mnuWindowClick();
    // Enables the items of a top-level menu as it opens.
    void mnuFileClick();
    void mnuEditClick();
    void mnuDocumentMenuClick(TCommandMenu Menu);
    // The "Select Template" button's drop-down: new documents of each kind
    // and one item per template file.
    void buttNewTemplateMouseUp(QWidget *Button);

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuInsert = nullptr;
    QMenu *mnuFormat = nullptr;
    QMenu *mnuFormatConvert = nullptr;
    QMenu *mnuFormatFileFormat = nullptr;
    QMenu *mnuTable = nullptr;
    QMenu *mnuForm = nullptr;
    QMenu *mnuFrame = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHelp = nullptr;
    std::array<QAction *, 10> mnuFileMRU{};
    QAction *mnuWindowSep = nullptr;

    QMdiArea *mdiClient = nullptr;
    QWidget *pnlTabs = nullptr;
    QTabBar *tabPages = nullptr;
    QProgressBar *prgPrinter = nullptr;
    QLabel *pnlStatus = nullptr;
    QLabel *pnlXY = nullptr;

    QList<QIcon> ilstSystemSmall;
    QList<QIcon> ilstSystemLarge;
    QTimer timConfig;

    // The menu action of a routed command, by its name.
    QAction *CommandAction(const QString &Name) const;
    QAction *FindMenuAction(const QString &Name) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

    void FormCreate();
    void FormShow();
    void timConfigTimer();
    void FormResize();
    void finishDeferredStartup();
    void FormClose();
    void ShutDown();
    void SaveLayout();
    void SaveWindowPlacement();
    void RestoreWindowPlacement();
    void WriteVersionInfo();
    void InitProgramFolder();
    void InstallInstanceHandlers();
    void InstallFrameKeys();
    void HandleDropFiles(const QStringList &Files);
    void SweepTemporaryFiles();
    void SessionEnding(QSessionManager &Manager);

    // False until the deferred start-up has finished and again from the
    // start of the close step; the frame refuses to close meanwhile.
    bool Started = false;
    bool Created = false;
    bool Closing = false;
    bool SkipWebSiteReopen = false;
    int TabUnderMouse = -1;

private:
    void buildMenus();
    void buildTabBar();
    void buildStatusBar();
    void routeCommand(const TRoutedCommand &Command);
    void setMenuEnabled(QMenu *Menu, bool Enabled);
    void mnuFileMRUClick(int Tag);
    void tabPagesClick();
    void tabPagesMouseUp(const QPoint &Position);
    QString tabDisplayName(int Index) const;
    QString templateFolder(bool Create) const;
    void ShowWindowList();
    void ShowAbout();

    bool m_shownOnce = false;
    bool m_shutDownRun = false;
    bool m_inEndSession = false;
    bool m_inCloseEvent = false;
    // Set when the frame installed the real documents (no stand-ins).
    bool m_installedDocuments = false;
    QPointer<QWidget> m_dropTarget;
    QList<QPair<const TRoutedCommand *, QAction *>> m_commandActions;
    // The temporary files there were when this copy started; the sweep at
    // exit leaves them (and anything older than this copy) alone.
    QSet<QString> m_foreignTempFiles;
    QDateTime m_startTime;
    std::unique_ptr<IFindReplaceHost> m_findReplaceHost;
    // The frame creates and owns the document manager and find and replace.
    std::unique_ptr<TMDI> m_mdi;
    std::unique_ptr<TFindReplace> m_findReplace;
};

inline const QString FatalStartupMessage =
    QStringLiteral("There was a serious Application Error on startup.\r\nVantor cannot be run at this time.");

// The main frame; null until start-up creates it and after it is destroyed.
extern TfrmMain *frmMain;

// The spelling engine's session, taken when the frame is created; negative
// when the engine is not available.
extern int SpellSessionId;
