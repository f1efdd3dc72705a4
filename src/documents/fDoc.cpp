/*
 * Builds and runs the document window: two stacked editor panes in a splitter, each under a title
 * bar, above a bottom bar of toggle buttons, a horizontal scroll bar and a size label. The window
 * shows the MDI's active document in the active pane (FActiveEditor), records which document each
 * pane shows in FPane1Document and FPane2Document, and keeps per-document state in m_states.
 * Opening, saving and closing go through the MDI and the document, and every question and message
 * goes through DocWindowPrompts so it can be replaced. Keys reach the window through each editor's
 * OnPreTranslateKey hook, and bursts of selection changes are gathered by a timer before the
 * commands are refreshed.
 */
#include "fDoc.h"

#include "fGenericList.h"
#include "uDocWindowCommands.h"

#include "PelidorTextEditorLib_TLB.h"
#include "uDefinitions.h"
#include "uDocTextBuffer.h"
#include "uFailures.h"
#include "uFileDialog.h"
#include "uFolders.h"
#include "uMDI.h"
#include "uOptions.h"
#include "uPathHelpers.h"
#include "uReadVTX.h"
#include "uSystemHelpers.h"
#include "uTagHelpers.h"
#include "uTextBufferSearch.h"
#include "uVTDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The default prompts: modal message boxes over the active window, titled with the application's
// display name.
class MessageBoxPrompts : public IDocWindowPrompts
{
public:
    int AskYesNoCancel(const QString &Text) override
    {
        const auto answer = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                                  Text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            return mrYes;
        // Yes gives mrYes and No gives mrNo; any other result maps to mrCancel.
        return answer == QMessageBox::No ? mrNo : mrCancel;
    }
    bool AskYesNo(const QString &Text) override
    {
        // Only Yes returns true.
        return QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(), Text,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    void ShowError(const QString &Text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), Text);
    }
    void ShowInformation(const QString &Text) override
    {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), Text);
    }
    void ShowStatus(const QString &Text) override { ::ShowStatus(Text); }
};

// A function-local static holds the replacement prompts. Returning a reference lets
// SetDocWindowPrompts assign it. It starts null, which means the message boxes are used.
IDocWindowPrompts *&currentPrompts()
{
    static IDocWindowPrompts *prompts = nullptr;
    return prompts;
}

// One shared expander, empty until SetCreateFieldExpander sets it; ApplyCreateFields checks that
// it is set before calling it.
TCreateFieldExpander &createFieldExpander()
{
    static TCreateFieldExpander expander;
    return expander;
}

