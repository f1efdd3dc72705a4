/*
 * These tests drive the TFileDialog facade, FilterToNameFilters and ChooseLinkFile through the
 * real modal file dialog. Execute and ChooseLinkFile block inside the dialog's modal loop, so each
 * test first calls onNextDialog. Its timer fires inside that loop, hands the shown dialog to the
 * test's action, and arms a 10-second reject so a stuck dialog fails rather than hangs. Actions
 * reach the dialog's child widgets by their object names, type or pick names, and then accept or
 * reject. Afterwards the facade's fields (Filename, Files, FileType) are checked.
 */
#include "uFileDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs Action on the next modal file dialog once it is shown.
void onNextDialog(std::function<void(QFileDialog *)> action)
{
    // The timer has no parent. It keeps polling every 20 ms until a dialog appears, then deletes
    // itself with deleteLater.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // activeModalWidget becomes a QFileDialog only once the dialog's exec has shown it, so
        // earlier ticks do nothing.
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
            // A dialog the action could not end is cancelled, so a fault
            // fails the test instead of hanging it.
            QPointer<QFileDialog> guard(dialog);
            // The QPointer turns null if the dialog is destroyed before the 10 seconds pass, so
            // the late reject never touches a freed dialog.
            QTimer::singleShot(10000, [guard] {
                if (guard && guard->isVisible())
                    guard->reject();
            });
        }
    });
    timer->start();
}

// Types a name into the dialog's file-name box, as the user would.
void typeName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // ASSERT_NE in a void helper returns only from the helper, not from the test; the failure is
    // still recorded.
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

} // namespace

TEST(FileDialog, FiltersBecomeNameFilters)
{
    // Pairs are split on '|' into description and masks. The masks "*.jpg;*.gif; *.png" are split
    // on ';', trimmed, and joined with spaces into the parentheses appended to the description,
    // which keeps its own text.
    EXPECT_EQ(FilterToNameFilters(QStringLiteral("Graphics Files (*.jpg, *.gif, *.png)|*.jpg;*.gif; *.png|All Files (*.*)|*.*")),
              (QStringList{QStringLiteral("Graphics Files (*.jpg, *.gif, *.png) (*.jpg *.gif *.png)"),
                           QStringLiteral("All Files (*.*) (*.*)")}));
    // A description without masks of its own shows them once.
    EXPECT_EQ(FilterToNameFilters(QStringLiteral("*.tpl|*.tpl|Pages|*.htm;*.html")),
              (QStringList{QStringLiteral("*.tpl (*.tpl)"), QStringLiteral("Pages (*.htm;*.html) (*.htm *.html)")}));
}

// The type list reads as the descriptions, each with one list of masks, and
// the Size and Type columns hold their texts at the dialog's first size.
TEST(FileDialog, TypeListAndColumnsReadWhole)
{
    QTemporaryDir dir;
    // A 3000-byte page and a tiny stylesheet give the Size column two differently scaled figures
    // to fit.
    testsupport::writeFile(dir.filePath(QStringLiteral("page.html")), QByteArray(3000, 'x'));
    testsupport::writeFile(dir.filePath(QStringLiteral("style.css")), "a{}");
    TFileDialog facade(nullptr);
    facade.OpenFile = true;
    facade.Filter = DocumentFilter;
    facade.InitialDir = dir.path();
    QStringList shown;
    QStringList cut;
    onNextDialog([&](QFileDialog *dialog) {
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // The loop below waits for two rows listed under this last name filter before measuring.
        dialog->setNameFilter(dialog->nameFilters().constLast());
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        auto *model = view->model();
        // The file system model fills in asynchronously. This waits up to 10 s for both files,
        // processing events in 20 ms slices, then runs one more pass so the layout settles.
        QDeadlineTimer loaded(10000);
        while (model->rowCount(view->rootIndex()) < 2 && !loaded.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        const QFontMetrics fm(view->font());
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            for (int column : {1, 2}) {
                const QString text = model->index(row, column, view->rootIndex()).data().toString();
                // A cell counts as cut when its text's pixel width exceeds its column's width.
                if (fm.horizontalAdvance(text) > view->header()->sectionSize(column))
                    cut << text;
            }
        }
        dialog->reject();
    });
    facade.Execute();
    ASSERT_FALSE(shown.isEmpty());
    // Although FilterToNameFilters appends a second mask list, each entry in the type box must
    // show only one parenthesised group.
    EXPECT_EQ(shown.first(), QStringLiteral("HTML Files (*.htm, *.html, *.shtml)"));
    for (const QString &entry : shown)
        EXPECT_EQ(entry.count(QLatin1Char('(')), 1) << entry.toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}

