/*
 * Builds and runs the main frame. FormCreate makes the menus, the document tab bar under a
 * multi-document area, and the status bar. The rest of start-up runs from a one-shot timer after
 * the first show, and closing goes through WMEndSession, FormClose and ShutDown. Document work is
 * forwarded to the frame-documents interface, table-driven menu commands are routed through
 * RouteCommand, and each menu enables its items as it opens. The Created, Started and Closing
 * flags keep these phases in order, and almost every step runs inside guarded.
 */
#include "fMain.h"

#include "fAbout.h"
#include "fSplash.h"
#include "fWindowList.h"
#include "uApplication.h"
#include "uDefinitions.h"
#include "uFolders.h"
#include "uFrameAnnounce.h"
#include "uFrameServices.h"
#include "uFrameDocuments.h"
#include "uFailures.h"
#include "uMenuKeys.h"
#include "uFindReplace.h"
#include "uInstance.h"
#include "uMDI.h"
#include "uOneInstance.h"
#include "uOptions.h"
#include "uRecentFiles.h"
#include "uSpellEngine.h"
#include "uStartupState.h"
#include "uSyntaxManagers.h"
#include "uTestLog.h"
#include "uTextHelpers.h"
#include "uVantorReg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSessionManager>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <limits>
#include <memory>

// The frame of the run. The destructor clears it only while it still points at that frame, and the
// instance channel's probe answer reads it.
TfrmMain *frmMain = nullptr;
// Set from the spell engine during FormCreate; stays -1 if that guarded call fails.
int SpellSessionId = -1;

namespace {

// Runs a handler so that no exception leaves a Qt slot or event handler;
// a failure is reported under Name (stderr and the status line).
template <typename F>
void guarded(const QString &Name, F &&step)
{
    ReportFailures(Name, std::forward<F>(step));
}
// The same wrapper for plain C string names, which most call sites pass.
template <typename F>
void guarded(const char *Name, F &&step)
{
    ReportFailures(QLatin1String(Name), std::forward<F>(step));
}

// The hourglass while a step runs, restored on every way out.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The registry key for the frame's placement, read by RestoreWindowPlacement and written by
// SaveWindowPlacement.
const QString ConfigMainKey = QStringLiteral("Config\\Main");

// Returns false when there is no clipboard or no mime data, so the enabling rules treat either
// case as nothing to paste.
bool clipboardHasText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

// Items whose work comes later stay disabled whatever their rule says; the
// property is set where the item is made.
const char *const NotBuiltYetProperty = "NotBuiltYet";

// Records the flag that enableItem checks, so no later enabling pass can turn the item back on.
// The hint becomes the status tip that the menu filter shows while the mouse is over the disabled
// item.
void markNotBuiltYet(QAction *Action, const QString &Hint)
{
    Action->setProperty(NotBuiltYetProperty, true);
    Action->setStatusTip(Hint);
    Action->setEnabled(false);
}

void enableItem(QAction *Action, bool Enabled)
{
    // An action without the property reads as false, so only items marked by markNotBuiltYet are
    // held disabled. For example, enableItem(a, true) still leaves a marked item off.
    Action->setEnabled(Enabled && !Action->property(NotBuiltYetProperty).toBool());
}

// Takes the extension, with its dot, from the file-name part only, so a dot in a folder name is
// ignored. "/a.b/readme" gives an empty string, "/x/page.HTM" gives ".HTM", and a name with no dot
// gives an empty string.
QString fileExtension(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// Find and replace work on whatever document window is active when they
// run; the frame's one host forwards to it.
class TFrameFindReplaceHost : public IFindReplaceHost
{
public:
    // Holds the frame through a QPointer, so ClearStatus does nothing once the frame has been
    // destroyed.
    explicit TFrameFindReplaceHost(TfrmMain *Frame) : m_frame(Frame) {}

    // Every call looks the target up again, so find and replace follow whichever document is
    // currently active. With no target, the selection getters return 0 or an empty string and the
    // edits do nothing.
    bool HasDocument() const override { return FrameDocuments().GetCount() > 0 && target(); }
    int GetSelStart() const override { return target() ? target()->GetSelStart() : 0; }
    int GetSelEnd() const override { return target() ? target()->GetSelEnd() : 0; }
    QString GetSelText() const override { return target() ? target()->GetSelText() : QString(); }
    void SelectRange(int start, int length) override
    {
        if (target())
            target()->SelectRange(start, length);
    }
    void SetSelText(const QString &text) override
    {
        if (target())
            target()->SetSelText(text);
    }
    void Inform(const QString &text) override { FramePrompts().ShowMessage(text); }
    bool Confirm(const QString &text) override { return FramePrompts().AskYesNo(text); }
    void ClearStatus() override
    {
        if (m_frame && m_frame->pnlStatus)
            m_frame->pnlStatus->clear();
    }
    void BeginUndoGroup(const QString &description) override
    {
        if (target())
            target()->BeginUndoGroup(description);
    }
    void EndUndoGroup() override
    {
        if (target())
            target()->EndUndoGroup();
    }

private:
    static IFindReplaceHost *target() { return FrameDocuments().GetFindReplaceTarget(); }
    QPointer<TfrmMain> m_frame;
};

} // namespace

// The configuration timer fires once, 100 ms after FormShow starts it. This moves the deferred
// start-up out of the show event itself.
TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    // The frame is freed when it has closed, which ends the program.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 700);
    timConfig.setSingleShot(true);
    timConfig.setInterval(100);
    connect(&timConfig, &QTimer::timeout, this, [this] { guarded("timConfigTimer", [this] { timConfigTimer(); }); });
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Cleared first, so failures reported while members are torn down no longer reach this frame's
    // status label.
    SetFailureSink(nullptr);
    // Find and replace and the documents go before the windows that show them.
    m_findReplace.reset();
    m_mdi.reset();
    // Only documents this frame installed are uninstalled; documents installed elsewhere, such as
    // by tests, are left in place.
    if (m_installedDocuments)
        UninstallFrameDocuments();
    // Removes the probe answer that InstallInstanceHandlers set on the channel.
    if (TInstanceChannel *channel = InstanceChannel())
        channel->probeAnswer = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

// ---------------------------------------------------------------------------
// Create step

void TfrmMain::FormCreate()
{
    // The wait cursor pushed here is popped at the end of FormCreate or on the catalogue failure
    // path. Each step is guarded on its own, so one failing step does not stop the later ones.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral(" ") + Application.Title);
    Started = false;
    guarded("FormCreate", [] { SpellSessionId = SSCE_GetSid(); });
    // Start time used by SweepTemporaryFiles to tell this run's files from older ones.
    m_startTime = QDateTime::currentDateTime();

    guarded("FormCreate", [this] { InitProgramFolder(); });
    // Failures reported anywhere show on the status line too.
    SetFailureSink([frame = QPointer<TfrmMain>(this)](const QString &, const QString &What) {
        if (frame && frame->pnlStatus)
            frame->pnlStatus->setText(What);
    });
    guarded("FormCreate", [this] { buildMenus(); });
    guarded("FormCreate", [this] { buildTabBar(); });
    guarded("FormCreate", [this] { buildStatusBar(); });
    guarded("FormCreate", [this] { WriteVersionInfo(); });

    // The element catalogue: the one start-up step whose failure ends the program.
    bool catalogueLoaded = false;
    // Not guarded: any exception must leave catalogueLoaded false, so the failure path below runs
    // instead of start-up carrying on.
    try {
        ShowSplashStatus(QStringLiteral("Loading Element Syntax Manager..."));
        catalogueLoaded = LoadElementSyntaxManager();
    } catch (...) {
        ReportFailure(QStringLiteral("FormCreate"), CurrentExceptionText());
    }
    // Marks the frame created, hides it and asks the application to terminate before showing the
    // fatal message. Because Terminated is then set, main skips the event loop and only deletes
    // the frame.
    if (!catalogueLoaded) {
        QApplication::restoreOverrideCursor();
        Created = true;
        hide();
        Application.Terminate();
        FramePrompts().FatalStartupError(FatalStartupMessage);
        return;
    }
    // The temporary files of other copies and earlier runs are not ours.
    guarded("FormCreate", [this] {
        const QDir temp(VantorFolders::tempFolder());
        // Only the names are kept; SweepTemporaryFiles compares against them to leave these files
        // alone.
        for (const QString &name : temp.entryList({QStringLiteral("~vt*.tmp")}, QDir::Files))
            m_foreignTempFiles.insert(name);
    });

    // The paths are built by plain concatenation, so ProgramFolder has to end with a separator.
    // mkpath also creates any missing parent folders and succeeds when the folder already exists.
    guarded("FormCreate", [this] {
        ShowSplashStatus(QStringLiteral("Checking Directory Structure..."));
        const QString colours = ProgramFolder + QStringLiteral("SyntaxColoring/");
        HTMLSyntaxFile = colours + QStringLiteral("htmlsyntax.col");
        ASPSyntaxFile = colours + QStringLiteral("aspsyntax.col");
        CSSSyntaxFile = colours + QStringLiteral("csssyntax.col");
        JSSyntaxFile = colours + QStringLiteral("jssyntax.col");
        VBSyntaxFile = colours + QStringLiteral("vbsyntax.col");
        AppearanceFile = colours + QStringLiteral("appearance.col");
        TagColoursFile = colours + QStringLiteral("tags.col");
        AppearanceTempFile = colours + QStringLiteral("appearance.tmp");
        QDir().mkpath(ProgramFolder + QStringLiteral("SyntaxColoring"));
        QDir().mkpath(ProgramFolder + QStringLiteral("Partner Applications"));
    });
    // The document manager, for the run.
    m_mdi = CreateMDI();
    // The real documents, unless others stand in for them (tests).
    if (!FrameDocumentsSet())
        guarded("FormCreate", [this] {
            InstallFrameDocuments(this);
            m_installedDocuments = true;
        });
    guarded("FormCreate", [this] { InstallInstanceHandlers(); });
    guarded("FormCreate", [] {
        TVantorReg *reg = EnsureVantorReg();
        // The help folder is written only when the Options\Directories key opens with create
        // allowed; the key is closed either way.
        if (OpenProductKey(reg, QStringLiteral("Options\\Directories"), true))
            reg->WriteString(QStringLiteral("HelpDir"), ProgramFolder);
        reg->CloseKey();
    });
    // Find and replace, created once for the run.
    guarded("FormCreate", [this] {
        // The host is handed over as a raw pointer, so it must outlive the find-and-replace
        // object. The destructor resets that object before the members are destroyed.
        m_findReplaceHost = std::make_unique<TFrameFindReplaceHost>(this);
        m_findReplace = CreateFindReplace(m_findReplaceHost.get(), this);
    });
    // The paste commands follow the clipboard.
    guarded("FormCreate", [this] {
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                [this] { guarded("FormCreate", [this] { UpdateCommandStates(); }); });
    });
    ShowSplashStatus(QStringLiteral("Assigning HelpFile..."));
    // The preview file's name does not match the ~vt*.tmp pattern, so the shutdown sweep never
    // removes it.
    guarded("FormCreate", [] { PreviewTempFile = VantorFolders::tempFolder() + QStringLiteral("~vtprev.htm"); });
    guarded("FormCreate", [this] {
        ShowSplashStatus(QStringLiteral("Restoring Window Position..."));
        RestoreWindowPlacement();
    });
    guarded("FormCreate", [this] { LoadRecentFiles(); });
    guarded("FormCreate", [this] {
        // The session manager's commit request is routed to SessionEnding, which can ask the save
        // questions and cancel the logout.
        connect(qApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &manager) { guarded("FormCreate", [&] { SessionEnding(manager); }); });
    });
    guarded("FormCreate", [this] { InstallFrameKeys(); });
    // -1 means no tab has been right-clicked yet; tabPagesMouseUp sets it before building the tab
    // popup.
    TabUnderMouse = -1;

    QApplication::restoreOverrideCursor();
    // Created gates FormResize, so geometry changes made during construction, including the
    // restored placement, are not saved back.
    Created = true;
}