// The hourglass while a step runs, restored on every way out.
class HourGlass
{
public:
    // Qt stacks override cursors, so each HourGlass pushes one and its destructor pops that one,
    // even when FormCreate leaves through an exception.
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

QToolButton *flatButton(QWidget *parent, const QString &hint, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setToolTip(hint);
    return button;
}

QPixmap drawGlyph(const QList<QLine> &lines)
{
    // Draws 1-pixel black lines on a transparent 11×10 pixmap; line coordinates are in pixels from
    // the top-left corner.
    QPixmap pixmap(11, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    for (const QLine &line : lines)
        painter.drawLine(line);
    return pixmap;
}

QString displayName(TVTDocument *doc)
{
    // Prefers the remote name, then the local file name. A document with neither shows as
    // Untitled, and a null document gives an empty string.
    if (!doc)
        return QString();
    if (!doc->InternetFileName.isEmpty())
        return doc->InternetFileName;
    if (!doc->FileName.isEmpty())
        return doc->FileName;
    return QStringLiteral("Untitled");
}

} // namespace

IDocWindowPrompts &DocWindowPrompts()
{
    static MessageBoxPrompts boxes;
    IDocWindowPrompts *prompts = currentPrompts();
    // Returns the prompts set through SetDocWindowPrompts, or the message boxes when none is set.
    // Setting null goes back to the boxes.
    return prompts ? *prompts : boxes;
}

void SetDocWindowPrompts(IDocWindowPrompts *Prompts)
{
    // Only the pointer is stored. The object must stay alive for as long as it is set, because
    // DocWindowPrompts hands out a reference to it.
    currentPrompts() = Prompts;
}

void SetCreateFieldExpander(TCreateFieldExpander Expander)
{
    createFieldExpander() = std::move(Expander);
}

TfrmDoc::TfrmDoc(QWidget *Owner)
    : QWidget(Owner)
{
    setObjectName(QStringLiteral("frmDoc"));
    // With this attribute, an accepted close deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

TfrmDoc::~TfrmDoc()
{
    // No pane keeps a document's objects alive.
    for (TGenericTextEditor *editor : {txtDocument, txtDocument2}) {
        try {
            if (editor) {
                // Each editor lets go of its buffer and lexer before it is destroyed. Each editor
                // has its own try, so a failure on the first still lets the second detach.
                editor->SetDocument(nullptr);
                editor->SetColoring(nullptr);
            }
        } catch (...) {
            ReportFailure(QStringLiteral("~TfrmDoc"), CurrentExceptionText());
        }
    }
}

TMDIHost *TfrmDoc::host() const
{
    return MDI ? MDI->GetHost() : nullptr;
}

void TfrmDoc::FormCreate()
{
    // FormCreate runs in three phases: building widgets, applying display settings, and setting up
    // timers. Each phase has its own try, so a failure is reported and the next phase still runs;
    // FSetup becomes true after the last one.
    FSetup = false;
    FActivating = false;
    FSelectionTimerSuspended = false;
    HourGlass hourGlass;
    try {
        setWindowTitle(QString());
        FTabSwitchEnabled = true;

        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        splitEditors = new QSplitter(Qt::Vertical, this);
        splitEditors->setObjectName(QStringLiteral("splitEditors"));
        splitEditors->setChildrenCollapsible(false);
        outer->addWidget(splitEditors, 1);

        // Three glyphs are drawn once and shared by both panes' buttons. The open glyph is the
        // list glyph plus two more lines across the top rows.
        const QPixmap closeGlyph = drawGlyph({{1, 1, 8, 8}, {2, 1, 9, 8}, {7, 1, 0, 8}, {8, 1, 1, 8}});
        const QList<QLine> arrow = {{1, 3, 8, 3}, {2, 4, 8, 4}, {1, 3, 4, 6}, {2, 3, 5, 6},
                                    {7, 3, 4, 6}, {8, 3, 5, 6}, {4, 6, 4, 7}, {5, 6, 5, 7}};
        const QPixmap listGlyph = drawGlyph(arrow);
        const QPixmap openGlyph = drawGlyph(arrow + QList<QLine>{{1, 0, 9, 0}, {1, 1, 9, 1}});

        // Builds one pane: a 22-pixel title bar above an editor, added to the splitter. The same
        // lambda builds both panes, assigning through references to the members it is given.
        auto makePane = [&](QWidget *&pane, QWidget *&titleBar, QLabel *&title, QLabel *&dropDown,
                            QToolButton *&documents, QToolButton *&closeButton, TGenericTextEditor *&editor) {
            pane = new QWidget(splitEditors);
            auto *column = new QVBoxLayout(pane);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            titleBar = new QWidget(pane);
            titleBar->setFixedHeight(22);
            auto *row = new QHBoxLayout(titleBar);
            row->setContentsMargins(2, 2, 2, 2);
            row->setSpacing(2);
            documents = flatButton(titleBar, QStringLiteral("Switch to Another Document"), false);
            documents->setFixedSize(14, 14);
            documents->setIcon(QIcon(listGlyph));
            dropDown = new QLabel(titleBar);
            dropDown->setFixedWidth(20);
            title = new QLabel(QStringLiteral("Untitled"), titleBar);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            closeButton = flatButton(titleBar, QString(), false);
            closeButton->setFixedSize(14, 14);
            closeButton->setIcon(QIcon(closeGlyph));
            row->addWidget(documents);
            row->addWidget(dropDown);
            row->addWidget(title, 1);
            column->addWidget(titleBar);
            editor = new TGenericTextEditor(pane);
            column->addWidget(editor, 1);
            splitEditors->addWidget(pane);
            // The close button sits at the right end of the title bar.
            row->addWidget(closeButton);
        };
        // Pane 1 is added first, so it is the splitter's top widget.
        makePane(splitEditors_pane1, panTop, lblTitle, lblDropDown, spdDocuments, spdClose, txtDocument);
        makePane(splitEditors_pane2, Panel2, lblTitle2, lblDropDown2, spdDocuments2, spdClose2, txtDocument2);
        txtDocument->setObjectName(QStringLiteral("txtDocument"));
        txtDocument2->setObjectName(QStringLiteral("txtDocument2"));
        // Only the top pane gets the open-in-second-window button. It is inserted at index 3 of
        // the title row, after the documents button, drop-down label and title, and before the
        // close button.
        spdOpenDocument = flatButton(panTop, QStringLiteral("Open a Document in a Second Window"), false);
        spdOpenDocument->setFixedSize(14, 14);
        spdOpenDocument->setIcon(QIcon(openGlyph));
        static_cast<QHBoxLayout *>(panTop->layout())->insertWidget(3, spdOpenDocument);

        panButtons = new QWidget(this);
        panButtons->setFixedHeight(23);
        auto *bar = new QHBoxLayout(panButtons);
        bar->setContentsMargins(0, 0, 0, 0);
        bar->setSpacing(0);
        spdSyntax = flatButton(panButtons, QStringLiteral("Syntax Highlighting"), true);
        spdSyntax->setText(QStringLiteral("S"));
        spdTag = flatButton(panButtons, QStringLiteral("Tag Highlighting"), true);
        spdTag->setText(QStringLiteral("T"));
        spdGutter = flatButton(panButtons, QStringLiteral("Gutter"), true);
        spdGutter->setText(QStringLiteral("G"));
        spdWordWrap = flatButton(panButtons, QStringLiteral("Word Wrap"), true);
        spdWordWrap->setText(QStringLiteral("W"));
        spdFields = flatButton(panButtons, QStringLiteral("Show Hidden Fields"), true);
        spdFields->setText(QStringLiteral("F"));
        spdInsert = flatButton(panButtons, QStringLiteral("Overwrite Text"), true);
        spdInsert->setText(QStringLiteral("O"));
        spdFormat = flatButton(panButtons, QStringLiteral("File end of line type"), false);
        spdFormat->setText(QStringLiteral("EOL"));
        // This scroll bar is visible only while word wrap is off; see ApplyWordWrap.
        scrDocumentH = new QScrollBar(Qt::Horizontal, panButtons);
        scrDocumentH->setSingleStep(10);
        scrDocumentH->setPageStep(20);
        lblDocWeight = new QLabel(QStringLiteral("Weight"), panButtons);
        lblDocWeight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblDocWeight->setToolTip(QStringLiteral("Click to Refresh/Display the current documents weight"));
        for (QWidget *w : {static_cast<QWidget *>(spdSyntax), static_cast<QWidget *>(spdTag),
                           static_cast<QWidget *>(spdGutter), static_cast<QWidget *>(spdWordWrap),
                           static_cast<QWidget *>(spdFields), static_cast<QWidget *>(spdInsert)})
            bar->addWidget(w);
        bar->addWidget(scrDocumentH, 1);
        bar->addWidget(lblDocWeight);
        bar->addWidget(spdFormat);
        outer->addWidget(panButtons);

        popViewMain = new QMenu(this);

        // Pane 1 starts as the active pane.
        FActiveEditor = txtDocument;
        FActiveTitle = lblTitle;

        for (TGenericTextEditor *editor : {txtDocument, txtDocument2}) {
            // The window watches each editor for focus, so clicking into a pane makes it the
            // active pane.
            editor->installEventFilter(this);
            // Key releases from the editor go to FormKeyUp; every other key event passed through
            // the hook goes to DocumentWndProc.
            editor->OnPreTranslateKey = [this](QKeyEvent *Message, bool &Handled) {
                if (Message->type() == QEvent::KeyRelease)
                    FormKeyUp(Message, Handled);
                else
                    DocumentWndProc(Message, Handled);
            };
            connect(editor, &TGenericTextEditor::OnSelectionChange, this, [this](int) { DocumentSelectionChange(); });
            // Only the active pane's overtype changes move the Insert button, because that button
            // acts on the active pane.
            connect(editor, &TGenericTextEditor::OnOverTypeChange, this, [this, editor](bool overType) {
                if (editor == FActiveEditor)
                    spdInsert->setChecked(overType);
            });
        }
        connect(spdSyntax, &QToolButton::clicked, this, [this] { spdSyntaxClick(); });
        connect(spdTag, &QToolButton::clicked, this, [this] { spdTagClick(); });
        connect(spdGutter, &QToolButton::clicked, this, [this] { spdGutterClick(); });
        connect(spdWordWrap, &QToolButton::clicked, this, [this] { spdWordWrapClick(); });
        connect(spdFields, &QToolButton::clicked, this, [this] { spdFieldsClick(); });
        connect(spdInsert, &QToolButton::clicked, this, [this] { spdInsertClick(); });
        connect(spdDocuments, &QToolButton::clicked, this, [this] { spdDocumentsClick(spdDocuments); });
        connect(spdDocuments2, &QToolButton::clicked, this, [this] { spdDocumentsClick(spdDocuments2); });
        connect(spdOpenDocument, &QToolButton::clicked, this, [this] { spdOpenDocumentClick(); });
        connect(spdClose, &QToolButton::clicked, this, [this] { spdCloseClick(); });
        connect(spdClose2, &QToolButton::clicked, this, [this] { spdClose2Click(); });
        // A mouse press on a pane's title or drop-down label activates that pane, through
        // eventFilter.
        for (QLabel *label : {lblTitle, lblDropDown, lblTitle2, lblDropDown2})
            label->installEventFilter(this);
        // A left click on the size label refreshes it.
        lblDocWeight->installEventFilter(this);

        // The window starts unsplit.
        ShowSplit(false);
        if (VantorOptions) {
            spdSyntax->setChecked(VantorOptions->HTMLSyntax());
            spdTag->setChecked(VantorOptions->HTMLTagColor());
        }
    } catch (...) {
        ReportFailure(QStringLiteral("FormCreate"), CurrentExceptionText());
    }
    try {
        // Runs while FSetup is still false, so SetDisplay skips loading the colour settings here.
        SetDisplay();
    } catch (...) {
        ReportFailure(QStringLiteral("FormCreate"), CurrentExceptionText());
    }
    try {
        timAutoSave.stop();
        if (VantorOptions) {
            // The auto-save interval is in minutes, at least one: an option of 0 gives 60,000 ms,
            // 5 gives 300,000 ms.
            timAutoSave.setInterval(qMax(1, VantorOptions->AutoSaveTime()) * 60000);
            if (VantorOptions->AutoSave())
                timAutoSave.start();
        }
        connect(&timAutoSave, &QTimer::timeout, this, [this] { timAutoSaveTimer(); });
        // Single-shot and 200 ms long; each selection change restarts it, see
        // DocumentSelectionChange.
        timSelectionChanged.setSingleShot(true);
        timSelectionChanged.setInterval(200);
        connect(&timSelectionChanged, &QTimer::timeout, this, [this] { timSelectionChangedTimer(); });
        timCodeCompletion.setSingleShot(true);
    } catch (...) {
        ReportFailure(QStringLiteral("FormCreate"), CurrentExceptionText());
    }
    FSetup = true;
}

void TfrmDoc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    try {
        // The shown document is refreshed on every show. Then either the open sound plays or, when
        // setup did not finish, the window is closed from the event loop instead of inside the
        // show event.
        ApplyTagHighlighting();
    } catch (...) {
        ReportFailure(QStringLiteral("showEvent"), CurrentExceptionText());
    }
    if (FSetup)
        PlayEventSound(QStringLiteral("VantorOpen"));
    else
        QTimer::singleShot(0, this, [this] { close(); });
}

bool TfrmDoc::eventFilter(QObject *watched, QEvent *event)
{
    try {
        // Focus entering a pane that is not active makes it active and shows its document.
        if (event->type() == QEvent::FocusIn && (watched == txtDocument || watched == txtDocument2)) {
            auto *editor = static_cast<TGenericTextEditor *>(watched);
            if (editor != FActiveEditor)
                ActivateEditor(editor, true);
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (watched == lblDocWeight && mouse->button() == Qt::LeftButton) {
                UpdateDocWeight();
            } else if ((watched == lblTitle || watched == lblDropDown) && FActiveEditor != txtDocument) {
                ActivateEditor(txtDocument, true);
            } else if ((watched == lblTitle2 || watched == lblDropDown2) && FActiveEditor != txtDocument2) {
                ActivateEditor(txtDocument2, true);
            }
        }
    } catch (...) {
        ReportFailure(QStringLiteral("eventFilter"), CurrentExceptionText());
    }
    // No event is swallowed: each one goes on to its target.
    return QWidget::eventFilter(watched, event);
}

void TfrmDoc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

// --- Structure -------------------------------------------------------------

TVTDocument *TfrmDoc::GetDocument() const
{
    try {
        // The shown document is whatever the MDI's active document holds; the window keeps no
        // pointer of its own. An exception from the MDI reads as no document.
        return (MDI && MDI->ActiveDocument) ? MDI->ActiveDocument->GetDocument() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

bool TfrmDoc::IsFirstPaneActive() const
{
    return FActiveEditor == txtDocument;
}

bool TfrmDoc::IsSplit() const
{
    // Split means the second pane exists and is not hidden. isHidden, unlike isVisible, does not
    // depend on whether the window itself is shown.
    return splitEditors_pane2 && !splitEditors_pane2->isHidden();
}

void TfrmDoc::ShowSplit(bool Show)
{
    if (Show) {
        splitEditors_pane2->show();
        // Splits the height evenly; an odd height gives the extra pixel to the lower pane.
        // Example: 301 gives 150 and 151.
        const int half = splitEditors->height() / 2;
        splitEditors->setSizes({half, splitEditors->height() - half});
        // The open-in-second-window button is shown only while the window is unsplit.
        spdOpenDocument->hide();
    } else {
        splitEditors_pane2->hide();
        spdOpenDocument->show();
    }
}

void TfrmDoc::BindDocument(TVTDocument *Doc)
{
    if (!Doc)
        return;
    try {
        // The active document holder is pointed at the active pane first.
        if (MDI && MDI->ActiveDocument)
            MDI->ActiveDocument->SetEditor(FActiveEditor);
        // A change marks its own document only while it is the shown one:
        // a document being loaded in the background is not the shown one.
        QPointer<TfrmDoc> self(this);
        // The callback holds a QPointer, so it does nothing once the window is gone. It marks the
        // window dirty and restarts the selection wait only for changes to the shown document.
        auto mark = [self, Doc] {
            if (self && Doc == self->GetDocument()) {
                self->MarkDirty();
                self->DocumentSelectionChange();
            }
        };
        // All four change callbacks lead to the same mark, whatever arguments they carry.
        Doc->SetOnBufferChange([mark](int, int, int) { mark(); });
        Doc->SetOnBufferChange2([mark](int, int, int) { mark(); });
        Doc->SetOnBufferChange3([mark](QObject *) { mark(); });
        Doc->SetOnBufferChange4([mark](int, int) { mark(); });
        // The tabs and the commands follow the document's dirty state.
        connect(Doc, &TVTDocument::DirtyChanged, this, [this] {
            // The window is the context object, so this connection ends when either the window or
            // the document is destroyed.
            emit DocumentTabsChanged();
            UpdateEditCommands(false);
        });
    } catch (...) {
        ReportFailure(QStringLiteral("BindDocument"), CurrentExceptionText());
    }
}

void TfrmDoc::AttachActiveDocument(bool RestoreSel)
{
    TVTDocument *doc = GetDocument();
    if (!doc)
        return;
    Q_UNUSED(RestoreSel);
    try {
        ApplyTagHighlighting();
    } catch (...) {
        ReportFailure(QStringLiteral("AttachActiveDocument"), CurrentExceptionText());
    }
    // Records the document for the active pane, so activating that pane later shows it again.
    if (FActiveEditor == txtDocument)
        FPane1Document = doc;
    else
        FPane2Document = doc;
    // An untitled document is titled Untitled even if it has a name.
    setActiveTitle(doc->Untitled ? QStringLiteral("Untitled") : displayName(doc));
    UpdateDocWeight();
    try {
        // The new document takes the Insert button's overtype state.
        FActiveEditor->SetIntegerProp(dispOverType, spdInsert->isChecked() ? 1 : 0);
        SetHideSelection(false);
    } catch (...) {
        ReportFailure(QStringLiteral("AttachActiveDocument"), CurrentExceptionText());
    }
    // The search adapter is dropped; PointFindReplaceAtDocument makes a new one for the next
    // search.
    m_searchBuffer.reset();
}

void TfrmDoc::ShowDocumentInPane(TVTDocument *Doc, bool RestoreSel)
{
    if (!MDI)
        return;
    // FTabSwitchEnabled is off only while this code moves the tab, which marks the change as made
    // by the window. A null document selects no tab (-1).
    FTabSwitchEnabled = false;
    if (TMDIHost *h = host())
        h->SetTabIndex(Doc ? MDI->Documents->IndexOf(Doc) : -1);
    FTabSwitchEnabled = true;
    // ShowInEditor is called even for a null document; only the pane bookkeeping and the view
    // restore below are skipped for it.
    MDI->ActiveDocument->ShowInEditor(FActiveEditor, Doc, RestoreSel);
    if (!Doc)
        return;
    if (FActiveEditor == txtDocument)
        FPane1Document = Doc;
    else
        FPane2Document = Doc;
    // Scroll position and folds come back from the document's saved view state.
    RestoreViewState();
}

void TfrmDoc::ActivateEditor(TGenericTextEditor *Editor, bool RestoreSel)
{
    // The active pane's title label is enabled and the other greyed out. An editor that is neither
    // pane changes nothing.
    TVTDocument *paneDocument = nullptr;
    if (Editor == txtDocument) {
        FActiveEditor = txtDocument;
        FActiveTitle = lblTitle;
        paneDocument = FPane1Document;
        lblTitle->setEnabled(true);
        lblTitle2->setEnabled(false);
    } else if (Editor == txtDocument2) {
        FActiveEditor = txtDocument2;
        FActiveTitle = lblTitle2;
        paneDocument = FPane2Document;
        lblTitle->setEnabled(false);
        lblTitle2->setEnabled(true);
    } else {
        return;
    }
    // Each activation shows the pane's recorded document again, which may be null.
    ShowDocumentInPane(paneDocument, RestoreSel);
}

// The view state of a document is where its pane was scrolled to and which
// of its folds were closed, kept in the document while another is shown.
void TfrmDoc::SaveViewState()
{
    TVTDocument *doc = GetDocument();
    if (!doc || !FActiveEditor)
        return;
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    // Three fields in this order: first visible line, horizontal offset, contracted fold lines.
    // RestoreViewState reads them back in the same order.
    out << qint32(FActiveEditor->firstVisibleLine())
        << qint32(FActiveEditor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET)) << FActiveEditor->contractedFolds();
    doc->ViewState = state;
}

void TfrmDoc::RestoreViewState()
{
    TVTDocument *doc = GetDocument();
    if (!doc || !FActiveEditor)
        return;
    // An empty state, meaning none was ever saved, leaves the view as it is apart from the
    // repaint.
    if (!doc->ViewState.isEmpty()) {
        QDataStream in(doc->ViewState);
        qint32 firstLine = 0;
        qint32 offset = 0;
        QList<int> folds;
        in >> firstLine >> offset >> folds;
        // A short or damaged state is reported and not applied, so no half-read values reach the
        // view.
        if (in.status() == QDataStream::Ok) {
            // Folds are closed before scrolling, because the saved first line was taken with those
            // folds closed.
            FActiveEditor->setContractedFolds(folds);
            FActiveEditor->setFirstVisibleLine(firstLine);
            FActiveEditor->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, offset);
        } else {
            ReportFailure(QStringLiteral("RestoreViewState"), QStringLiteral("the saved view state cannot be read"));
        }
    }
    FActiveEditor->viewport()->update();
}

void TfrmDoc::GotoBodyStart()
{
    try {
        TVTDocument *doc = GetDocument();
        if (!doc)
            return;
        // The body tag sits near the top: the text is read in growing
        // pieces from the start, not copied whole out of a large document.
        const int length = doc->GetLength();
        QString text;
        qsizetype body = -1, end = -1;
        // Reads 64 K characters, then four times as much each round, and the whole text once the
        // next read would pass a quarter of it. Example: for 1,000,000 characters it reads 65,536,
        // then 262,144, then 1,000,000. The loop stops when the '>' after '<BODY' is found with
        // two characters after it, or when the whole text has been read.
        for (int read = 64 * 1024;; read = read > length / 4 ? length : read * 4) {
            text = doc->GetTextRange(0, qMin(read, length));
            body = text.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
            end = body < 0 ? -1 : text.indexOf(QLatin1Char('>'), body);
            // Two more characters tell the line end after the tag.
            if ((end >= 0 && end + 2 < text.size()) || read >= length)
                break;
        }
        // With no body tag, or an unclosed one, the caret stays where it is.
        if (body < 0 || end < 0)
            return;
        // The caret goes just past the '>' and past one CRLF or LF after it, so it lands at the
        // start of the next line.
        int pos = int(end) + 1;
        if (text.mid(pos, 2) == QLatin1String("\r\n"))
            pos += 2;
        else if (pos < text.size() && text.at(pos) == QLatin1Char('\n'))
            pos += 1;
        // A length of zero gives a caret with no selection.
        MDI->ActiveDocument->SelectRange(pos, 0);
    } catch (...) {
        ReportFailure(QStringLiteral("GotoBodyStart"), CurrentExceptionText());
    }
}

void TfrmDoc::MarkDirty()
{
    TVTDocument *doc = GetDocument();
    if (!doc)
        return;
    // The document itself turns dirty on every change; the window shows
    // it once.
    if (!doc->GetDirty() || !stateOf(doc).DirtyShown) {
        // SetDirty runs only when the document is clean or the window has not yet shown it as
        // dirty. Later changes skip it, which saves a tab and command update on every keystroke.
        SetDirty(true);
        FPavixDirty = true;
    }
}

void TfrmDoc::SetDirty(bool Value)
{
    TVTDocument *doc = GetDocument();
    if (!doc)
        return;
    try {
        doc->SetDirty(Value);
        stateOf(doc).DirtyShown = Value;
        emit DocumentTabsChanged();
        UpdateEditCommands(false);
    } catch (...) {
        ReportFailure(QStringLiteral("SetDirty"), CurrentExceptionText());
    }
}

// The key table of the panes. The hook also sees the shortcut check that
// comes before each press (ShortcutOverride): a row runs on the check when
// there is one, and the press that follows is then stopped or passed on
// by the same answer without running the row again.
void TfrmDoc::DocumentWndProc(QKeyEvent *Message, bool &Handled)
{
    // Without a document no key is handled; everything goes on to the editor.
    if (!GetDocument())
        return;
    // Modifiers are compared exactly, so for example Ctrl+Shift+Insert matches neither the Ctrl
    // row nor the Shift row.
    const Qt::KeyboardModifiers mods = Message->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = Message->key();
    const bool shift = mods == Qt::ShiftModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Space inserts the &nbsp; entity at the start of the selection.
    if (key == Qt::Key_Space && ctrlShift) {
        RunDocCommand(this, [](TDocCommands &c) { c.InsertText(QStringLiteral("&nbsp;"), c.GetSelStart()); });
        Handled = true;
    } else if (key == Qt::Key_Delete && shift) {
        // Shift+Delete, Ctrl+Insert and Shift+Insert are taken here. Cut and paste go through the
        // editor's methods, which run inside an undo group.
        FActiveEditor->cut();
        Handled = true;
    } else if (key == Qt::Key_Insert && ctrl) {
        FActiveEditor->copy();
        Handled = true;
    } else if (key == Qt::Key_Insert && shift) {
        FActiveEditor->paste();
        Handled = true;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift) {
        RunDocCommand(this, [](TDocCommands &c) { c.InsertLineBreak(); });
        Handled = true;
    } else if (key == Qt::Key_F3) {
        // F3 searches again but leaves Handled false.
        FindNext();
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && (ctrl || ctrlShift)) {
        // Ctrl+digit stores into a clipboard slot and Ctrl+Shift+digit pastes from one. The slot
        // is named by the digit character: Key_3 gives slot '3'.
        const QChar digit(char16_t(u'0' + (key - Qt::Key_0)));
        RunDocCommand(this, [&](TDocCommands &c) {
            if (ctrlShift)
                c.PasteClipboardSlot(digit);
            else
                c.StoreClipboardSlot(digit);
        });
    } else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
        // On the press, not the release: the MDI area takes Ctrl+Tab's
        // press and release for itself and only the shortcut check that
        // comes first reaches the pane.
        NextDocumentTab(!(mods & Qt::ShiftModifier) && key != Qt::Key_Backtab);
        Handled = true;
    }
}

