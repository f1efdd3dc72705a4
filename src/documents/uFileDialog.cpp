/*
 * Turns the program's filter strings and option flags into Qt file dialogs and runs them.
 * TFileDialog holds the settings as public fields; Execute picks TTypeOpenDialog when an open must
 * also yield a document type and a plain QFileDialog otherwise. runDialog applies the filters,
 * folder, title, mode and proposed name, then collects the chosen files into Files and Filename.
 * TTypeOpenDialog adds an "Open As" combo box below the standard controls and records its choice
 * when the dialog closes. ChooseLinkFile uses TFileDialog to turn a chosen file into a path
 * relative to a document, or into a file URL.
 */
#include "uFileDialog.h"

#include "uOptions.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>
#include <QUrl>

// The filter holds pairs of a description and its semicolon-separated masks, all joined by '|'.
QStringList FilterToNameFilters(const QString &Filter)
{
    QStringList result;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Stepping by two while i + 1 < size drops a trailing description that has no masks.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString &mask : parts.at(i + 1).split(QLatin1Char(';')))
            if (!mask.trimmed().isEmpty())
                masks << mask.trimmed();
        // The shown name is the description, which normally lists its masks
        // itself; one that does not gets them added once.
        QString shown = parts.at(i).trimmed();
        // Example: "Text Files (*.txt)|*.txt" keeps its description and yields "Text Files (*.txt)
        // (*.txt)"; a bare "Pages|*.htm;*.html" becomes "Pages (*.htm;*.html) (*.htm *.html)".
        if (!shown.contains(QLatin1Char('(')) && shown != masks.join(QLatin1Char(';')))
            shown += QStringLiteral(" (") + masks.join(QLatin1Char(';')) + QLatin1Char(')');
        // Qt reads the masks from the last parentheses of each entry and,
        // with the details hidden, shows only what comes before them.
        result << shown + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

namespace {

// The detail view's Size and Type columns follow their texts: Qt sizes
// them for short ones, which cut the desktop's type names ("HTML document").
void fitDetailColumns(QFileDialog &dialog)
{
    // When the lookup by object name finds no view, or the header has fewer than three columns,
    // the columns are left as they are.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    if (header->count() < 3)
        return;
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
}

} // namespace

TTypeOpenDialog::TTypeOpenDialog(QWidget *Owner)
    : QFileDialog(Owner)
{
    // The dialog is never native, because the panel is added to the dialog's own grid layout,
    // which only the non-native dialog has.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    clientPanel = new QWidget(this);
    clientPanel->setObjectName(QStringLiteral("clientPanel"));
    clientPanel->setFixedHeight(23);
    auto *row = new QHBoxLayout(clientPanel);
    row->setContentsMargins(8, 0, 0, 0);
    ftype = new QLabel(QStringLiteral("Open As: "), clientPanel);
    ftype->setObjectName(QStringLiteral("ftype"));
    favcombo = new QComboBox(clientPanel);
    favcombo->setObjectName(QStringLiteral("favcombo"));
    favcombo->setFixedWidth(235);
    ftype->setBuddy(favcombo);
    ftype->setMinimumWidth(72);
    row->addWidget(ftype);
    row->addWidget(favcombo);
    row->addStretch(1);
    // Each item's index equals its document type number, which done relies on when it turns the
    // index back into a type.
    for (const QString &name : DocumentTypeNames)
        favcombo->addItem(name);
    favcombo->setCurrentIndex(0);
    // The panel goes below the standard controls.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(clientPanel, grid->rowCount(), 0, 1, grid->columnCount());
}

void TTypeOpenDialog::SetAssociated(TTypeOpenDialog *Other)
{
    if (Other == this)
        return;
    // Only one associated dialog is tracked: the old one's destroyed connection is dropped before
    // the new one is connected, and the pointer clears itself when the other dialog is destroyed.
    if (m_associated)
        disconnect(m_associated, &QObject::destroyed, this, nullptr);
    m_associated = Other;
    if (Other)
        connect(Other, &QObject::destroyed, this, [this] { m_associated = nullptr; });
}

void TTypeOpenDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    // Each showing starts at the first type, so an earlier choice does not carry over.
    favcombo->setCurrentIndex(0);
}

void TTypeOpenDialog::done(int result)
{
    const int index = favcombo->currentIndex();
    // The type is read in done, before the base class closes the dialog, so it is recorded for
    // both accept and reject; an index out of range gives dtDefault.
    m_documentType = (index >= 0 && index < DocumentTypeCount) ? TDocumentType(index) : dtDefault;
    QFileDialog::done(result);
}

TFileDialog::TFileDialog(QWidget *Owner)
    : m_owner(Owner)
{
    // The Qt dialogs are used unless the options ask for the custom dialog; without an options
    // store the Qt dialogs are used.
    UseWinDialog = !(VantorOptions && VantorOptions->UseCustomFileDialog());
}

TFileDialog::~TFileDialog() = default;