// The keys the frame handles before the editor: F9 previews the active
// document in the last used external browser (a preview frame previews
// itself), F11 puts the focus into the document.
void TfrmMain::InstallFrameKeys()
{
    auto *preview = new QShortcut(QKeySequence(Qt::Key_F9), this);
    preview->setObjectName(QStringLiteral("keyPreview"));
    connect(preview, &QShortcut::activated, this, [this] {
        guarded("keyPreview", [this] {
            IFrameDocuments &documents = FrameDocuments();
            // Does nothing in a frame that inherits the named preview class, with no documents, or
            // with no active window.
            if (inherits("TfrmMainPavix") || documents.GetCount() == 0 || !documents.GetActiveWindow())
                return;
            // Pending events, such as repaints, are handled before the preview starts and again
            // after it returns.
            QCoreApplication::processEvents();
            documents.GetActiveWindow()->PreviewInLastBrowser();
            QCoreApplication::processEvents();
        });
    });
    auto *focus = new QShortcut(QKeySequence(Qt::Key_F11), this);
    focus->setObjectName(QStringLiteral("keyFocusDocument"));
    connect(focus, &QShortcut::activated, this, [] {
        guarded("keyFocusDocument", [] {
            if (FrameDocuments().GetCount() > 0)
                FrameDocuments().FocusEditor();
        });
    });
}

void TfrmMain::InitProgramFolder()
{
    ProgramFolder = VantorFolders::programFolder();
}

void TfrmMain::WriteVersionInfo()
{
    // The marker decides later, in PlanFirstDocuments, whether the read-me opens among the first
    // documents.
    guarded("WriteVersionInfo", [] { ShowReadMe = TakeReadMeMarker(); });
    guarded("WriteVersionInfo", [] {
        if (VantorOptions)
            WriteVersionValues(ProgramFolder, VantorOptions->Version(), VantorOptions->Revision());
    });
}

// The requests other copies and programs send through the instance channel:
// the probe (answered 1 while the frame exists), close the frame, and the
// DDE execute request.
void TfrmMain::InstallInstanceHandlers()
{
    // Without an instance channel, no handlers are installed and the frame receives no requests
    // through it.
    TInstanceChannel *channel = InstanceChannel();
    if (!channel)
        return;
    // Reads frmMain at call time, so the answer becomes 0 once the destructor has cleared that
    // pointer.
    channel->probeAnswer = [] { return frmMain ? 1 : 0; };
    connect(channel, &TInstanceChannel::closeRequested, this, [this] { guarded("close request", [this] { close(); }); });
    connect(channel, &TInstanceChannel::executeRequested, this,
            [this](const QStringList &lines) { guarded("VTORDDEExecuteMacro", [&] { VTORDDEExecuteMacro(lines); }); });
}

void TfrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));
    const auto addMenu = [bar](const QString &name, const QString &title) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(name);
        return menu;
    };
    mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuEdit = addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    mnuView = addMenu(QStringLiteral("mnuView"), QStringLiteral("&View"));
    mnuInsert = addMenu(QStringLiteral("mnuInsert"), QStringLiteral("&Insert"));
    mnuFormat = addMenu(QStringLiteral("mnuFormat"), QStringLiteral("F&ormat"));
    mnuTable = addMenu(QStringLiteral("mnuTable"), QStringLiteral("&Table"));
    mnuForm = addMenu(QStringLiteral("mnuForm"), QStringLiteral("Fo&rm"));
    mnuFrame = addMenu(QStringLiteral("mnuFrame"), QStringLiteral("Fr&ame"));
    mnuWindow = addMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    mnuHelp = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));

    // Adds an action whose click runs the handler inside guarded, named after the action. It
    // returns the action so callers can mark it, for example as not built yet.
    const auto plain = [this](QMenu *menu, const QString &name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [handler, name] { guarded(name, handler); });
        return action;
    };
    // Looks the name up in the routed-command table; an unknown name adds nothing and returns
    // null. A found command's action is recorded in m_commandActions, which drives enabling in
    // UpdateCommandStates and in the menu-open handlers.
    const auto routed = [this](QMenu *menu, const char *name) {
        const TRoutedCommand *command = FindRoutedCommand(QLatin1String(name));
        if (!command)
            return static_cast<QAction *>(nullptr);
        QAction *action = menu->addAction(QString::fromLatin1(command->Caption));
        action->setObjectName(QLatin1String(command->Name));
        // Captures a pointer into the command table, so the table entries must live as long as the
        // action does.
        connect(action, &QAction::triggered, this, [this, command] { guarded(command->Name, [&] { routeCommand(*command); }); });
        if (IsNotBuiltYet(*command))
            markNotBuiltYet(action, NotBuiltYetHint(*command));
        m_commandActions.append({command, action});
        return action;
    };
    const auto separator = [](QMenu *menu, const QString &name) {
        QAction *action = menu->addSeparator();
        action->setObjectName(name);
        return action;
    };

    // File
    plain(mnuFile, QStringLiteral("mnuFileNew"), QStringLiteral("&New..."), [] { FrameDocuments().NewFromTemplate(); });
    plain(mnuFile, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."), [] { FrameDocuments().OpenFilesDialog(); });
    plain(mnuFile, QStringLiteral("mnuFileOpenRemote"), QStringLiteral("Open &Remote..."),
          [] { FrameDocuments().OpenRemoteFile(); });
    plain(mnuFile, QStringLiteral("mnuFileImportText"), QStringLiteral("Import &Text Document..."),
          [] { FrameDocuments().ImportTextFile(); });
    separator(mnuFile, QStringLiteral("mnuFileSep1"));
    routed(mnuFile, "mnuFileSave");
    routed(mnuFile, "mnuFileSaveAs");
    routed(mnuFile, "mnuFileSaveRemote");
    plain(mnuFile, QStringLiteral("mnuFileSaveAll"), QStringLiteral("Save A&ll"), [] { FrameDocuments().SaveAllDocuments(); });
    separator(mnuFile, QStringLiteral("mnuFileSepDoc"));
    routed(mnuFile, "mnuFileClose");
    plain(mnuFile, QStringLiteral("mnuFileCloseAll"), QStringLiteral("C&lose All"), [this] {
        if (FrameDocuments().GetCount() > 0) {
            FrameDocuments().CloseAllDocuments();
            UpdateCommandStates();
        }
    });
    separator(mnuFile, QStringLiteral("mnuFileSepClose"));
    routed(mnuFile, "mnuFilePrint");
    routed(mnuFile, "mnuFilePrintSetup");
    routed(mnuFile, "mnuFilePublish");
    separator(mnuFile, QStringLiteral("mnuFileSepRecent"));
    // Ten hidden slots with placeholder text. mnuFileClick fills and shows as many as the recent
    // list holds, and the captured i is the list position passed to mnuFileMRUClick.
    for (int i = 0; i < 10; ++i) {
        QAction *item = mnuFile->addAction(QStringLiteral("dummy%1").arg(i + 1));
        item->setObjectName(QStringLiteral("mnuFileMRU%1").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { guarded("mnuFileMRU", [&] { mnuFileMRUClick(i); }); });
        mnuFileMRU[i] = item;
    }
    separator(mnuFile, QStringLiteral("mnuFileSepExit"));
    plain(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { close(); });

    // Edit
    routed(mnuEdit, "mnuEditUndo");
    routed(mnuEdit, "mnuEditRedo");
    separator(mnuEdit, QStringLiteral("mnuEditSep1"));
    routed(mnuEdit, "mnuEditCut");
    routed(mnuEdit, "mnuEditCopy");
    routed(mnuEdit, "mnuEditPaste");
    QMenu *pasteSpecial = mnuEdit->addMenu(QStringLiteral("P&aste Special"));
    pasteSpecial->setObjectName(QStringLiteral("mnuEditPasteSpecial"));
    // The submenu's own action carries the name too, so FindMenuAction can find it when
    // mnuEditClick enables Paste Special.
    pasteSpecial->menuAction()->setObjectName(QStringLiteral("mnuEditPasteSpecial"));
    routed(pasteSpecial, "mnuEditPasteTable");
    routed(pasteSpecial, "mnuEditSmartPaste");
    routed(mnuEdit, "mnuEditClear");
    routed(mnuEdit, "mnuEditSelectAll");
    separator(mnuEdit, QStringLiteral("mnuEditSep2"));
    routed(mnuEdit, "mnuEditFind");
    routed(mnuEdit, "mnuEditReplace");
    separator(mnuEdit, QStringLiteral("mnuEditSep3"));
    routed(mnuEdit, "mnuEditSpell");
    routed(mnuEdit, "mnuEditThesaurus");
    routed(mnuEdit, "mnuEditAccessibility");
    separator(mnuEdit, QStringLiteral("mnuEditSep4"));
    markNotBuiltYet(plain(mnuEdit, QStringLiteral("mnuEditPreferences"), QStringLiteral("Preference&s..."),
                          [] { FrameDocuments().ShowPreferences(); }),
                    QStringLiteral("Preferences is not available yet."));

    // View: the preview pane's items, usable only in a preview frame.
    for (const auto &[name, caption] : {std::pair{"mnuViewPavix", "Show/Hide &PAVIX"},
                                        std::pair{"mnuViewPavixRuler", "PAVIX &Ruler"}}) {
        QAction *action = mnuView->addAction(QString::fromLatin1(caption));
        action->setObjectName(QLatin1String(name));
        markNotBuiltYet(action, QStringLiteral("The PAVIX preview pane is not available yet."));
    }

    // Insert, Format, Table, Form, Frame: in the order of the command table.
    mnuFormatConvert = new QMenu(QStringLiteral("Con&vert"), mnuFormat);
    mnuFormatConvert->setObjectName(QStringLiteral("mnuFormatConvert"));
    mnuFormatFileFormat = new QMenu(QStringLiteral("&File Format"), mnuFormat);
    mnuFormatFileFormat->setObjectName(QStringLiteral("mnuFormatFileFormat"));
    QMenu *headings = new QMenu(QStringLiteral("&Heading"), mnuFormat);
    headings->setObjectName(QStringLiteral("mnuFormatHeading"));
    for (const TRoutedCommand &command : RoutedCommands()) {
        QMenu *menu = nullptr;
        switch (command.Menu) {
        case TCommandMenu::Insert: menu = mnuInsert; break;
        case TCommandMenu::Format:
            // Format commands whose names start with the heading prefix go into the Heading
            // submenu instead of Format itself.
            menu = QLatin1String(command.Name).startsWith(QLatin1String("mnuFormatHeading")) ? headings : mnuFormat;
            break;
        case TCommandMenu::FormatConvert: menu = mnuFormatConvert; break;
        case TCommandMenu::FormatFileFormat: menu = mnuFormatFileFormat; break;
        case TCommandMenu::Table: menu = mnuTable; break;
        case TCommandMenu::Form: menu = mnuForm; break;
        case TCommandMenu::Frame: menu = mnuFrame; break;
        default: break;
        }
        if (!menu)
            continue;
        QAction *action = routed(menu, command.Name);
        // File Format items are checkable; mnuDocumentMenuClick checks the one that matches the
        // active document's line ends.
        if (command.Menu == TCommandMenu::FormatFileFormat)
            action->setCheckable(true);
        // Separators between the groups of the Format and Insert menus.
        const QLatin1String name(command.Name);
        // The separator goes after the named command, so each of these commands closes its group.
        if (name == QLatin1String("mnuFormatCenter") || name == QLatin1String("mnuFormatDocInfo")
            || name == QLatin1String("mnuInsertEmbed") || name == QLatin1String("mnuFormWizard")
            || name == QLatin1String("mnuTableWizard") || name == QLatin1String("mnuFrameWizard"))
            menu->addSeparator();
        if (name == QLatin1String("mnuFormatCenter"))
            mnuFormat->addMenu(headings);
    }
    mnuFormat->addSeparator();
    mnuFormat->addMenu(mnuFormatConvert);
    mnuFormat->addMenu(mnuFormatFileFormat);

    // Window
    plain(mnuWindow, QStringLiteral("mnuWindowCascade"), QStringLiteral("&Cascade"), [this] {
        if (mdiClient)
            mdiClient->cascadeSubWindows();
    });
    plain(mnuWindow, QStringLiteral("mnuWindowTile"), QStringLiteral("&Tile"), [this] {
        if (mdiClient)
            mdiClient->tileSubWindows();
    });
    plain(mnuWindow, QStringLiteral("mnuWindowArrange"), QStringLiteral("&Arrange Icons"), [this] {
        if (mdiClient)
            mdiClient->tileSubWindows();
    });
    plain(mnuWindow, QStringLiteral("mnuWindowMinimizeAll"), QStringLiteral("&Minimize All"), [] {});
    mnuWindowSep = separator(mnuWindow, QStringLiteral("mnuWindowSep"));

    // Help
    plain(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About Vantor..."), [this] { ShowAbout(); });

    // Button keys without a menu entry work through actions of the frame.
    const auto frameAction = [this](const QString &name) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        addAction(action);
        return action;
    };
    connect(frameAction(QStringLiteral("buttNew")), &QAction::triggered, this,
            [] { guarded("buttNewClick", [] { FrameDocuments().NewFromNormalTemplate(); }); });
    if (const TRoutedCommand *command = FindRoutedCommand(QStringLiteral("buttInsertParagraph"))) {
        QAction *action = frameAction(QLatin1String(command->Name));
        connect(action, &QAction::triggered, this, [this, command] { guarded(command->Name, [&] { routeCommand(*command); }); });
    }
    // findChild searches the whole frame recursively, so menu items and frame actions both get
    // keys. Names with no matching action are skipped, and the key text is parsed in portable
    // format.
    for (const TMenuKey &key : MenuKeys)
        if (auto *action = findChild<QAction *>(QLatin1String(key.Action)))
            action->setShortcut(QKeySequence(QLatin1String(key.Keys), QKeySequence::PortableText));

    // Each menu is enabled as it opens.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { guarded("mnuFileClick", [this] { mnuFileClick(); }); });
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { guarded("mnuEditClick", [this] { mnuEditClick(); }); });
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { guarded("mnuWindowClick", [this] { mnuWindowClick(); }); });
    // The document menus share one handler, which is told which command-table menu to enable.
    const std::pair<QMenu *, TCommandMenu> documentMenus[] = {
        {mnuInsert, TCommandMenu::Insert}, {mnuFormat, TCommandMenu::Format}, {mnuTable, TCommandMenu::Table},
        {mnuForm, TCommandMenu::Form}, {mnuFrame, TCommandMenu::Frame}};
    for (const auto &[menu, kind] : documentMenus) {
        // A named copy for the capture, since C++17 lambdas cannot capture structured bindings.
        const TCommandMenu k = kind;
        connect(menu, &QMenu::aboutToShow, this, [this, k] { guarded("mnuDocumentMenuClick", [&] { mnuDocumentMenuClick(k); }); });
    }
    // Disabled items get no hover of their own: the frame shows their hint.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        menu->installEventFilter(this);
}

