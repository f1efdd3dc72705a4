/*
 * Lets the user start a document from a template: the list shows the *.tpl files of the template
 * folder, plus an entry for the GetBrevantPath file at the top when that path is set, and clicking
 * or moving to an entry previews it in the TFramePavix pane. Each choice, and a newly picked
 * normal template, is recorded in SelectedTemplate, which starts as the normal template so OK
 * without a choice uses it. OK in Document mode accepts for the caller to use SelectedTemplate;
 * Template mode rejects and opens the template file itself.
 */
#include "fNew.h"
#include "uFailures.h"

#include "uFramePavix.h"

#include "uDefinitions.h"
#include "uDocFiles.h"
#include "uFileCommands.h"
#include "uFileDialog.h"
#include "uFolders.h"
#include "uOptions.h"
#include "uTextEncoding.h"
#include "uSystemHelpers.h"
#include "uVantorReg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each list item keeps the absolute path of its file under this role, since its text is only the
// base name.
constexpr int PathRole = Qt::UserRole + 1;

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves no partial file; parent folders are created first, and any failed step
// returns false.
bool writeNewTextFile(const QString &FileName, const QString &Text)
{
    QDir().mkpath(QFileInfo(FileName).path());
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

TfrmNew::TfrmNew(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("Open a New Document"));
    lblHeading = new QLabel(QStringLiteral(
        "Below are the templates in the current directory. The Normal template is used when the \"New\" Toolbar "
        "button is pressed. If you do not select a template from the list, then the Current Normal Template will "
        "be used."), this);
    lblHeading->setWordWrap(true);
    txtTemplates = new QLineEdit(this);
    spdTemplate = new QToolButton(this);
    txtNormal = new QLineEdit(this);
    spdNormalFile = new QToolButton(this);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    spdTemplate->setIcon(openIcon);
    spdNormalFile->setIcon(openIcon);
    lvTemplates = new QListWidget(this);
    lvTemplates->setViewMode(QListView::ListMode);
    lvTemplates->setIconSize(QSize(32, 32));
    lvTemplates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctlhtml = new TFramePavix(this);
    ctlhtml->SetHistoryMaxCount(0);
    ctlhtml->SetDefFontName(QStringLiteral("Times New Roman"));
    ctlhtml->SetDefPreFontName(QStringLiteral("Courier New"));
    ctlhtml->SetWebActive(false);
    ctlhtml->SetTimeOut(0);
    ctlhtml->SetNoSelect(false);
    // Links in a template preview lead nowhere.
    ctlhtml->OnHotSpotTargetClick = [](QObject *, const QString &, const QString &, bool &handled) { handled = true; };
    radDocument = new QRadioButton(QStringLiteral("Document"), this);
    radTemplate = new QRadioButton(QStringLiteral("Template"), this);
    butOK = new QPushButton(QStringLiteral("&OK"), this);
    butOK->setDefault(true);
    butCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblHeading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Current Template Directory :"), this), 1, 0);
    grid->addWidget(txtTemplates, 1, 1);
    grid->addWidget(spdTemplate, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Current Normal Template :"), this), 2, 0);
    grid->addWidget(txtNormal, 2, 1);
    grid->addWidget(spdNormalFile, 2, 2);
    auto *listBox = new QGroupBox(QStringLiteral("Available Templates"), this);
    (new QVBoxLayout(listBox))->addWidget(lvTemplates);
    auto *previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    (new QVBoxLayout(previewBox))->addWidget(ctlhtml);
    auto *lists = new QHBoxLayout;
    lists->addWidget(listBox, 1);
    lists->addWidget(previewBox, 1);
    grid->addLayout(lists, 3, 0, 1, 3);
    auto *openAs = new QGroupBox(QStringLiteral("Open As"), this);
    auto *openAsRow = new QHBoxLayout(openAs);
    openAsRow->addWidget(radDocument);
    openAsRow->addWidget(radTemplate);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openAs);
    buttons->addStretch(1);
    buttons->addWidget(butOK);
    buttons->addWidget(butCancel);
    buttons->addWidget(btnHelp);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(butOK, &QPushButton::clicked, this, [this] { butOKClick(); });
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        emit HelpRequested(HelpSelectorPrefix + QStringLiteral("SNC>0*URL>dlg_Open_New_Document.htm*"));
    });
    connect(lvTemplates, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { itemChosen(item, true); });
    // currentItemChanged can pass null, which is skipped; moving through the list with the
    // keyboard previews each entry as a click does.
    connect(lvTemplates, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            itemChosen(item, true);
    });
    // A double-click takes the item without previewing it and accepts at once, without going
    // through butOKClick.
    connect(lvTemplates, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        itemChosen(item, false);
        accept();
    });
    connect(spdTemplate, &QToolButton::clicked, this, [this] { spdTemplateClick(); });
    connect(spdNormalFile, &QToolButton::clicked, this, [this] { spdNormalFileClick(); });

    radDocument->setChecked(true);
    // Any failure while reading the options, creating Normal.tpl or filling the list is reported,
    // and the dialog is still built with whatever fields were set.
    try {
        if (VantorOptions)
            txtTemplates->setText(VantorOptions->TemplateDirectory());
        const QString normal = VantorFolders::programFolder() + QStringLiteral("Template/Normal.tpl");
        // A missing Normal.tpl in the program's Template folder is written with
        // DefaultDocumentText, so a normal template file exists there.
        if (!QFileInfo::exists(normal))
            writeNewTextFile(normal, DefaultDocumentText);
        if (VantorOptions)
            txtNormal->setText(VantorOptions->NormalTemplate());
        FillTemplateList();
    } catch (...) {
        ReportFailure(QStringLiteral("TfrmNew"), CurrentExceptionText());
    }
    SelectedTemplate = txtNormal->text();
}