void TfrmDoc::FormKeyUp(QKeyEvent *Message, bool &Handled)
{
    // Auto-repeated releases are skipped, so holding '<' down adds one '>' only at the final
    // release.
    if (!GetDocument() || Message->isAutoRepeat())
        return;
    Q_UNUSED(Handled);
    if (Message->key() == Qt::Key_Less && VantorOptions && VantorOptions->HTMLCloseTag()) {
        // Typing "<" gets its ">" with the caret between them.
        RunDocCommand(this, [](TDocCommands &c) {
            // The '>' goes in at the caret and the caret is put back in front of it, so it ends up
            // between '<' and '>'.
            const int at = c.GetSelStart();
            c.InsertText(QStringLiteral(">"), at);
            c.SetCaretPos(at);
        });
    }
}

void TfrmDoc::NextDocumentTab(bool Forward)
{
    TMDIHost *h = host();
    if (!h || h->TabCount() <= 0)
        return;
    const int count = h->TabCount();
    // Wraps in both directions; adding count-1 steps back without going negative. Example with 4
    // tabs: forward from 3 gives 0, back from 0 gives 3.
    const int index = (h->TabIndex() + (Forward ? 1 : count - 1)) % count;
    // The tab is moved with switching disabled, then MDI->SwitchTo makes the switch itself.
    FTabSwitchEnabled = false;
    h->SetTabIndex(index);
    FTabSwitchEnabled = true;
    MDI->SwitchTo(index);
}