void TfrmMain::buildTabBar()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    mdiClient = new QMdiArea(central);
    mdiClient->setObjectName(QStringLiteral("mdiClient"));
    // Starts from the palette's dark colour. The option colour replaces it, and a background image
    // that loads replaces both.
    QColor background = palette().color(QPalette::Dark);
    if (VantorOptions && VantorOptions->UseBackgroundColor()) {
        const TColor colour = HTMLHexToColor(VantorOptions->BackgroundColor());
        background = QColor(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
    }
    mdiClient->setBackground(background);
    if (VantorOptions && VantorOptions->UseBackgroundImage()) {
        const QPixmap picture(VantorOptions->BackgroundImage());
        if (!picture.isNull())
            mdiClient->setBackground(picture); // a pixmap brush tiles the client area
    }
    // Drops are taken on the area's viewport; eventFilter recognises them by comparing the watched
    // object with m_dropTarget.
    mdiClient->viewport()->setAcceptDrops(true);
    mdiClient->viewport()->installEventFilter(this);
    m_dropTarget = mdiClient->viewport();
    layout->addWidget(mdiClient, 1);

    pnlTabs = new QWidget(central);
    pnlTabs->setObjectName(QStringLiteral("pnlTabs"));
    auto *tabLayout = new QHBoxLayout(pnlTabs);
    tabLayout->setContentsMargins(2, 0, 2, 0);
    tabPages = new QTabBar(pnlTabs);
    tabPages->setObjectName(QStringLiteral("tabPages"));
    tabPages->setShape(QTabBar::RoundedSouth);
    tabPages->setDrawBase(false);
    tabPages->setExpanding(false);
    tabPages->setUsesScrollButtons(true);
    tabPages->setElideMode(Qt::ElideMiddle);
    // A right-click emits customContextMenuRequested with the position, which opens the popup for
    // the tab under the mouse.
    tabPages->setContextMenuPolicy(Qt::CustomContextMenu);
    tabLayout->addWidget(tabPages);
    tabLayout->addStretch(1);
    layout->addWidget(pnlTabs);
    setCentralWidget(central);

    // Every change of the current tab, whether by the user or by SetTabIndex, ends in
    // tabPagesClick.
    connect(tabPages, &QTabBar::currentChanged, this, [this] { guarded("tabPagesClick", [this] { tabPagesClick(); }); });
    connect(tabPages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { guarded("tabPagesMouseUp", [&] { tabPagesMouseUp(pos); }); });
}

void TfrmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusMain"));
    prgPrinter = new QProgressBar(bar);
    prgPrinter->setObjectName(QStringLiteral("prgPrinter"));
    prgPrinter->setRange(0, 100);
    prgPrinter->setMaximumWidth(120);
    prgPrinter->hide();
    pnlStatus = new QLabel(QStringLiteral("Vantor 6"), bar);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlXY = new QLabel(bar);
    pnlXY->setObjectName(QStringLiteral("pnlXY"));
    pnlXY->setMinimumWidth(90);
    pnlXY->setAlignment(Qt::AlignCenter);
    pnlXY->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(prgPrinter);
    // Stretch 1 gives the status text all the free width, while pnlXY stays at the right as a
    // permanent widget.
    bar->addWidget(pnlStatus, 1);
    bar->addPermanentWidget(pnlXY);
}

void TfrmMain::RestoreWindowPlacement()
{
    TVantorReg *reg = EnsureVantorReg();
    const bool opened = OpenProductKey(reg, ConfigMainKey, false);
    // A missing key, or a stored Maximized of true (also the default), maximises the frame and
    // ignores any stored geometry.
    if (!opened || ReadRegBool(QStringLiteral("Maximized"), true)) {
        reg->CloseKey();
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QString names[] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Height"),
                             QStringLiteral("Width")};
    // The order Left, Top, Height, Width matches what SaveWindowPlacement writes.
    int values[4];
    for (int i = 0; i < 4; ++i) {
        // A missing value stops the rest.
        if (!reg->ValueExists(names[i])) {
            reg->CloseKey();
            return;
        }
        values[i] = ReadRegInteger(names[i], 0);
    }
    reg->CloseKey();
    // Width and height are raised to at least 200 by 150. For example, stored width 50 and height
    // 900 give a 200 x 900 frame at the stored left and top.
    setGeometry(values[0], values[1], qMax(values[3], 200), qMax(values[2], 150));
}

// ---------------------------------------------------------------------------
// Show step and deferred start-up

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show; showing the frame again after hiding or minimising
    // does not restart the deferred start-up.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    TestLogEvent(QStringLiteral("shown ") + QString::fromLatin1(metaObject()->className()));
    guarded("FormShow", [this] {
        pnlStatus->clear();
        // The splash stays in front of the frame until the deferred start-up frees it.
        if (frmSplash)
            frmSplash->raise();
    });
    // The deferred steps start once control is back in the event loop and the 100 ms interval has
    // passed.
    timConfig.start();
}