TEST(FileDialog, OpenAsChoiceAndSeveralFiles)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.css"));
    const QString b = dir.filePath(QStringLiteral("b.css"));
    testsupport::writeFile(a, "a{}");
    testsupport::writeFile(b, "b{}");

    TFileDialog facade(nullptr);
    facade.OpenFile = true;
    facade.FileTypeCheck = true;
    facade.Filter = DocumentFilter;
    facade.InitialDir = dir.path();
    facade.Title = QStringLiteral("Open File");
    facade.WinOptions = ofHideReadOnly | ofAllowMultiSelect | ofPathMustExist | ofFileMustExist;
    QStringList typeNames;
    int selectedType = -1;
    onNextDialog([&](QFileDialog *dialog) {
        // The favcombo box lists document types, not name filters. The test reads its entries and
        // initial choice, then picks dtCSS.
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("favcombo"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            typeNames << combo->itemText(i);
        selectedType = combo->currentIndex();
        // The type changes before accepting, so FileType must report the user's choice rather than
        // the initial index 0.
        combo->setCurrentIndex(dtCSS);
        dialog->setNameFilter(QStringLiteral("All (*)"));
        // Two quoted names in the name box select both files, which ofAllowMultiSelect permits;
        // both then appear in Files.
        typeName(dialog, QStringLiteral("\"a.css\" \"b.css\""));
        // Accepting through the slot lets the dialog parse the typed names as the OK button would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(facade.Execute());
    EXPECT_EQ(typeNames.size(), DocumentTypeCount);
    EXPECT_EQ(typeNames.value(0), QStringLiteral("Default"));
    EXPECT_EQ(selectedType, 0);
    EXPECT_EQ(facade.FileType(), dtCSS);
    EXPECT_EQ(facade.Files.size(), 2);
    EXPECT_TRUE(facade.Files.contains(a));
    EXPECT_TRUE(facade.Files.contains(b));
}

TEST(FileDialog, CancelKeepsProposedNameAndSaveAddsExtension)
{
    QTemporaryDir dir;
    TFileDialog facade(nullptr);
    facade.Filename = dir.filePath(QStringLiteral("proposed.html"));
    facade.InitialDir = dir.path();
    facade.DefaultExt = QStringLiteral("html");
    facade.Filter = SaveDocumentFilter;
    onNextDialog([](QFileDialog *dialog) { dialog->reject(); });
    // A cancelled run returns false, leaves the proposed Filename as it was and leaves Files
    // empty.
    EXPECT_FALSE(facade.Execute());
    EXPECT_EQ(facade.Filename, dir.filePath(QStringLiteral("proposed.html")));
    EXPECT_TRUE(facade.Files.isEmpty());

    // Without OpenFile the facade runs as a save dialog. Clearing the name lets the typed "page"
    // become "page.html" through DefaultExt.
    facade.Filename.clear();
    onNextDialog([&](QFileDialog *dialog) {
        typeName(dialog, QStringLiteral("page"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(facade.Execute());
    EXPECT_EQ(facade.Filename, dir.filePath(QStringLiteral("page.html")));
}

TEST(FileDialog, ChooseLinkFileRelativeOrUrl)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("img"));
    QDir().mkpath(sub);
    const QString picture = sub + QStringLiteral("/p.gif");
    testsupport::writeFile(picture, "GIF89a");
    const QString doc = dir.filePath(QStringLiteral("index.html"));

    QString result;
    QString start = dir.path();
    onNextDialog([&](QFileDialog *dialog) {
        dialog->setNameFilter(QStringLiteral("All (*)"));
        typeName(dialog, picture);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // With a document path, the picked dir/img/p.gif is returned relative to dir/index.html as
    // "img/p.gif". The start folder moves to the picked file's folder with a trailing slash.
    ChooseLinkFile(nullptr, GraphicsFilter, QStringLiteral("\"old.gif\""), result, start, doc);
    EXPECT_EQ(result, QStringLiteral("img/p.gif"));
    EXPECT_EQ(start, sub + QLatin1Char('/'));

    onNextDialog([&](QFileDialog *dialog) {
        dialog->setNameFilter(QStringLiteral("All (*)"));
        typeName(dialog, picture);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ChooseLinkFile(nullptr, GraphicsFilter, QString(), result, start, QString());
    EXPECT_EQ(result, QStringLiteral("file://") + picture);
}