void TfrmDoc::ActivateWindow()
{
    // A closed window, a close-all in progress or an unfinished setup skip activation. FActivating
    // is true only while the updates and focus change below run.
    if (m_closed || ClosingAllDocuments || !FSetup)
        return;
    FActivating = true;
    emit DocumentTabsChanged();
    UpdateEditCommands(true);
    setFocus();
    FActivating = false;
}

void TfrmDoc::SetDisplay()
{
    try {
        LoadEditorSettings();
        ApplyTagHighlighting();
        // Colour settings are loaded only once setup has finished; the call from FormCreate skips
        // them.
        if (FSetup)
            LoadColorSettings();
        // Every open document gets its validity colours, then the shown one is recoloured.
        if (MDI) {
            for (int i = 0; i < MDI->GetCount(); ++i)
                MDI->ApplyValidityColors(MDI->Documents->GetDocument(i));
            MDI->ActiveDocument->RefreshColoring();
        }
        if (!VantorOptions)
            return;
        struct Copied
        {
            int dispId;
            int value;
        };
        // These three options are set on pane 1 and copied to pane 2 by reading them back, so pane
        // 2 gets whatever pane 1 stored.
        const Copied copied[] = {
            {dispShowLineNumber, VantorOptions->LineGutter() ? 1 : 0},
            {dispGutterPattern, VantorOptions->ImageGutter() ? 1 : 0},
            {dispDimWhitespace, VantorOptions->EditDimWhiteSpace() ? 1 : 0},
        };
        for (const Copied &c : copied) {
            txtDocument->SetIntegerProp(c.dispId, c.value);
            txtDocument2->SetIntegerProp(c.dispId, txtDocument->GetIntegerProp(c.dispId));
        }
        for (TGenericTextEditor *editor : {txtDocument, txtDocument2}) {
            editor->SetIntegerProp(dispRightMarginVisible, VantorOptions->EditRightM() ? 1 : 0);
            editor->SetIntegerProp(dispRightMargin, VantorOptions->EditRightMSize());
            editor->SetIntegerProp(dispAutoIndent, VantorOptions->EditAutoIndent() ? 1 : 0);
            editor->SetIntegerProp(dispTabAsSpaces, VantorOptions->EditTabsAsSpaces() ? 1 : 0);
            editor->SetIntegerProp(dispTabSize, VantorOptions->EditTabSize());
        }
        // When the gutter option is on, both panes get its width; when off, both get 0. The button
        // follows the option.
        if (VantorOptions->ShowGutter()) {
            txtDocument->SetIntegerProp(dispGutterWidth, VantorOptions->GutterWidth());
            txtDocument2->SetIntegerProp(dispGutterWidth, txtDocument->GetIntegerProp(dispGutterWidth));
            spdGutter->setChecked(true);
        } else {
            txtDocument->SetIntegerProp(dispGutterWidth, 0);
            txtDocument2->SetIntegerProp(dispGutterWidth, 0);
            spdGutter->setChecked(false);
        }
        ApplyWordWrap();
        // The button reads the wrap state back from pane 1, not from the option.
        spdWordWrap->setChecked(txtDocument->GetIntegerProp(dispWordWrap) != 0);
        spdFields->setChecked(VantorOptions->EditPara());
        ShowHiddenFields(spdFields->isChecked());
        // The interval is the same as in FormCreate. Here the timer is also stopped when auto-save
        // is off, so a changed option takes effect.
        timAutoSave.setInterval(qMax(1, VantorOptions->AutoSaveTime()) * 60000);
        if (VantorOptions->AutoSave())
            timAutoSave.start();
        else
            timAutoSave.stop();
    } catch (...) {
        ReportFailure(QStringLiteral("SetDisplay"), CurrentExceptionText());
    }
}

void TfrmDoc::ApplyWordWrap()
{
    // Both panes wrap alike. The bottom scroll bar is shown only while pane 1 does not wrap.
    const int wrap = (VantorOptions && VantorOptions->EditWordWrap()) ? 1 : 0;
    txtDocument->SetIntegerProp(dispWordWrap, wrap);
    txtDocument2->SetIntegerProp(dispWordWrap, wrap);
    scrDocumentH->setVisible(txtDocument->GetIntegerProp(dispWordWrap) == 0);
}