void TfrmMain::timConfigTimer()
{
    timConfig.stop();
    IFrameDocuments &documents = FrameDocuments();
    // Step 12 runs on every way out of the steps before it.
    struct TFinish
    {
        TfrmMain *frame;
        // Cleared only by the test hold below. That leaves Started false, so the frame then
        // refuses to close.
        bool run = true;
        ~TFinish()
        {
            if (run)
                guarded("timConfigTimer", [this] { frame->finishDeferredStartup(); });
        }
    } finish{this};

    // 1.
    guarded("timConfigTimer", [] {
        // After release, the global is cleared so that ShowSplashStatus and FormShow stop touching
        // the splash.
        if (frmSplash) {
            frmSplash->release();
            frmSplash = nullptr;
        }
    });
    SkipWebSiteReopen = false;
    setAcceptDrops(true);

    // 2. First start of this version.
    guarded("timConfigTimer", [] {
        if (VantorOptions && !VantorOptions->WelcomeMessageShown())
            VantorOptions->SetWelcomeMessageShown(true);
    });

    // 3. Crash check.
    if (VantorOptions) {
        // Three outcomes: a crash notice only; a repair question, where yes also stops web sites
        // from reopening; or nothing.
        switch (BeginStartupCrashCheck(*VantorOptions, SecondCopy)) {
        case TCrashCheck::ShowCrashNotice:
            guarded("timConfigTimer", [] { FramePrompts().ShowCrashNotice(); });
            break;
        case TCrashCheck::AskRepair:
            if (FramePrompts().AskYesNo(StartupRepairQuestion)) {
                ApplyStartupRepair(*VantorOptions);
                SkipWebSiteReopen = true;
            }
            break;
        case TCrashCheck::Normal:
            break;
        }
    }
    // Test hook: a start that stops here looks like one killed in mid-start.
    if (qEnvironmentVariableIsSet("VANTOR_TEST_HOLD_STARTUP")) {
        TestLogEvent(QStringLiteral("holding"));
        finish.run = false;
        return;
    }

    // 7. The resource panels come with the docking framework.
    guarded("timConfigTimer", [this] {
        // repaint draws the text at once, and processEvents lets it show before the text is
        // cleared again.
        pnlStatus->setText(QStringLiteral("Loading Resources..."));
        pnlStatus->repaint();
        QCoreApplication::processEvents();
        pnlStatus->clear();
    });

    // 8. Command line.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const TCommandLineAction action = CommandLineAction(arguments, [](const QString &ext) {
        return VantorOptions && VantorOptions->IsDocumentExtension(ext);
    });
    // Only the first argument is opened, and only when CommandLineAction asks for it.
    if (action == TCommandLineAction::OpenDocument)
        OpenFile(arguments.first());

    // 9. The first documents.
    QCoreApplication::processEvents();
    // Without options, the plan uses fixed defaults: start with a new document and reopen nothing.
    const TFirstDocuments plan =
        VantorOptions ? PlanFirstDocuments(ShowReadMe, VantorOptions->StartWithNewDoc(), VantorOptions->ReopenFiles(),
                                           VantorOptions->FilestoReopen())
                      : PlanFirstDocuments(ShowReadMe, true, false, QString());
    if (plan.ReadMe) {
        // Updates are switched off around each batch of opens, so the frame redraws once after the
        // batch.
        setUpdatesEnabled(false);
        guarded("timConfigTimer", [this] { OpenFile(ProgramFolder + QStringLiteral("HTMLHelp/ReadMe.htm")); });
        setUpdatesEnabled(true);
    }
    if (plan.NewFromNormal) {
        setUpdatesEnabled(false);
        guarded("timConfigTimer", [&] { documents.NewFromNormalTemplate(); });
        setUpdatesEnabled(true);
    }
    if (!plan.Reopen.isEmpty()) {
        pnlStatus->setText(QStringLiteral("Restoring Open Files..."));
        setUpdatesEnabled(false);
        // Each file is guarded on its own, so a file that fails to open does not stop the rest.
        for (const QString &file : plan.Reopen)
            guarded("timConfigTimer", [&] { OpenFile(file); });
        setUpdatesEnabled(true);
        pnlStatus->clear();
    }

    // 11.
    if (documents.GetCount() == 0)
        UpdateCommandStates();
    pnlStatus->clear();
    // When this function returns, finish's destructor runs finishDeferredStartup.
    UpdateCommandStates();
}

void TfrmMain::finishDeferredStartup()
{
    // Started unlocks closing, placement saving and showing the selected tab, all of which return
    // early while it is false.
    Started = true;
    QApplication::restoreOverrideCursor();
    guarded("finishDeferredStartup", [] {
        if (VantorOptions)
            MarkStartupFinished(*VantorOptions);
    });
    // With Created and Started both set, FormResize now saves the placement.
    guarded("finishDeferredStartup", [this] { FormResize(); });
    guarded("finishDeferredStartup", [this] {
        ShowSelectedDocument();
        UpdateCommandStates();
        // Focus moves into the editor only when a document exists.
        if (FrameDocuments().GetCount() > 0) {
            activateWindow();
            FrameDocuments().FocusEditor();
        }
    });
    TestLogEvent(QStringLiteral("started"));
}

void TfrmMain::FormResize()
{
    // Moves and resizes during creation, or while the frame is hidden, are not saved.
    if (!Created || !isVisible())
        return;
    SaveWindowPlacement();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    guarded("resizeEvent", [this] { FormResize(); });
}

void TfrmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    guarded("moveEvent", [this] { FormResize(); });
}

// ---------------------------------------------------------------------------
// Messages from other programs

void TfrmMain::OpenFile(const QString &fileName)
{
    TestLogEvent(QStringLiteral("open ") + fileName);
    FrameDocuments().OpenDocumentFile(fileName);
}

void TfrmMain::VTORDDEExecuteMacro(const QStringList &lines)
{
    // Only the last line is used, as a file name, and an empty request or empty last line is
    // ignored. For example, lines {"x", "/docs/a.htm"} open /docs/a.htm.
    if (lines.isEmpty() || lines.last().isEmpty())
        return;
    OpenFile(lines.last());
}

void TfrmMain::HandleDropFiles(const QStringList &Files)
{
    // Each file is checked by its extension. An unknown type shows one message per file, so
    // dropping three such files shows three messages.
    for (const QString &file : Files) {
        const QString ext = fileExtension(file);
        if (VantorOptions && VantorOptions->IsDocumentExtension(ext))
            guarded("HandleDropFiles", [&] { OpenFile(file); });
        else
            FramePrompts().ShowMessage(QStringLiteral("Vantor cannot open a file of this type."));
    }
}