bool TFileDialog::runDialog(QFileDialog &dialog, bool open, TOpenOptions options)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(FilterToNameFilters(Filter));
    fitDetailColumns(dialog);
    if (!InitialDir.isEmpty())
        dialog.setDirectory(InitialDir);
    if (!Title.isEmpty())
        dialog.setWindowTitle(Title);
    dialog.setDefaultSuffix(DefaultExt);
    if (open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Multi-select wins over must-exist: ofAllowMultiSelect together with ofFileMustExist
        // gives ExistingFiles, and with neither flag any name may be chosen.
        if (options & ofAllowMultiSelect)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else if (options & ofFileMustExist)
            dialog.setFileMode(QFileDialog::ExistingFile);
        else
            dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The overwrite confirmation is shown only when ofOverwritePrompt is set.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(options & ofOverwritePrompt));
    }
    if (!Filename.isEmpty()) {
        // A proposed name with a folder opens that folder with the name typed in.
        const QFileInfo proposed(Filename);
        // A name containing '/' opens its folder, when that folder exists, and only the file name
        // part is typed in; a bare name is typed in as given.
        if (Filename.contains(QLatin1Char('/')) && proposed.dir().exists())
            dialog.setDirectory(proposed.dir());
        dialog.selectFile(Filename.contains(QLatin1Char('/')) ? proposed.fileName() : Filename);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        const QStringList chosen = dialog.selectedFiles();
        // Files is appended to rather than replaced, since Execute clears it first; Filename
        // becomes the first chosen file, also after a multi-select.
        Files.append(chosen);
        if (!chosen.isEmpty())
            Filename = chosen.first();
    }
    return accepted;
}

bool TFileDialog::Execute()
{
    // Cleared here so that each run lists only its own choices.
    Files.clear();
    if (UseWinDialog) {
        if (FileTypeCheck) {
            TTypeOpenDialog dialog(m_owner);
            const bool result = runDialog(dialog, true, WinOptions);
            // The type is taken even after a cancel; it is the combo box's choice when the dialog
            // closed.
            m_fileType = dialog.DocumentType();
            return result;
        }
        QFileDialog dialog(m_owner);
        return runDialog(dialog, OpenFile, WinOptions);
    }
    // The own dialogs with a preview pane: until they exist, the same Qt
    // dialogs stand in, under the guard the own dialogs need.
    try {
        // Only the three custom flags that runDialog acts on are carried over into the open
        // options.
        TOpenOptions options = 0;
        if (CustomOptions & ptofAllowMultiselect)
            options |= ofAllowMultiSelect;
        if (CustomOptions & ptofFileMustExist)
            options |= ofFileMustExist;
        if (CustomOptions & ptofOverwritePrompt)
            options |= ofOverwritePrompt;
        // Unlike the plain path, this path uses the type dialog only for opens.
        if (OpenFile && FileTypeCheck) {
            TTypeOpenDialog dialog(m_owner);
            const bool result = runDialog(dialog, true, options);
            m_fileType = dialog.DocumentType();
            return result;
        }
        QFileDialog dialog(m_owner);
        return runDialog(dialog, OpenFile, options);
    } catch (...) {
        QMessageBox::critical(m_owner, QString(),
                              QStringLiteral("An error occured while using File Dialogs with Preview Windows enabled. "
                                             "If this problem continues, you can turn this option off in "
                                             "[Edit][Preferences][General] - File Dialogs with a File Preview Window."),
                              QMessageBox::Ok);
        return false;
    }
}

void ChooseLinkFile(QWidget *Owner, const QString &Filter, const QString &CurrentValue, QString &Result,
                    QString &StartFolder, const QString &DocumentFile)
{
    // Result is cleared first, so a cancel leaves it empty; StartFolder changes only on success
    // with a document file.
    Result.clear();
    TFileDialog dialog(Owner);
    dialog.OpenFile = true;
    dialog.Preview = VantorOptions && VantorOptions->DlgPreview();
    dialog.DefaultExt = VantorOptions ? VantorOptions->DefaultDocExtension() : QString();
    dialog.Filter = Filter;
    dialog.InitialDir = StartFolder;
    dialog.Title = QStringLiteral("Choose File");
    QString proposed = CurrentValue.trimmed();
    // Surrounding double quotes are stripped, so "\"img/a.png\"" becomes "img/a.png".
    if (proposed.size() >= 2 && proposed.startsWith(QLatin1Char('"')) && proposed.endsWith(QLatin1Char('"')))
        proposed = proposed.mid(1, proposed.size() - 2);
    const qsizetype slash = proposed.indexOf(QLatin1Char('/'));
    // Everything up to and including the first '/' is dropped: "img/a.png" becomes "a.png", and
    // "a/b/c.png" becomes "b/c.png".
    if (slash >= 0)
        proposed = proposed.mid(slash + 1);
    dialog.Filename = proposed;
    dialog.WinOptions = ofHideReadOnly | ofAllowMultiSelect | ofPathMustExist | ofFileMustExist;
    dialog.CustomOptions = ptofAllowMultiselect | ptofFileMustExist | ptofHideReadOnly | ptofPathMustExist;
    if (!dialog.Execute())
        return;
    const QFileInfo chosen(dialog.Filename);
    if (!DocumentFile.isEmpty()) {
        StartFolder = chosen.path() + QLatin1Char('/');
        // With a document file the result is relative to the document's folder: document
        // /site/index.html and chosen /site/img/a.png give "img/a.png", and StartFolder becomes
        // "/site/img/". Without one, the result is a file URL of the absolute path.
        Result = QFileInfo(DocumentFile).dir().relativeFilePath(chosen.absoluteFilePath());
    } else {
        Result = QUrl::fromLocalFile(chosen.absoluteFilePath()).toString();
    }
}