void TfrmDoc::ShowHiddenFields(bool Show)
{
    txtDocument->SetIntegerProp(dispShowHidden, Show ? 1 : 0);
    txtDocument2->SetIntegerProp(dispShowHidden, Show ? 1 : 0);
}

void TfrmDoc::SetHideSelection(bool Hide)
{
    txtDocument->SetIntegerProp(dispHideSelection, Hide ? 1 : 0);
    txtDocument2->SetIntegerProp(dispHideSelection, Hide ? 1 : 0);
}

void TfrmDoc::ApplyTagHighlighting()
{
    try {
        // Only the shown document is refreshed.
        if (TVTDocument *doc = GetDocument())
            doc->Refresh();
    } catch (...) {
        ReportFailure(QStringLiteral("ApplyTagHighlighting"), CurrentExceptionText());
    }
}

void TfrmDoc::LoadColorSettings()
{
    if (!MDI)
        return;
    // Each document has its own try, so one failure does not stop the others from loading.
    for (int i = 0; i < MDI->GetCount(); ++i) {
        try {
            if (TVTDocument *doc = MDI->Documents->GetDocument(i))
                doc->LoadColorSettings();
        } catch (...) {
            ReportFailure(QStringLiteral("LoadColorSettings"), CurrentExceptionText());
        }
    }
}

void TfrmDoc::LoadEditorSettings()
{
    // The appearance file belongs to the editor appearance settings, which
    // are not built yet: one that is there is not read, and that is said.
    if (!AppearanceFile.isEmpty() && QFileInfo::exists(AppearanceFile))
        ReportFailure(QStringLiteral("LoadEditorSettings"),
                      QStringLiteral("The editor appearance settings are not available yet."));
}

void TfrmDoc::UpdateDocWeight()
{
    // The buffer holds the text as UTF-8: its byte count needs no copy.
    TVTDocument *doc = GetDocument();
    // Sizes of 1024 bytes or more show in whole Kb, rounded down: 1,535 bytes shows "1Kb ", and
    // 1,023 shows "1023 Bytes ".
    const qint64 n = (doc && doc->GetTextBuffer()) ? doc->GetTextBuffer()->byteLength() : 0;
    if (n >= 1024)
        lblDocWeight->setText(QString::number(n / 1024) + QStringLiteral("Kb "));
    else
        lblDocWeight->setText(QString::number(n) + QStringLiteral(" Bytes "));
}

void TfrmDoc::UpdateEditCommands(bool Full)
{
    // Emits the tab change as well, so callers need not; Full is passed on unchanged.
    emit DocumentTabsChanged();
    emit EditCommandsChanged(Full);
}

void TfrmDoc::setActiveTitle(const QString &Text)
{
    // A window with no active title label changes nothing.
    if (FActiveTitle)
        FActiveTitle->setText(Text);
}

// --- Properties --------------------------------------------------------------

QString TfrmDoc::GetFileName() const
{
    try {
        TVTDocument *doc = GetDocument();
        return doc ? doc->FileName : QString();
    } catch (...) {
        return QString();
    }
}

void TfrmDoc::SetFileName(const QString &Value)
{
    if (TVTDocument *doc = GetDocument())
        doc->FileName = Value;
}

QString TfrmDoc::GetPreviewFileName() const
{
    // PreviewTempFile, when set, replaces the default temporary name in the temp folder.
    QString temp = PreviewTempFile;
    if (temp.isEmpty())
        temp = VantorFolders::tempFolder() + QStringLiteral("~vtprev.htm");
    return docfiles::PreviewFiles().PreviewFileFor(GetFileName(), temp);
}

bool TfrmDoc::GetDirty() const
{
    TVTDocument *doc = GetDocument();
    return doc && doc->GetDirty();
}

QString TfrmDoc::GetSelText() const
{
    try {
        // No MDI, no document or an exception all give an empty string.
        return (MDI && GetDocument()) ? MDI->ActiveDocument->GetSelText() : QString();
    } catch (...) {
        return QString();
    }
}

void TfrmDoc::SetSelText(const QString &Value)
{
    try {
        if (MDI && GetDocument())
            MDI->ActiveDocument->SetSelText(Value);
    } catch (...) {
        ReportFailure(QStringLiteral("SetSelText"), CurrentExceptionText());
    }
}

QString TfrmDoc::GetText() const
{
    try {
        TVTDocument *doc = GetDocument();
        return doc ? doc->GetText() : QString();
    } catch (...) {
        return QString();
    }
}

void TfrmDoc::SetText(const QString &Value)
{
    try {
        if (TVTDocument *doc = GetDocument())
            doc->SetText(Value);
    } catch (...) {
        ReportFailure(QStringLiteral("SetText"), CurrentExceptionText());
    }
}

int TfrmDoc::GetDocLength() const
{
    try {
        TVTDocument *doc = GetDocument();
        return doc ? doc->GetLength() : 0;
    } catch (...) {
        return 0;
    }
}

bool TfrmDoc::GetInternetFile() const
{
    TVTDocument *doc = GetDocument();
    return doc && doc->InternetFile;
}

void TfrmDoc::SetInternetFile(bool Value)
{
    if (TVTDocument *doc = GetDocument())
        doc->InternetFile = Value;
}

QString TfrmDoc::GetInternetFileName() const
{
    TVTDocument *doc = GetDocument();
    return doc ? doc->InternetFileName : QString();
}

void TfrmDoc::SetInternetFileName(const QString &Value)
{
    if (TVTDocument *doc = GetDocument())
        doc->InternetFileName = Value;
}

// --- File operations -----------------------------------------------------------

QString TfrmDoc::newBackupSource()
{
    // Each call makes a new temporary file in the temp folder; the caller stores its name in the
    // document's state.
    return CreateTempFileIn(VantorFolders::tempFolder());
}

QString TfrmDoc::BackupSource() const
{
    TVTDocument *doc = GetDocument();
    return doc ? m_states.value(doc).BackupSource : QString();
}

void TfrmDoc::OpenFile(const QString &FileName, int Kind)
{
    // .bvx files are converted and opened through ImportBrevantFile instead.
    if (docfiles::ExtractFileExtension(FileName) == QLatin1String(".bvx")) {
        ImportBrevantFile(FileName);
        return;
    }
    // A missing file or a failed open leaves the window as it was, with no message.
    if (!QFileInfo::exists(FileName))
        return;
    if (!MDI || !MDI->OpenDocument(FileName, QString(), false, Kind))
        return;
    TVTDocument *doc = GetDocument();
    if (!doc)
        return;
    // Each opened document gets a new backup source. With backups on, the text is written there
    // straight away, so the backup source holds the file as it was opened.
    stateOf(doc).BackupSource = newBackupSource();
    if (VantorOptions && VantorOptions->BackupFiles())
        SaveToFile(stateOf(doc).BackupSource);
    setActiveTitle(FileName);
    // A freshly opened document counts as clean.
    SetDirty(false);
    FPavixDirty = true;
    AddToRecentFiles(FileName);
}

void TfrmDoc::OpenRemoteFile(const QString &LocalFile, const QString &RemoteName, const FTP_SITE_INFO &Site)
{
    try {
        if (!QFileInfo::exists(LocalFile) || !MDI)
            return;
        const QString backup = newBackupSource();
        if (!MDI->OpenDocument(LocalFile, RemoteName, false, dtHTML))
            return;
        TVTDocument *doc = GetDocument();
        if (!doc)
            return;
        stateOf(doc).RemoteSite = Site;
        stateOf(doc).BackupSource = backup;
        // The local copy stays the document's file.
        doc->FileName = LocalFile;
        // Marked remote: SaveDocument refuses it, and closing deletes this local copy.
        SetInternetFile(true);
        if (VantorOptions && VantorOptions->BackupFiles())
            SaveToFile(backup);
        setActiveTitle(GetInternetFileName());
        SetDirty(false);
        FPavixDirty = true;
        UpdateEditCommands(false);
        setFocus();
    } catch (...) {
        ReportFailure(QStringLiteral("OpenRemoteFile"), CurrentExceptionText());
    }
}