bool TfrmMain::event(QEvent *event)
{
    // Hints show in the status panel.
    if (event->type() == QEvent::StatusTip && pnlStatus) {
        // Consumed here, so status tips reach the status label instead of the status bar's own
        // message area.
        pnlStatus->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            // Finds the action under the cursor in the watched menu. Only a disabled item with a
            // non-empty tip changes the status text, and the event still goes on to the base
            // filter.
            const QAction *action = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (action && !action->isEnabled() && !action->statusTip().isEmpty() && pnlStatus)
                pnlStatus->setText(action->statusTip());
        }
    }
    if (m_dropTarget && watched == m_dropTarget) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            // Only drags that carry URLs are accepted here; anything else falls through to the
            // base filter.
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList files;
            // Non-local URLs are skipped. The drop is accepted even when no local file remains,
            // and HandleDropFiles then gets an empty list.
            for (const QUrl &url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    files << url.toLocalFile();
            drop->acceptProposedAction();
            guarded("eventFilter", [&] { HandleDropFiles(files); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Closing

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_inEndSession) {
        // The close that WMEndSession itself asks for.
        event->accept();
        return;
    }
    // The frame refuses to close before the deferred start-up has finished.
    if (!Started) {
        event->ignore();
        return;
    }
    // m_inCloseEvent tells WMEndSession not to call close itself, since this close event is
    // already running. The event is accepted only when every document has closed.
    bool closed = false;
    m_inCloseEvent = true;
    guarded("closeEvent", [&] { closed = WMEndSession(); });
    m_inCloseEvent = false;
    if (closed)
        event->accept();
    else
        event->ignore();
}

bool TfrmMain::WMEndSession()
{
    // Refuses before start-up has finished, and when re-entered through its own close.
    if (!Started || m_inEndSession)
        return false;
    IFrameDocuments &documents = FrameDocuments();
    // Closing makes UpdateCommandStates do nothing while the documents close.
    Closing = true;
    guarded("WMEndSession", [] {
        if (VantorOptions) {
            // The reopen list is emptied, and file recording is switched on only for the duration
            // of CloseAllDocuments.
            VantorOptions->SetFilestoReopen(QString());
            VantorOptions->SetRecordingFiles(true);
        }
    });
    bool allClosed = false;
    guarded("WMEndSession", [&] { allClosed = documents.CloseAllDocuments(); });
    guarded("WMEndSession", [] {
        if (VantorOptions)
            VantorOptions->SetRecordingFiles(false);
    });
    // A false result and documents still open both count as a cancel.
    if (!allClosed || documents.GetCount() > 0) {
        // A cancelled save question keeps the program running.
        Closing = false;
        guarded("WMEndSession", [this] { UpdateCommandStates(); });
        return false;
    }
    guarded("WMEndSession", [this] { FormClose(); });
    // When called from the session manager, the frame closes itself. m_inEndSession makes that
    // close event accept at once, without running this method again.
    if (!m_inCloseEvent) {
        m_inEndSession = true;
        QMainWindow::close();
        m_inEndSession = false;
    }
    return true;
}

void TfrmMain::SessionEnding(QSessionManager &Manager)
{
    if (!Started)
        return;
    // The end of the session waits for the save questions; a Cancel cancels it.
    if (!Manager.allowsInteraction())
        return;
    const bool closed = WMEndSession();
    // release ends this program's interaction; cancel then asks the session manager to stop the
    // logout when a document stayed open.
    Manager.release();
    if (!closed)
        Manager.cancel();
}

void TfrmMain::FormClose()
{
    if (!Started || m_shutDownRun)
        return;
    // Runs at most once for each frame, because m_shutDownRun is never reset.
    m_shutDownRun = true;
    TWaitCursor wait;
    guarded("FormClose", [this] {
        hide();
        ShutDown();
    });
    // With Started false, later close attempts are refused and placement saves stop.
    Started = false;
    guarded("FormClose", [] {
        if (VantorOptions)
            MarkClosedNormally(*VantorOptions);
    });
    TestLogEvent(QStringLiteral("closing"));
    AnnounceFrameClosed();
}

void TfrmMain::ShutDown()
{
    // The layout is saved before the recent list is cleared, because SaveLayout writes that list
    // out.
    guarded("ShutDown", [this] { SaveLayout(); });
    guarded("ShutDown", [this] { SweepTemporaryFiles(); });
    guarded("ShutDown", [] { RecentFileList.clear(); });
    // The element catalogue is released last.
    guarded("ShutDown", [] { SetElementSyntaxManager(nullptr); });
}

void TfrmMain::SaveLayout()
{
    guarded("SaveLayout", [this] { SaveWindowPlacement(); });
    guarded("SaveLayout", [this] { SaveRecentFiles(); });
}

void TfrmMain::SaveWindowPlacement()
{
    if (!Started)
        return;
    TVantorReg *reg = EnsureVantorReg();
    if (!OpenProductKey(reg, ConfigMainKey, true)) {
        reg->CloseKey();
        return;
    }
    // When the frame is maximised only the flag is written, so the last normal geometry stays
    // stored for RestoreWindowPlacement.
    const bool maximised = isMaximized();
    if (!maximised) {
        const QRect frame = geometry();
        reg->WriteInteger(QStringLiteral("Left"), frame.left());
        reg->WriteInteger(QStringLiteral("Top"), frame.top());
        reg->WriteInteger(QStringLiteral("Height"), frame.height());
        reg->WriteInteger(QStringLiteral("Width"), frame.width());
    }
    reg->WriteBool(QStringLiteral("Maximized"), maximised);
    reg->CloseKey();
}

void TfrmMain::SweepTemporaryFiles()
{
    // Only this copy's files: those that appeared while it ran. Files that
    // were there at its start belong to other copies or to earlier runs.
    const QDir temp(VantorFolders::tempFolder());
    for (const QFileInfo &file : temp.entryInfoList({QStringLiteral("~vt*.tmp")}, QDir::Files)) {
        if (m_foreignTempFiles.contains(file.fileName()))
            continue;
        // Files last modified more than two seconds before start are also kept. With a start at
        // 100 s, a file changed at 97 s stays and one changed at 98.5 s is removed.
        if (file.lastModified() < m_startTime.addSecs(-2))
            continue;
        QFile::remove(file.absoluteFilePath());
    }
}

// ---------------------------------------------------------------------------
// Recent files

void TfrmMain::LoadRecentFiles()
{
    ReadRecentFileList(*EnsureVantorReg(), RecentFileList);
}

void TfrmMain::SaveRecentFiles()
{
    WriteRecentFileList(*EnsureVantorReg(), RecentFileList);
}

void TfrmMain::mnuFileMRUClick(int Tag)
{
    QAction *item = mnuFileMRU.at(Tag);
    // The path is recovered from the caption that mnuFileClick built from the same list entry.
    const QString path = RecentFilePathFromCaption(item->text());
    if (QFileInfo(path).isFile()) {
        OpenFile(path);
        // After the file opens, the entry at position Tag is promoted in the recent list.
        PromoteRecentFile(RecentFileList, Tag);
    } else {
        FramePrompts().ShowError(QStringLiteral("The file ") + path + QStringLiteral(" could not be found."));
        // A missing file is removed from the list by position, and only when the list is long
        // enough to hold that position.
        if (Tag < RecentFileList.size())
            RecentFileList.removeAt(Tag);
    }
}

// ---------------------------------------------------------------------------
// Command routing and enabling

QAction *TfrmMain::CommandAction(const QString &Name) const
{
    // A linear search of the routed actions by command name; returns null when that command was
    // never added.
    for (const auto &[command, action] : m_commandActions)
        if (Name == QLatin1String(command->Name))
            return action;
    return nullptr;
}

QAction *TfrmMain::FindMenuAction(const QString &Name) const
{
    // Searches every action under the menu bar recursively, by object name; the first match wins.
    for (QAction *action : menuBar()->findChildren<QAction *>())
        if (action->objectName() == Name)
            return action;
    return nullptr;
}

void TfrmMain::routeCommand(const TRoutedCommand &Command)
{
    IFrameDocuments &documents = FrameDocuments();
    std::unique_ptr<TWaitCursor> wait;
    const QLatin1String name(Command.Name);
    // Commands on tags, selections, or conversions between absolute and relative links run under
    // the wait cursor. The unique_ptr holds it until RouteCommand returns.
    if (name == QLatin1String("mnuFormatStripTags") || name.startsWith(QLatin1String("mnuFormatTags"))
        || name.startsWith(QLatin1String("mnuFormatSel")) || name == QLatin1String("mnuFormatAbsRel")
        || name == QLatin1String("mnuFormatRelAbs"))
        wait = std::make_unique<TWaitCursor>();
    RouteCommand(Command, documents.GetCount(), documents.GetActiveWindow());
}

void TfrmMain::UpdateCommandStates()
{
    if (Closing)
        return;
    IFrameDocuments &documents = FrameDocuments();
    const int count = documents.GetCount();
    const bool previewFrame = inherits("TfrmMainPavix");
    // One snapshot feeds every rule below: the document count, the active window, whether the
    // clipboard holds text, and whether this is a preview frame.
    const TCommandContext context =
        DocumentContext(count, documents.GetActiveWindow(), clipboardHasText(), previewFrame);
    // Buttons are looked up by id in ButtonDetails; a missing entry or button is skipped.
    const auto setButton = [](int id, bool enabled) {
        const auto &details = ButtonDetails[id];
        if (details && details->Button)
            details->Button->setEnabled(enabled);
    };
    // No web site can be open before the web-sites panel exists.
    setButton(btnidCloseWebsite, IsRuleMet(TEnableRule::WebSiteOpen, context));
    // The preview pane's commands belong to the preview frames.
    setButton(btnidPavix, previewFrame);
    setButton(btnidPavixRuler, previewFrame);
    for (const char *name : {"mnuViewPavix", "mnuViewPavixRuler"})
        if (QAction *action = FindMenuAction(QLatin1String(name)))
            enableItem(action, previewFrame);
    // Keys reach actions whose menus are closed: the keyed ones follow the
    // state their menus would show.
    for (const auto &[command, action] : m_commandActions)
        if (!action->shortcut().isEmpty())
            enableItem(action, IsCommandEnabled(*command, command->MenuRule, context));
    // The command buttons of the toolbars, through the command-button table.
    for (const TRoutedCommand &command : RoutedCommands())
        if (command.ButtonId >= 0 && command.ButtonId < ButtonCount)
            setButton(command.ButtonId, IsCommandEnabled(command, command.ButtonRule, context));
    // With no documents, ShowCaretPosition clears the caret panel.
    if (count == 0)
        ShowCaretPosition(-1, -1);
}

void TfrmMain::ShowCaretPosition(int Line, int Column)
{
    if (FrameDocuments().GetCount() == 0) {
        pnlXY->clear();
        return;
    }
    const auto shown = [](int value) {
        return (value < 0 || value == std::numeric_limits<int>::max()) ? 1 : value + 1;
    };
    pnlXY->setText(QString::number(shown(Line)) + QStringLiteral(" : ") + QString::number(shown(Column)));
}

void TfrmMain::setMenuEnabled(QMenu *Menu, bool Enabled)
{
    for (QAction *action : Menu->actions())
        if (!action->isSeparator())
            enableItem(action, Enabled);
}

void TfrmMain::mnuFileClick()
{
    IFrameDocuments &documents = FrameDocuments();
    // Without a document, the Save items only grey out, while Close and the Print items also hide,
    // as do Close All and its two separators.
    const bool hasDocument = documents.GetCount() > 0;
    for (const char *name : {"mnuFileSave", "mnuFileSaveAs", "mnuFileSaveRemote", "mnuFilePublish"})
        if (QAction *action = CommandAction(QLatin1String(name)))
            enableItem(action, hasDocument);
    if (QAction *saveAll = FindMenuAction(QStringLiteral("mnuFileSaveAll")))
        enableItem(saveAll, hasDocument);
    for (const char *name : {"mnuFileClose", "mnuFilePrint", "mnuFilePrintSetup"})
        if (QAction *action = CommandAction(QLatin1String(name))) {
            action->setVisible(hasDocument);
            enableItem(action, hasDocument);
        }
    for (const char *name : {"mnuFileCloseAll", "mnuFileSepDoc", "mnuFileSepClose"})
        if (QAction *action = FindMenuAction(QLatin1String(name)))
            action->setVisible(hasDocument);
    // The recent files, newest first.
    for (QAction *item : mnuFileMRU)
        item->setVisible(false);
    // Shows at most ten entries, captioned from each entry's position and path.
    for (int i = 0; i < RecentFileList.size() && i < 10; ++i) {
        mnuFileMRU[i]->setText(RecentFileCaption(i, RecentFileList[i]));
        mnuFileMRU[i]->setVisible(true);
    }
    if (QAction *sep = FindMenuAction(QStringLiteral("mnuFileSepRecent")))
        sep->setVisible(!RecentFileList.isEmpty());
}

void TfrmMain::mnuEditClick()
{
    IFrameDocuments &documents = FrameDocuments();
    const int count = documents.GetCount();
    IDocumentCommands *window = documents.GetActiveWindow();
    const TCommandContext context = DocumentContext(count, window, clipboardHasText(), false);
    // First every item follows whether a document is open. Then each routed Edit item is set by
    // its own rule, which overrides that blanket state.
    setMenuEnabled(mnuEdit, count > 0);
    for (const auto &[command, action] : m_commandActions)
        if (command->Menu == TCommandMenu::Edit)
            enableItem(action, IsRuleMet(command->MenuRule, context));
    if (QAction *special = FindMenuAction(QStringLiteral("mnuEditPasteSpecial")))
        enableItem(special, IsRuleMet(TEnableRule::ClipboardText, context));
    QString undo = QStringLiteral("&Undo");
    QString redo = QStringLiteral("&Redo");
    // The Undo and Redo captions add a description only when the window can undo or redo and the
    // text is non-empty, for example "&Undo Typing".
    if (count > 0 && window) {
        guarded("mnuEditClick", [&] {
            if (window->CanUndo() && !window->GetUndoText().isEmpty())
                undo += QLatin1Char(' ') + window->GetUndoText();
            if (window->CanRedo() && !window->GetRedoText().isEmpty())
                redo += QLatin1Char(' ') + window->GetRedoText();
        });
    }
    CommandAction(QStringLiteral("mnuEditUndo"))->setText(undo);
    CommandAction(QStringLiteral("mnuEditRedo"))->setText(redo);
    // Asked to enable, but the item stays off while it carries the not-built flag.
    if (QAction *preferences = FindMenuAction(QStringLiteral("mnuEditPreferences")))
        enableItem(preferences, true);
}

void TfrmMain::mnuDocumentMenuClick(TCommandMenu Menu)
{
    IFrameDocuments &documents = FrameDocuments();
    const int count = documents.GetCount();
    IDocumentCommands *window = documents.GetActiveWindow();
    const TCommandContext context = DocumentContext(count, window, clipboardHasText(), false);
    for (const auto &[command, action] : m_commandActions) {
        // Opening Format also updates the routed items of its Convert and File Format submenus.
        const bool inMenu = command->Menu == Menu
            || (Menu == TCommandMenu::Format
                && (command->Menu == TCommandMenu::FormatConvert || command->Menu == TCommandMenu::FormatFileFormat));
        if (inMenu)
            enableItem(action, IsRuleMet(command->MenuRule, context));
    }
    if (Menu == TCommandMenu::Format) {
        mnuFormatConvert->setEnabled(count > 0);
        mnuFormatFileFormat->setEnabled(count > 0);
        // Submenu entries, such as Heading, follow only whether a document exists.
        for (QAction *action : mnuFormat->actions())
            if (action->menu())
                enableItem(action, count > 0);
        // -1 leaves every format unchecked. Otherwise, the returned index picks the File Format
        // item by position, so that submenu's order must match LineEndFormatIndex.
        int checked = -1;
        if (count > 0 && window)
            guarded("mnuDocumentMenuClick", [&] { checked = LineEndFormatIndex(window->GetLineEndIndicator()); });
        const QList<QAction *> formats = mnuFormatFileFormat->actions();
        for (int i = 0; i < formats.size(); ++i)
            formats[i]->setChecked(i == checked);
    }
}

// ---------------------------------------------------------------------------
// Document tab bar and Window menu

int TfrmMain::TabCount() const
{
    return tabPages->count();
}

void TfrmMain::AppendTab(const QString &Caption)
{
    // Blocking signals stops the new tab from firing currentChanged, so adding a tab never
    // switches documents.
    const QSignalBlocker block(tabPages);
    const int index = tabPages->addTab(Caption);
    tabPages->setTabIcon(index, style()->standardIcon(QStyle::SP_FileIcon));
    RepaintDocumentTabs();
}

void TfrmMain::DeleteTab(int Index)
{
    if (Index < 0 || Index >= tabPages->count())
        return;
    // Blocked too, so removing the current tab does not trigger a document switch.
    const QSignalBlocker block(tabPages);
    tabPages->removeTab(Index);
}

void TfrmMain::SetTabCaption(int Index, const QString &Caption)
{
    if (Index >= 0 && Index < tabPages->count())
        tabPages->setTabText(Index, Caption);
}

int TfrmMain::TabIndex() const
{
    return tabPages->currentIndex();
}

void TfrmMain::SetTabIndex(int Index)
{
    if (Index < 0 || Index >= tabPages->count())
        return;
    // Selecting the tab that is already current emits no change, so tabPagesClick is called
    // directly to still show its document.
    if (tabPages->currentIndex() == Index) {
        tabPagesClick();
        return;
    }
    tabPages->setCurrentIndex(Index); // the change runs tabPagesClick
}

void TfrmMain::SelectDocumentTab(int Index)
{
    SetTabIndex(Index);
}

void TfrmMain::ShowSelectedDocument()
{
    IFrameDocuments &documents = FrameDocuments();
    // Skipped before start-up, while the documents are busy, and while all of them are being
    // closed. The tab index is passed on as the document index.
    if (!Started || documents.IsBusy() || ClosingAllDocuments)
        return;
    const int index = tabPages->currentIndex();
    if (index >= 0)
        documents.SwitchTo(index);
}

void TfrmMain::RepaintDocumentTabs()
{
    IFrameDocuments &documents = FrameDocuments();
    for (int i = 0; i < tabPages->count(); ++i) {
        // Tabs beyond the document count show as unmodified.
        const bool modified = i < documents.GetCount() && documents.GetDocumentModified(i);
        tabPages->setTabIcon(i, style()->standardIcon(modified ? QStyle::SP_DialogSaveButton : QStyle::SP_FileIcon));
        tabPages->setTabToolTip(i, tabDisplayName(i));
    }
    tabPages->update();
}

QString TfrmMain::tabDisplayName(int Index) const
{
    const QString name = FrameDocuments().GetDocumentName(Index);
    // Documents without a name are shown as "Untitled".
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

void TfrmMain::tabPagesClick()
{
    TWaitCursor wait;
    IFrameDocuments &documents = FrameDocuments();
    // With documents open, the switch happens only when the document side allows tab switching.
    if (documents.GetCount() == 0 || documents.IsTabSwitchEnabled())
        ShowSelectedDocument();
}

void TfrmMain::tabPagesMouseUp(const QPoint &Position)
{
    TabUnderMouse = tabPages->tabAt(Position);
    if (TabUnderMouse < 0)
        return;
    QString name = FrameDocuments().GetDocumentName(TabUnderMouse);
    // Keeps only the text after the last slash, colon or backslash. For example,
    // "C:\site\index.htm" gives "index.htm", and an empty name gives "Untitled".
    name = name.isEmpty() ? QStringLiteral("Untitled")
                          : name.mid(qMax(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char(':'))),
                                          name.lastIndexOf(QLatin1Char('\\')))
                                     + 1);
    QMenu popTab(this);
    popTab.setObjectName(QStringLiteral("popTab"));
    const auto item = [&](const QString &objectName, const QString &caption, auto handler) {
        QAction *action = popTab.addAction(caption);
        action->setObjectName(objectName);
        connect(action, &QAction::triggered, this, [handler, objectName] { guarded(objectName, handler); });
    };
    // Selects the tab under the mouse and shows its document first.
    const auto onTab = [this](auto call) {
        return [this, call] {
            if (TabUnderMouse < 0)
                return;
            SelectDocumentTab(TabUnderMouse);
            // Events are processed after selecting, so the switch completes before the command
            // runs on the active window.
            QCoreApplication::processEvents();
            IFrameDocuments &documents = FrameDocuments();
            if (documents.GetCount() > 0 && documents.GetActiveWindow())
                call(*documents.GetActiveWindow());
        };
    };
    item(QStringLiteral("popTabCloseFile"), QStringLiteral("&Close ") + name,
         onTab([](IDocumentCommands &w) { w.CloseWindow(); }));
    item(QStringLiteral("popTabCloseAll"), QStringLiteral("C&lose All"), [this] {
        FrameDocuments().CloseAllDocuments();
        UpdateCommandStates();
    });
    popTab.addSeparator()->setObjectName(QStringLiteral("popTabSep1"));
    item(QStringLiteral("popTabSaveFile"), QStringLiteral("&Save ") + name, onTab([](IDocumentCommands &w) { w.Save(); }));
    item(QStringLiteral("popTabSaveAll"), QStringLiteral("Sa&ve All"), [] { FrameDocuments().SaveAllDocuments(); });
    popTab.addSeparator()->setObjectName(QStringLiteral("popTabSep2"));
    item(QStringLiteral("popTabPrintFile"), QStringLiteral("Print ") + name, onTab([](IDocumentCommands &w) { w.Print(); }));
    // exec blocks until the popup closes. The actions are parented to the local menu and are
    // destroyed with it.
    popTab.exec(tabPages->mapToGlobal(Position));
    QCoreApplication::processEvents();
}