void TfrmNew::FillTemplateList()
{
    const QSignalBlocker blocker(lvTemplates);
    lvTemplates->clear();
    QString folder;
    try {
        // The folder comes from the TemplateDir registry value; the text KeyNotExist or any
        // exception counts as no value.
        if (OpenProductKey(EnsureVantorReg(), QStringLiteral("Options\\Directories"), false)) {
            folder = ReadRegString(QStringLiteral("TemplateDir"));
            if (folder == QLatin1String("KeyNotExist"))
                folder.clear();
        }
    } catch (...) {
        folder.clear();
    }
    // With no value, or a path that is not an existing folder, the list falls back to the
    // program's Template folder, created if needed.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // The same folder the template-directory option names by default.
        folder = VantorFolders::programFolder() + QStringLiteral("Template");
        QDir().mkpath(folder);
    }
    m_folder = folder;
    const QIcon templateIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QDir dir(folder);
    // Hidden and system files are included, sorted by name; the shown name drops only the last
    // suffix, so Letter.tpl shows Letter and a.b.tpl shows a.b.
    for (const QFileInfo &info :
         dir.entryInfoList({QStringLiteral("*.tpl")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        auto *item = new QListWidgetItem(templateIcon, info.completeBaseName(), lvTemplates);
        item->setData(PathRole, info.absoluteFilePath());
    }
    // The extra entry is inserted at index 0 after the templates are added, so it heads the list.
    const QString sibling = GetBrevantPath();
    if (!sibling.isEmpty()) {
        auto *item = new QListWidgetItem(style()->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral("Brevant File"));
        item->setData(PathRole, sibling);
        lvTemplates->insertItem(0, item);
    }
    if (lvTemplates->count() > 0)
        lvTemplates->scrollToItem(lvTemplates->item(0));
}

void TfrmNew::itemChosen(QListWidgetItem *Item, bool Preview)
{
    if (!Item)
        return;
    SelectedTemplate = Item->data(PathRole).toString();
    // The GetBrevantPath entry is never previewed, though it still becomes SelectedTemplate.
    if (Preview && SelectedTemplate != GetBrevantPath())
        previewFile(SelectedTemplate);
}

void TfrmNew::previewFile(const QString &FileName)
{
    // A load error is logged, clears the preview and is shown in a message box; SelectedTemplate
    // keeps the failed file.
    try {
        ctlhtml->LoadFromFile(FileName);
    } catch (const std::exception &e) {
        const QString message = QString::fromLocal8Bit(e.what());
        qWarning("%s", qPrintable(message));
        ctlhtml->Clear();
        QMessageBox::critical(this, windowTitle(), message);
    }
}

void TfrmNew::spdTemplateClick()
{
    QString start = txtTemplates->text();
    // A start path that is not an existing folder is dropped so the dialog opens at its default
    // place; cancelling returns an empty path and changes nothing.
    if (!QFileInfo(start).isDir())
        start.clear();
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Choose Directory"), start,
                                                             QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return;
    txtTemplates->setText(chosen);
    // The new folder is stored as the template-directory option before the refill, which reads the
    // folder from the registry value rather than from txtTemplates.
    if (VantorOptions)
        VantorOptions->SetTemplateDirectory(chosen);
    FillTemplateList();
}

void TfrmNew::spdNormalFileClick()
{
    TFileDialog dialog(this);
    dialog.OpenFile = true;
    dialog.Preview = VantorOptions && VantorOptions->DlgPreview();
    dialog.Filter = QStringLiteral("*.tpl|*.tpl");
    // Browsing starts in the folder of the current normal template; the chosen file becomes the
    // option, the shown name and SelectedTemplate, so OK then uses it.
    dialog.InitialDir = QFileInfo(txtNormal->text()).path();
    if (!dialog.Execute())
        return;
    txtNormal->setText(dialog.Filename);
    if (VantorOptions)
        VantorOptions->SetNormalTemplate(dialog.Filename);
    SelectedTemplate = dialog.Filename;
}

void TfrmNew::butOKClick()
{
    // Template mode rejects first, so the caller creates no document, and then opens
    // SelectedTemplate as an ordinary file for editing.
    if (radTemplate->isChecked()) {
        reject();
        OpenDocumentFile(SelectedTemplate);
        return;
    }
    accept();
}