void TfrmDoc::ImportBrevantFile(const QString &FileName)
{
    if (!QFileInfo::exists(FileName))
        return;
    DocWindowPrompts().ShowStatus(QStringLiteral("Converting Brevant file..."));
    // The converted page's path is worked out before converting, from the source name and the two
    // folders given.
    const QString target =
        docfiles::SiblingTargetFile(FileName, GetBrevantPath(), VantorFolders::programFolder());
    QString html;
    try {
        // Any exception from the conversion counts as a failed conversion.
        html = ImportBrevantDocument(FileName);
    } catch (...) {
        html.clear();
    }
    // An empty or failed conversion is reported; nothing is written over
    // an existing page and nothing is opened.
    bool written = false;
    if (!html.isEmpty()) {
        // The target's folder is created if needed. QSaveFile writes to a temporary file and
        // replaces the target only when commit succeeds, so a failed write leaves any existing
        // page intact.
        QDir().mkpath(QFileInfo(target).path());
        QSaveFile out(target);
        if (out.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = html.toUtf8();
            // written needs every byte to be written and the commit to succeed.
            written = out.write(bytes) == bytes.size() && out.commit();
        }
    }
    if (written && MDI) {
        const QString backup = newBackupSource();
        if (MDI->OpenDocument(target, QString(), false, dtHTML)) {
            if (TVTDocument *doc = GetDocument()) {
                stateOf(doc).BackupSource = backup;
                if (VantorOptions && VantorOptions->BackupFiles())
                    SaveToFile(backup);
                SetDirty(false);
                FPavixDirty = true;
                setActiveTitle(target);
                // The recent-files list gets the original .bvx name, not the converted page.
                AddToRecentFiles(FileName);
                UpdateEditCommands(false);
            }
        }
    } else {
        DocWindowPrompts().ShowError(QStringLiteral("An error has occurred while converting your Brevant file."));
    }
    // The status line is cleared whether the import worked or not.
    DocWindowPrompts().ShowStatus(QString());
}

void TfrmDoc::NewDocument(const QString &TemplateFile)
{
    try {
        if (!MDI)
            return;
        // A template that exists is opened and has its create fields expanded; otherwise a new
        // empty document gets the built-in text.
        if (!TemplateFile.isEmpty() && QFileInfo::exists(TemplateFile)) {
            if (MDI->OpenDocument(TemplateFile, QString(), true, dtHTML))
                ApplyCreateFields();
        } else if (MDI->NewDocument(dtHTML)) {
            // The built-in text stands in for the Normal template, line ends included.
            if (TVTDocument *doc = GetDocument(); doc && doc->GetTextBuffer())
                doc->GetTextBuffer()->setLineEnd(vantor::detectLineEnd(DefaultDocumentText, vantor::LineEnd::CrLf));
            // The line end was set on the buffer before the text, with CRLF as the fallback when
            // DefaultDocumentText shows no kind, so SetText stores the text with that kind.
            SetText(DefaultDocumentText);
        }
        // This runs whether or not opening succeeded; without a document only the title and
        // commands change.
        TVTDocument *doc = GetDocument();
        SetDirty(false);
        if (doc)
            stateOf(doc).BackupSource = newBackupSource();
        setActiveTitle(QStringLiteral("Untitled"));
        UpdateEditCommands(false);
        setFocus();
    } catch (...) {
        ReportFailure(QStringLiteral("NewDocument"), CurrentExceptionText());
    }
}

void TfrmDoc::ApplyCreateFields()
{
    if (!GetDocument() || !createFieldExpander())
        return;
    int count = 0;
    const QString text = GetText();
    // The expander returns the new text; the count it fills in is not read here.
    const QString result = createFieldExpander()(text, GetFileName(), count);
    // An empty or unchanged result leaves the document alone, so SetText runs only on a real
    // change.
    if (!result.isEmpty() && result != text)
        SetText(result);
}

void TfrmDoc::remoteNotAvailable()
{
    DocWindowPrompts().ShowError(
        QStringLiteral("Saving to a remote site is not available in this version. "
                       "Use Save As to save the document to a local file."));
}

bool TfrmDoc::SaveDocument()
{
    TVTDocument *doc = GetDocument();
    // No document counts as saved.
    if (!doc)
        return true;
    if (doc->InternetFile) {
        // The upload of a remote document comes with the internet-sites
        // support; until then the document stays dirty.
        remoteNotAvailable();
        return false;
    }
    // A document never saved before goes through Save As.
    if (GetFileName().isEmpty())
        return SaveDocumentAs();
    try {
        // With backups on, the backup source, which holds the text as of the last open or save,
        // goes to the backup name. Then the current text is written over the backup source.
        if (VantorOptions && VantorOptions->BackupFiles()) {
            const QString backupName = docfiles::BackupFileName(GetFileName(), VantorOptions->AutoSaveDirectory(),
                                                                VantorOptions->BackupExt());
            const QString source = stateOf(doc).BackupSource;
            if (!backupName.isEmpty() && !source.isEmpty()) {
                docfiles::ReplaceFileWithCopy(source, backupName);
                SaveToFile(source);
            }
        }
    } catch (...) {
        // A backup failure is reported but does not stop the save.
        ReportFailure(QStringLiteral("SaveDocument"), CurrentExceptionText());
    }
    // A failed save leaves the document dirty.
    if (!SaveToFile(GetFileName()))
        return false;
    SetDirty(false);
    afterSaveRefresh();
    return true;
}

void TfrmDoc::afterSaveRefresh()
{
    UpdateEditCommands(false);
}

bool TfrmDoc::SaveDocumentAs()
{
    TVTDocument *doc = GetDocument();
    if (!doc)
        return false;
    TFileDialog dialog(this);
    // The current backup source file is deleted before the dialog opens, whether or not the dialog
    // is cancelled.
    DeleteBackupSource();
    dialog.OpenFile = false;
    if (VantorOptions) {
        dialog.InitialDir = VantorOptions->DocumentDirectory();
        dialog.DefaultExt = VantorOptions->DefaultDocExtension();
    }
    dialog.WinOptions = ofOverwritePrompt | ofHideReadOnly;
    dialog.CustomOptions = ptofOverwritePrompt | ptofHideReadOnly;
    dialog.Filter = SaveDocumentFilter;
    if (!dialog.Execute())
        return false;
    const QString chosen = dialog.Filename;
    const QString oldName = doc->FileName;
    const bool oldInternet = doc->InternetFile;
    if (VantorOptions)
        VantorOptions->SetLastHTMLDir(QFileInfo(chosen).path());
    // The document takes the new name before saving, because SaveToFile saves the shown document
    // and its encoding notice uses the document's name. On failure both the name and the remote
    // flag go back.
    doc->InternetFile = false;
    doc->FileName = chosen;
    if (!SaveToFile(chosen)) {
        // The document keeps the name it had: nothing was saved under the new one.
        doc->FileName = oldName;
        doc->InternetFile = oldInternet;
        return false;
    }
    // The backup source then takes the newly saved text.
    if (VantorOptions && VantorOptions->BackupFiles() && !stateOf(doc).BackupSource.isEmpty())
        SaveToFile(stateOf(doc).BackupSource);
    // The preview for the old name is released only when the name actually changed.
    if (!oldName.isEmpty() && oldName != chosen)
        docfiles::PreviewFiles().Release(oldName);
    SetDirty(false);
    setActiveTitle(chosen);
    MDI->SetDocumentName(false, chosen);
    AddToRecentFiles(chosen);
    afterSaveRefresh();
    return true;
}

bool TfrmDoc::SaveRemote()
{
    remoteNotAvailable();
    return false;
}

bool TfrmDoc::SaveToFile(const QString &FileName)
{
    TVTDocument *doc = GetDocument();
    // Saves the shown document under any name without renaming it; it is used both for the real
    // file and for backup copies. No document reports success; an exception reports failure.
    if (!doc)
        return true;
    try {
        bool encodingChanged = false;
        const bool saved = doc->SaveToFile(FileName, &encodingChanged);
        // Said once: from now on the document is UTF-8.
        if (encodingChanged) {
            // The notice names the document's file, or the target when the document has no name.
            const QString name = QFileInfo(doc->FileName.isEmpty() ? FileName : doc->FileName).fileName();
            // The notice is also kept in m_encodingNotice so AutoSaveDocument can show it after
            // the save.
            m_encodingNotice =
                QStringLiteral("%1 is now saved as UTF-8: Windows-1252 cannot hold all of its characters.").arg(name);
            DocWindowPrompts().ShowStatus(m_encodingNotice);
        }
        return saved;
    } catch (...) {
        return false;
    }
}

int TfrmDoc::CheckSave()
{
    // A clean document needs no question and counts as Yes.
    if (!GetDirty())
        return mrYes;
    QString name = GetFileName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    // A remote document is named by its tab caption, a local one by its file name without the
    // folder.
    if (GetInternetFile())
        name = TMDI::TabCaption(GetInternetFileName());
    else
        name = QFileInfo(name).fileName();
    const int answer = DocWindowPrompts().AskYesNoCancel(QStringLiteral("Save changes to ") + name + QStringLiteral("?"));
    // Yes followed by a failed or refused save becomes Cancel, so the caller does not close an
    // unsaved document. No returns mrNo and the changes are discarded.
    if (answer == mrYes && !SaveDocument())
        return mrCancel;
    return answer;
}

void TfrmDoc::timAutoSaveTimer()
{
    try {
        AutoSaveDocument();
    } catch (...) {
        ReportFailure(QStringLiteral("timAutoSaveTimer"), CurrentExceptionText());
    }
}