void TfrmMain::mnuWindowClick()
{
    // The document items follow the separator.
    const QList<QAction *> actions = mnuWindow->actions();
    // Entries after the separator are rebuilt each time the menu opens; the old ones are removed
    // and deleted with deleteLater.
    const qsizetype sep = actions.indexOf(mnuWindowSep);
    for (qsizetype i = sep + 1; i < actions.size(); ++i) {
        mnuWindow->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    IFrameDocuments &documents = FrameDocuments();
    const int count = documents.GetCount();
    // Lists up to ten documents, numbered from 1. At the eleventh, a More Windows item is added
    // instead, and it opens the full list dialog.
    for (int n = 0; n < tabPages->count() && n < count; ++n) {
        if (n == 10) {
            QAction *more = mnuWindow->addAction(QStringLiteral("&More Windows..."));
            more->setObjectName(QStringLiteral("mnuWindowMore"));
            connect(more, &QAction::triggered, this, [this] { guarded("mnuWindowMore", [this] { ShowWindowList(); }); });
            break;
        }
        QAction *item = mnuWindow->addAction(QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ')
                                             + tabDisplayName(n));
        item->setObjectName(QStringLiteral("pop%1").arg(mnuWindow->actions().size()));
        item->setCheckable(true);
        item->setChecked(n == tabPages->currentIndex());
        connect(item, &QAction::triggered, this, [this, item] {
            guarded("mnuWindowClick", [&] {
                // The number between the leading "&" and the first blank.
                const QString caption = item->text();
                bool ok = false;
                // The tab is read back from the caption: "&3 page.htm" gives 3, which selects tab
                // index 2.
                const int number = caption.mid(1, caption.indexOf(QLatin1Char(' ')) - 1).toInt(&ok);
                if (ok)
                    SelectDocumentTab(number - 1);
            });
        });
    }
    for (QAction *action : mnuWindow->actions())
        enableItem(action, count > 0);
    // The separator shows only when document items follow it.
    mnuWindowSep->setVisible(mnuWindow->actions().size() > mnuWindow->actions().indexOf(mnuWindowSep) + 1);
}

void TfrmMain::ShowWindowList()
{
    TfrmWindowList list(this);
    list.exec();
}

void TfrmMain::ShowAbout()
{
    TfrmAbout about(this);
    about.exec();
}

// ---------------------------------------------------------------------------
// New-document drop-down

QString TfrmMain::templateFolder(bool Create) const
{
    QString folder;
    guarded("templateFolder", [&] {
        TVantorReg *reg = EnsureVantorReg();
        if (OpenProductKey(reg, QStringLiteral("Options\\Directories"), false)) {
            const QString stored = ReadRegString(QStringLiteral("TemplateDir"));
            // The literal KeyNotExist from the reader counts as no stored value.
            if (stored != QLatin1String("KeyNotExist"))
                folder = stored;
        }
        reg->CloseKey();
    });
    // A stored folder that is empty or not a directory falls back to the program's template
    // folder, which is created only when Create is true.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = ProgramFolder + QStringLiteral("template");
        if (Create)
            QDir().mkpath(folder);
    }
    // A trailing slash is always added, so callers can append a file name directly.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TfrmMain::buttNewTemplateMouseUp(QWidget *Button)
{
    QMenu menu(this);
    // Six fixed document kinds come first. The kind is recovered from the clicked caption, and a
    // result of zero or less creates nothing.
    for (int i = 0; i < 6; ++i) {
        QAction *item = menu.addAction(QStringLiteral("New ") + QLatin1String(NewDocumentTypeNames[i]));
        item->setObjectName(QStringLiteral("newdocument%1").arg(i));
        connect(item, &QAction::triggered, this, [item] {
            guarded("buttNewTemplateMouseUp", [&] {
                const int kind = DocumentKindFromCaption(item->text());
                if (kind > 0)
                    FrameDocuments().NewDocument(kind);
            });
        });
    }
    menu.addSeparator()->setObjectName(QStringLiteral("newdocumentsep"));
    const QString folder = templateFolder(true);
    // Template files are listed in name order.
    const QStringList templates = QDir(folder).entryList({QStringLiteral("*.tpl")}, QDir::Files, QDir::Name);
    for (int i = 0; i < templates.size(); ++i) {
        QAction *item = menu.addAction(TemplateItemCaption(templates[i]));
        item->setObjectName(QStringLiteral("popTemplate%1").arg(i));
        connect(item, &QAction::triggered, this, [this, item] {
            // The path is rebuilt at click time from the folder, read again, plus the caption and
            // .tpl. So the caption has to be the file's base name.
            guarded("buttNewTemplateMouseUp", [&] { FrameDocuments().NewFromTemplateFile(templateFolder(false) + item->text() + QStringLiteral(".tpl")); });
        });
    }
    // The menu opens below the button, shifted 23 pixels left of it, or at the cursor when no
    // button is given.
    const QPoint where = Button ? Button->mapToGlobal(QPoint(-23, Button->height())) : QCursor::pos();
    menu.exec(where);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------

int TfrmMain::GetFileIconIndex(const QString &fileName, bool small)
{
    Q_UNUSED(small);
    const QFileInfo info(fileName);
    // A missing file gives -1 and adds nothing to either list.
    if (!info.exists())
        return -1;
    const QIcon icon = QFileIconProvider().icon(info);
    // The same themed icon keeps one index, as a shared image list does.
    if (!icon.name().isEmpty()) {
        for (int i = 0; i < ilstSystemSmall.size(); ++i)
            if (ilstSystemSmall[i].name() == icon.name())
                return i;
    }
    // Icons without a theme name are always appended, one per call. Both lists grow together, so
    // an index is valid in either.
    ilstSystemSmall.append(icon);
    ilstSystemLarge.append(icon);
    return int(ilstSystemSmall.size()) - 1;
}

void TfrmMain::ShowSplashStatus(const QString &text)
{
    if (frmSplash)
        frmSplash->SetStatus(text);
}