void TfrmDoc::AutoSaveDocument()
{
    const QString name = GetFileName();
    // Only a named document whose file exists is auto-saved; untitled documents and ones whose
    // file has gone are skipped.
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    DocWindowPrompts().ShowStatus(QStringLiteral("AutoSaving Document..."));
    // The notice is cleared so that only an encoding change in this save is shown; otherwise the
    // status reads "None".
    m_encodingNotice.clear();
    SaveDocument();
    // A change of encoding during the save stays on the status line.
    DocWindowPrompts().ShowStatus(m_encodingNotice.isEmpty() ? QStringLiteral("None") : m_encodingNotice);
}

void TfrmDoc::DeleteBackupSource()
{
    const QString source = BackupSource();
    // Only an existing backup source file is deleted.
    if (!source.isEmpty() && QFileInfo::exists(source))
        QFile::remove(source);
}

void TfrmDoc::ReleasePreview()
{
    // The built-in preview lets go of its file when it exists.
}

void TfrmDoc::forgetDocument(TVTDocument *Doc)
{
    // The window drops its state for the document and clears any pane that showed it, so no pane
    // refers to a closed document.
    m_states.remove(Doc);
    if (FPane1Document == Doc)
        FPane1Document = nullptr;
    if (FPane2Document == Doc)
        FPane2Document = nullptr;
}

// --- Closing -------------------------------------------------------------------

void TfrmDoc::closeEvent(QCloseEvent *event)
{
    // An exception in the close query counts as "don't close".
    bool canClose = false;
    try {
        canClose = FormCloseQuery();
    } catch (...) {
        canClose = false;
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    // From here on ActivateWindow does nothing for this window.
    m_closed = true;
    try {
        FormClose();
    } catch (...) {
        ReportFailure(QStringLiteral("closeEvent"), CurrentExceptionText());
    }
    event->accept();
}

bool TfrmDoc::FormCloseQuery()
{
    // A close request closes one document, the shown one. The window itself closes only when no
    // tab is left.
    ModalResult = mrOk;
    bool canClose = true;
    bool secondView = false;
    TMDIHost *h = host();
    auto noTabLeft = [h] { return !h || h->TabCount() == 0; };
    try {
        // Setup never finished: the document is dropped without any question. The window closes
        // only if no tab is left; otherwise the selected tab is shown.
        if (!FSetup) {
            if (MDI) {
                forgetDocument(GetDocument());
                MDI->CloseActiveDocument();
            }
            canClose = noTabLeft();
            if (h && h->TabIndex() >= 0)
                MDI->SwitchTo(h->TabIndex());
            return canClose;
        }
        int answer = mrYes;
        TVTDocument *doc = GetDocument();
        // A second view is the same document shown in both panes of a split window. Closing that
        // view asks nothing and leaves the document open.
        secondView = FPane1Document == FPane2Document && MDI && MDI->GetCount() > 0 && IsSplit();
        if (!secondView) {
            answer = CheckSave();
            // After Yes or No, a named local file is added to the reopen list when both reopen
            // options are on.
            if (answer != mrCancel && VantorOptions && VantorOptions->ReopenFiles() &&
                VantorOptions->RecordingFiles() && !GetFileName().isEmpty() && !GetInternetFile())
                VantorOptions->SetFilestoReopen(
                    docfiles::AppendReopenFile(VantorOptions->FilestoReopen(), GetFileName()));
        }
        if (answer == mrCancel) {
            ModalResult = mrCancel;
            return false;
        }
        // Which pane was active decides how paneFixUp rearranges the panes.
        const bool pane2WasActive = FActiveEditor == txtDocument2;
        if (!secondView && doc) {
            docfiles::PreviewFiles().Release(doc->FileName);
            // A remote document's local copy is deleted on close.
            if (doc->InternetFile && !doc->FileName.isEmpty())
                QFile::remove(doc->FileName);
            DeleteBackupSource();
            ReleasePreview();
            forgetDocument(doc);
            MDI->CloseActiveDocument();
            emit DocumentTabsChanged();
        }
        PlayEventSound(QStringLiteral("VantorClose"));
        canClose = noTabLeft();
        // FSetup stays true while documents remain, so the window keeps working; with none left it
        // becomes false.
        FSetup = !canClose;
        if (!canClose)
            paneFixUp(pane2WasActive);
    } catch (...) {
        ReportFailure(QStringLiteral("FormCloseQuery"), CurrentExceptionText());
    }
    return canClose;
}

void TfrmDoc::paneFixUp(bool Pane2WasActive)
{
    if (!MDI || MDI->GetCount() == 0)
        return;
    TMDIHost *h = host();
    // If pane 2 was active, the split is removed and pane 1 is shown. If pane 1 was active in a
    // split, pane 2's document moves to pane 1 and the split is removed. Unsplit, the selected tab
    // is shown.
    if (Pane2WasActive) {
        ShowSplit(false);
        FPane2Document = nullptr;
        ActivateEditor(txtDocument, true);
        // When pane 1 has no recorded document, it shows the selected tab.
        if (!FPane1Document && h && h->TabIndex() >= 0)
            MDI->SwitchTo(h->TabIndex());
    } else if (IsSplit()) {
        // FPane1Document is set before activating, so ActivateEditor shows pane 2's document in
        // pane 1.
        FPane1Document = FPane2Document;
        ActivateEditor(txtDocument, true);
        ShowSplit(false);
    } else if (h && h->TabIndex() >= 0) {
        MDI->SwitchTo(h->TabIndex());
    }
}

void TfrmDoc::FormClose()
{
    // The gutter width is saved from pane 1, and only while the gutter is on.
    if (spdGutter->isChecked() && VantorOptions)
        VantorOptions->SetGutterWidth(txtDocument->GetIntegerProp(dispGutterWidth));
    // All three timers stop, so none fires on a closed window.
    timAutoSave.stop();
    timSelectionChanged.stop();
    timCodeCompletion.stop();
    UpdateEditCommands(false);
}

// --- Bottom bar and title bars ---------------------------------------------------

void TfrmDoc::spdSyntaxClick()
{
    // The option is stored, then the shown document is refreshed with it.
    if (VantorOptions)
        VantorOptions->SetHTMLSyntax(spdSyntax->isChecked());
    ApplyTagHighlighting();
}

void TfrmDoc::spdTagClick()
{
    if (VantorOptions)
        VantorOptions->SetHTMLTagColor(spdTag->isChecked());
    ApplyTagHighlighting();
}

void TfrmDoc::spdGutterClick()
{
    const bool down = spdGutter->isChecked();
    if (VantorOptions)
        VantorOptions->SetShowGutter(down);
    // The width comes from the option when the gutter is turned on and is 0 when it is off; with
    // no options it is 0.
    const int width = (down && VantorOptions) ? VantorOptions->GutterWidth() : 0;
    txtDocument->SetIntegerProp(dispGutterWidth, width);
    txtDocument2->SetIntegerProp(dispGutterWidth, width);
}

void TfrmDoc::spdWordWrapClick()
{
    if (VantorOptions)
        VantorOptions->SetEditWordWrap(spdWordWrap->isChecked());
    ApplyWordWrap();
}

void TfrmDoc::spdFieldsClick()
{
    if (VantorOptions)
        VantorOptions->SetEditPara(spdFields->isChecked());
    ShowHiddenFields(spdFields->isChecked());
}

void TfrmDoc::spdInsertClick()
{
    // Only the active pane's overtype changes; AttachActiveDocument applies the button's state
    // again whenever a document is shown.
    FActiveEditor->SetIntegerProp(dispOverType, spdInsert->isChecked() ? 1 : 0);
}

void TfrmDoc::chooseDocument(QToolButton *Button, const std::function<void(int)> &Chosen)
{
    if (!MDI)
        return;
    // Lists every open document by display name in a popup under the button, with the current tab
    // preselected. Chosen receives the picked index when the list closes with a selection; when
    // the list loses activation, focus goes back to the active pane.
    QStringList names;
    for (int i = 0; i < MDI->GetCount(); ++i)
        names << displayName(MDI->Documents->GetDocument(i));
    auto *list = new TfrmGenericList(this);
    list->SetItems(names);
    list->SetSelectedIndex(host() ? host()->TabIndex() : -1);
    QPointer<TfrmDoc> self(this);
    // The handlers hold a QPointer, so they do nothing if the window is gone first.
    list->SetCloseHandler([self, Chosen](TfrmGenericList &l) {
        if (self && l.GetSelectedIndex() >= 0)
            Chosen(l.GetSelectedIndex());
    });
    list->SetDeactivateHandler([self] {
        if (self && MDI && MDI->GetCount() > 0 && self->FActiveEditor)
            self->FActiveEditor->setFocus();
    });
    // The popup opens at the button's lower-left corner, in screen coordinates.
    list->ShowAt(Button->mapToGlobal(QPoint(0, Button->height())));
}

void TfrmDoc::spdDocumentsClick(QToolButton *Button)
{
    TGenericTextEditor *pane = Button == spdDocuments2 ? txtDocument2 : txtDocument;
    // The button's pane becomes active before the list opens.
    if (pane != FActiveEditor)
        ActivateEditor(pane, true);
    chooseDocument(Button, [this](int index) {
        if (TMDIHost *h = host())
            h->SetTabIndex(index);
    });
}

void TfrmDoc::spdOpenDocumentClick()
{
    // The chosen document goes to pane 2, splitting the window if needed. Pending events are
    // processed before the split and again after activation.
    chooseDocument(spdOpenDocument, [this](int index) {
        QCoreApplication::processEvents();
        if (!IsSplit())
            ShowSplit(true);
        FPane2Document = MDI->Documents->GetDocument(index);
        ActivateEditor(txtDocument2, true);
        QCoreApplication::processEvents();
    });
}

void TfrmDoc::spdCloseClick()
{
    // The button is disabled during the close so that a second click cannot start another one.
    // Pane 1 is made active first, so the close query closes pane 1's document.
    spdClose->setEnabled(false);
    if (FActiveEditor != txtDocument)
        ActivateEditor(txtDocument, true);
    close();
    spdClose->setEnabled(true);
}

void TfrmDoc::spdClose2Click()
{
    // Pane 2 is made active first, so the close query closes pane 2's document.
    if (FActiveEditor != txtDocument2)
        ActivateEditor(txtDocument2, true);
    close();
}

void TfrmDoc::DocumentSelectionChange()
{
    // Records when the change happened and restarts the single-shot timer, unless it is suspended.
    FLastSelectionTick = QDateTime::currentMSecsSinceEpoch();
    if (!FSelectionTimerSuspended)
        timSelectionChanged.start();
}

void TfrmDoc::timSelectionChangedTimer()
{
    // Example: changes at 0, 150 and 300 ms each restart the timer, so it fires at 500 ms. The
    // last change is then 200 ms old, more than 100, so the update runs. If the last change is 100
    // ms old or less, the timer starts again.
    timSelectionChanged.stop();
    if (!GetDocument())
        return;
    // Still changing: wait for the burst to end.
    if (QDateTime::currentMSecsSinceEpoch() - FLastSelectionTick <= 100) {
        timSelectionChanged.start();
        return;
    }
    UpdateDocWeight();
    UpdateEditCommands(true);
}

// --- Find and replace -------------------------------------------------------------

// Points find and replace at the shown document's text; false without one.
bool TfrmDoc::PointFindReplaceAtDocument()
{
    TVTDocument *doc = GetDocument();
    if (!FindReplace || !doc)
        return false;
    // The adapter is made once and reused. It is pointed at the shown document's buffer on every
    // call, so find follows whichever document is shown.
    if (!m_searchBuffer)
        m_searchBuffer = std::make_unique<TDocTextBuffer>();
    m_searchBuffer->SetBuffer(doc->GetTextBuffer());
    FindReplace->SetTextBuffer(m_searchBuffer.get());
    return true;
}

void TfrmDoc::ShowFindDialog()
{
    if (PointFindReplaceAtDocument())
        FindReplace->ShowFind();
}

void TfrmDoc::ShowReplaceDialog()
{
    if (PointFindReplaceAtDocument())
        FindReplace->ShowReplace();
}

void TfrmDoc::FindNext()
{
    if (PointFindReplaceAtDocument())
        FindReplace->FindAgain();
}

int TfrmDoc::GetSelStart() const
{
    return (MDI && GetDocument()) ? MDI->ActiveDocument->GetSelStart() : 0;
}

int TfrmDoc::GetSelEnd() const
{
    // The end is the start plus the length, both from the active document holder.
    return (MDI && GetDocument()) ? MDI->ActiveDocument->GetSelStart() + MDI->ActiveDocument->GetSelLength() : 0;
}

void TfrmDoc::SelectRange(int start, int length)
{
    if (MDI && GetDocument()) {
        // The range is selected and then scrolled into view.
        MDI->ActiveDocument->SelectRange(start, length);
        MDI->ActiveDocument->ShowSelection();
    }
}

void TfrmDoc::Inform(const QString &text)
{
    DocWindowPrompts().ShowInformation(text);
}

bool TfrmDoc::Confirm(const QString &text)
{
    // Only Yes confirms; No and Cancel both return false.
    return DocWindowPrompts().AskYesNoCancel(text) == mrYes;
}

void TfrmDoc::ClearStatus()
{
    DocWindowPrompts().ShowStatus(QString());
}

void TfrmDoc::BeginUndoGroup(const QString &description)
{
    TVTDocument *doc = GetDocument();
    // Must be paired with EndUndoGroup on the same document. Without a buffer or journal, both do
    // nothing.
    if (doc && doc->GetTextBuffer() && doc->GetTextBuffer()->undoManager())
        doc->GetTextBuffer()->undoManager()->beginGroup(description);
}

void TfrmDoc::EndUndoGroup()
{
    TVTDocument *doc = GetDocument();
    if (doc && doc->GetTextBuffer() && doc->GetTextBuffer()->undoManager())
        doc->GetTextBuffer()->undoManager()->endGroup();
}

// --- Insertion and text primitives ------------------------------------------------

void TfrmDoc::InsertTag(const QString &Text, const QString &CloseText, bool NoToggle)
{
    // The insertion counts as a change for FPavixDirty even when the command does nothing.
    RunDocCommand(this, [&](TDocCommands &c) { c.InsertTag(Text, CloseText, NoToggle); });
    FPavixDirty = true;
}

void TfrmDoc::FindTagBlock(const QString &StartText, const QString &EndText, QString &Found, bool CaretAfter,
                           bool SelectFound, bool Replace, const QString &NewText)
{
    // Found is cleared first, so it stays empty when no block is found or no command runs.
    Found.clear();
    RunDocCommand(this, [&](TDocCommands &c) {
        c.FindTagBlock(StartText, EndText, Found, CaretAfter, SelectFound, Replace, NewText);
    });
}

QString TfrmDoc::GetBodyTag()
{
    QString found;
    // Searches from "<BODY" to the next '>', which spans the opening body tag only.
    FindTagBlock(QStringLiteral("<BODY"), QStringLiteral(">"), found, false, false, false, QString());
    return found;
}

void TfrmDoc::SetBodyTag(const QString &Tag)
{
    QString found;
    // Replaces that span with Tag. FPavixDirty is set only when a body tag was found.
    FindTagBlock(QStringLiteral("<BODY"), QStringLiteral(">"), found, false, false, true, Tag);
    if (!found.isEmpty())
        FPavixDirty = true;
}

void TfrmDoc::SetHeadContent(const QString &Text)
{
    // The head tags go through the options' FormatTag when options exist. The block from "<HEAD>"
    // to "</HEAD>" is replaced by those tags around Text.
    const QString head = VantorOptions ? VantorOptions->FormatTag(QStringLiteral("<HEAD>")) : QStringLiteral("<HEAD>");
    const QString endHead =
        VantorOptions ? VantorOptions->FormatTag(QStringLiteral("</HEAD>")) : QStringLiteral("</HEAD>");
    QString found;
    FindTagBlock(QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"), found, false, false, true, head + Text + endHead);
    if (!found.isEmpty())
        FPavixDirty = true;
}

QString TfrmDoc::GetHead()
{
    try {
        QString found;
        // Only the opening head tag, from "<HEAD" to the next '>'.
        FindTagBlock(QStringLiteral("<HEAD"), QStringLiteral(">"), found, false, false, false, QString());
        return found;
    } catch (...) {
        return QString();
    }
}

void TfrmDoc::SetHead(const QString &Value)
{
    QString found;
    // Unlike GetHead, this replaces everything from "<HEAD" through "</HEAD>", the whole head
    // block.
    FindTagBlock(QStringLiteral("<HEAD"), QStringLiteral("</HEAD>"), found, false, false, true, Value);
}

void TfrmDoc::AppendToSelection(const QString &Text)
{
    // The appending itself is done by the document commands.
    RunDocCommand(this, [&](TDocCommands &c) { c.AppendToSelection(Text); });
}

int TfrmDoc::GetSelLength() const
{
    try {
        // No MDI, no document or an exception all give 0.
        return (MDI && GetDocument()) ? MDI->ActiveDocument->GetSelLength() : 0;
    } catch (...) {
        return 0;
    }
}

void TfrmDoc::SelectAll()
{
    try {
        // Without a document nothing is selected; an exception is reported.
        if (MDI && GetDocument())
            MDI->ActiveDocument->SelectAll();
    } catch (...) {
        ReportFailure(QStringLiteral("SelectAll"), CurrentExceptionText());
    }
}
