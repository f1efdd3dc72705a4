/*
 * Exercises the document manager reached through the global MDI: opening, creating, finding,
 * switching, closing and saving documents, while checking that the main window's tabs stay in step
 * with the manager's document list. MDITest loads an element catalogue once per suite, and gives
 * each test a temporary folder and a ManagerFixture whose main window and recorded messages the
 * tests inspect. file() writes pages into sub-folders of that folder. expectTabsMatchDocuments()
 * rebuilds the caption each tab should show from the document at the same index, so any test that
 * adds or removes documents can check that tab i still shows document i. A last test uses a
 * counting document subclass to check that each document is freed exactly once and that MDI is
 * null after the fixture is gone.
 */
#include "DocumentTestHost.h"
#include "TestSupport.h"
#include "uDefinitions.h"
#include "uSyntaxManagers.h"
#include "uVTCSSDocument.h"
#include "uVTHTMLDocument.h"
#include "uOptions.h"
#include "uVantorReg.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MDITest : public ::testing::Test
{
protected:
    // Runs once before the suite's tests and installs the loaded catalogue as the shared element
    // syntax manager, so language documents made later find it; a failed load stops set-up through
    // ASSERT.
    static void SetUpTestSuite()
    {
        auto catalogue = std::make_shared<vantor::ElementCatalogue>();
        ASSERT_TRUE(vantor::loadElementCatalogue(*catalogue, testsupport::sourceDir() + QStringLiteral("/data")));
        SetElementSyntaxManager(catalogue);
    }

    // Writes a file in its own sub-folder (so two files can share a name).
    QString file(const QString &folder, const QString &name, const QByteArray &bytes = "<html><body>x</body></html>")
    {
        // Returns the full path, so tests can compare it with a document's FileName and pass it to
        // OpenDocument; the default bytes make a minimal HTML page.
        const QString p = dir.filePath(folder + QLatin1Char('/') + name);
        testsupport::writeFile(p, bytes);
        return p;
    }

    // Tab i shows document i.
    void expectTabsMatchDocuments()
    {
        // The lengths must match before comparing entry by entry; ASSERT ends the check here, so
        // the loop never reads past either list.
        ASSERT_EQ(f.main.TabCount(), MDI->GetCount());
        for (int i = 0; i < MDI->GetCount(); ++i) {
            TVTDocument *doc = MDI->Documents->GetDocument(i);
            // Caption rule: an untitled document shows "Untitled", one with a remote name shows
            // that name, and any other shows TMDI::TabCaption of its local path, e.g. "page.htm"
            // for a/page.htm in the first test.
            const QString name = doc->Untitled ? QStringLiteral("Untitled")
                : !doc->InternetFileName.isEmpty() ? doc->InternetFileName
                                                   : TMDI::TabCaption(doc->FileName);
            // The index is streamed into the failure message so a mismatch names the tab.
            EXPECT_EQ(f.main.tabs.tabText(i), name) << i;
        }
    }

    // Removed with its contents when the fixture is destroyed, so each test starts from an empty
    // folder.
    QTemporaryDir dir;
    ManagerFixture f;
};

TEST_F(MDITest, OpeningAddsASelectedTabAndShowsTheDocument)
{
    const QString page = file(QStringLiteral("a"), QStringLiteral("page.htm"));
    // Arguments are the local path, the remote name (empty here), a flag passed as false by every
    // test in this file, and the kind.
    ASSERT_TRUE(MDI->OpenDocument(page, QString(), false, dtDefault));
    ASSERT_EQ(MDI->GetCount(), 1);
    EXPECT_EQ(f.main.captions(), QStringList{QStringLiteral("page.htm")});
    EXPECT_EQ(f.main.TabIndex(), 0);
    TVTDocument *doc = MDI->Documents->GetDocument(0);
    EXPECT_EQ(doc->FileName, page);
    EXPECT_TRUE(doc->Shown);
    EXPECT_EQ(MDI->ActiveDocument->GetDocument(), doc);
    // Showing a document binds its text buffer to the window's first pane.
    EXPECT_EQ(f.main.window->pane1.GetDocument(), doc->GetTextBuffer());
    EXPECT_FALSE(f.main.window->dirty);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(MDI->Documents->GetDocument(1), nullptr);

    // A remote document shows its remote name; the kind follows the extension.
    const QString local = file(QStringLiteral("tmp"), QStringLiteral("~vt1.tmp"), "p { }");
    // The local file has a temporary name; the remote name given here becomes both
    // InternetFileName and the tab caption.
    ASSERT_TRUE(MDI->OpenDocument(local, QStringLiteral("style.css"), false, dtCSS));
    EXPECT_EQ(f.main.captions(), (QStringList{"page.htm", "style.css"}));
    EXPECT_EQ(f.main.TabIndex(), 1);
    EXPECT_NE(dynamic_cast<TVTCSSDocument *>(MDI->Documents->GetDocument(1)), nullptr);
    EXPECT_EQ(MDI->Documents->GetDocument(1)->InternetFileName, QStringLiteral("style.css"));
    const QString styles = file(QStringLiteral("b"), QStringLiteral("site.css"), "b { }");
    ASSERT_TRUE(MDI->OpenDocument(styles, QString(), false, dtDefault));
    EXPECT_NE(dynamic_cast<TVTCSSDocument *>(MDI->Documents->GetDocument(2)), nullptr);
    expectTabsMatchDocuments();
}

TEST_F(MDITest, MissingAndUnreadableFilesOpenNothing)
{
    const QString missing = dir.filePath(QStringLiteral("gone.htm"));
    // A missing file is refused before any document is added: the count stays 0 and one error
    // names the path.
    EXPECT_FALSE(MDI->OpenDocument(missing, QString(), false, dtDefault));
    EXPECT_EQ(f.messages.errors.value(0), QStringLiteral("The file %1 could not be found").arg(missing));
    EXPECT_EQ(MDI->GetCount(), 0);

    // A document that fails to load is dropped; with none left the window closes.
    EXPECT_FALSE(MDI->OpenDocument(QStringLiteral("/proc/self/mem"), QString(), false, dtText));
    EXPECT_EQ(MDI->GetCount(), 0);
    EXPECT_EQ(f.main.TabCount(), 0);
    EXPECT_TRUE(f.main.window->closed);
    EXPECT_EQ(f.messages.errors.size(), 2);

    // With documents open, the window stays and shows the current tab again.
    f.main.CreateDocumentWindow();
    ASSERT_TRUE(MDI->OpenDocument(file(QStringLiteral("a"), QStringLiteral("one.htm")), QString(), false, dtDefault));
    EXPECT_FALSE(MDI->OpenDocument(QStringLiteral("/proc/self/mem"), QString(), false, dtText));
    EXPECT_EQ(MDI->GetCount(), 1);
    EXPECT_FALSE(f.main.window->closed);
    // After the failed open, the document that was already there is active again.
    EXPECT_EQ(MDI->ActiveDocument->GetDocument(), MDI->Documents->GetDocument(0));
    expectTabsMatchDocuments();
}

TEST_F(MDITest, FindDocumentByNameReturnsOnlyTheOneAskedFor)
{
    const QString first = file(QStringLiteral("a"), QStringLiteral("index.htm"));
    const QString second = file(QStringLiteral("b"), QStringLiteral("index.htm"));
    ASSERT_TRUE(MDI->OpenDocument(first, QString(), false, dtDefault));
    ASSERT_TRUE(MDI->OpenDocument(second, QString(), false, dtDefault));
    // Two documents share the name index.htm in different folders, and a third has no name at all.
    ASSERT_TRUE(MDI->NewDocument(dtDefault));
    f.main.SetTabIndex(0);
    // Matching is by full path, so same-named files are told apart; with true the tab and the
    // active document move to the one found.
    EXPECT_EQ(MDI->FindDocument(first, false), MDI->Documents->GetDocument(0));
    EXPECT_EQ(f.main.TabIndex(), 0);
    EXPECT_EQ(MDI->FindDocument(second, true), MDI->Documents->GetDocument(1));
    EXPECT_EQ(f.main.TabIndex(), 1);
    EXPECT_EQ(MDI->ActiveDocument->GetDocument(), MDI->Documents->GetDocument(1));
    // Untitled documents have no name: an empty name finds nothing.
    EXPECT_EQ(MDI->FindDocument(QString(), true), nullptr);
    // A path in a folder that was never opened finds nothing, even though its file name matches
    // the others.
    EXPECT_EQ(MDI->FindDocument(dir.filePath(QStringLiteral("c/index.htm")), false), nullptr);
}

TEST_F(MDITest, SwitchingKeepsEachDocumentsSelection)
{
    ASSERT_TRUE(MDI->OpenDocument(file(QStringLiteral("a"), QStringLiteral("one.htm"), "0123456789"), QString(), false, dtText));
    ASSERT_TRUE(MDI->OpenDocument(file(QStringLiteral("a"), QStringLiteral("two.htm"), "abcdefghij"), QString(), false, dtText));
    // SelectRange takes a start and a length: 2, 3 on "abcdefghij" selects "cde".
    MDI->ActiveDocument->SelectRange(2, 3);
    f.main.SetTabIndex(0);
    EXPECT_EQ(MDI->ActiveDocument->GetSelText(), QString()); // first shown with an empty selection
    // 5, 4 on "0123456789" selects "5678"; switching away and back must bring back each document's
    // own selection.
    MDI->ActiveDocument->SelectRange(5, 4);
    f.main.SetTabIndex(1);
    EXPECT_EQ(MDI->ActiveDocument->GetSelText(), QStringLiteral("cde"));
    // SwitchTo by index brings back the selection just as choosing the tab does.
    MDI->SwitchTo(0);
    EXPECT_EQ(MDI->ActiveDocument->GetSelText(), QStringLiteral("5678"));
}

TEST_F(MDITest, ClosingKeepsTabIndexEqualToListIndex)
{
    for (const char *name : {"a.htm", "b.css", "c.txt", "d.js"})
        ASSERT_TRUE(MDI->OpenDocument(file(QStringLiteral("x"), QString::fromLatin1(name)), QString(), false, dtDefault));
    // Four files and one untitled document make five tabs.
    ASSERT_TRUE(MDI->NewDocument(dtText));
    expectTabsMatchDocuments();

    f.main.SetTabIndex(1);
    // Closing tab 1 removes b.css; the manager is not left Busy, and no document is active until
    // something switches to one.
    MDI->CloseActiveDocument();
    EXPECT_FALSE(MDI->Busy);
    EXPECT_EQ(MDI->ActiveDocument->GetDocument(), nullptr);
    expectTabsMatchDocuments();
    EXPECT_EQ(f.main.captions(), (QStringList{"a.htm", "c.txt", "d.js", "Untitled"}));

    // The window shows the current tab again, as its close query does.
    MDI->SwitchTo(f.main.TabIndex());
    EXPECT_EQ(MDI->ActiveDocument->GetDocument(), MDI->Documents->GetDocument(f.main.TabIndex()));
    // Index 3 is now the untitled document; after it goes, index 0 (a.htm) is closed, leaving
    // c.txt and d.js.
    f.main.SetTabIndex(3);
    MDI->CloseActiveDocument();
    MDI->SwitchTo(f.main.TabIndex());
    f.main.SetTabIndex(0);
    MDI->CloseActiveDocument();
    expectTabsMatchDocuments();
    EXPECT_EQ(f.main.captions(), (QStringList{"c.txt", "d.js"}));
}

TEST_F(MDITest, NewDocumentsAndNaming)
{
    // A new document of kind dtDefault is made as an HTML document.
    ASSERT_TRUE(MDI->NewDocument(dtDefault));
    EXPECT_NE(dynamic_cast<TVTHTMLDocument *>(MDI->Documents->GetDocument(0)), nullptr);
    EXPECT_TRUE(MDI->Documents->GetDocument(0)->Untitled);
    EXPECT_EQ(f.main.captions(), QStringList{QStringLiteral("Untitled")});

    // With false the local name is set: Untitled is cleared and the caption is just the file name.
    // With true the remote name is set and shown whole, path included.
    MDI->SetDocumentName(false, dir.filePath(QStringLiteral("saved.htm")));
    EXPECT_FALSE(MDI->Documents->GetDocument(0)->Untitled);
    EXPECT_EQ(f.main.captions(), QStringList{QStringLiteral("saved.htm")});
    MDI->SetDocumentName(true, QStringLiteral("/pub/www/saved.htm"));
    EXPECT_EQ(MDI->Documents->GetDocument(0)->InternetFileName, QStringLiteral("/pub/www/saved.htm"));
    EXPECT_EQ(f.main.captions(), QStringList{QStringLiteral("/pub/www/saved.htm")});

    // Without a document window nothing is added, yet the call succeeds.
    f.main.window->closed = true;
    f.main.windowCanBeMade = false;
    EXPECT_TRUE(MDI->NewDocument(dtCSS));
    EXPECT_EQ(MDI->GetCount(), 1);
}

TEST_F(MDITest, ValidityColoursComeFromTheOptions)
{
    ASSERT_TRUE(MDI->NewDocument(dtHTML));
    ASSERT_TRUE(MDI->NewDocument(dtText));
    TVTDocument *html = MDI->Documents->GetDocument(0);
    vantor::SyntaxColorStyle valid, invalid;
    // Class 0 and class 3 are the two validity classes checked; the values below are what a fresh
    // fixture gives them.
    ASSERT_TRUE(html->GetColorStyle(0, valid));
    ASSERT_TRUE(html->GetColorStyle(3, invalid));
    EXPECT_EQ(valid.color, 16777215u);
    EXPECT_EQ(valid.effects, 0u);
    EXPECT_EQ(invalid.color, 255u);
    EXPECT_EQ(invalid.effects, quint32(vantor::EffectUnderline));
    // A class whose mask lacks the colour member keeps its record.
    invalid.mask = vantor::ColorMaskEffects;
    // 42 is a marker: with an effects-only mask, ApplyValidityColors may set effects but must not
    // rewrite the colour.
    invalid.color = 42;
    html->SetColorStyle(3, invalid);
    MDI->ApplyValidityColors(html);
    ASSERT_TRUE(html->GetColorStyle(3, invalid));
    EXPECT_EQ(invalid.color, 42u);
    // A plain-text document has no colour options and is left alone.
    MDI->ApplyValidityColors(MDI->Documents->GetDocument(1));
}

TEST_F(MDITest, SaveAllSavesNamedDocumentsAndAsksForTheUntitledOne)
{
    const QString a = file(QStringLiteral("s"), QStringLiteral("a.htm"), "A");
    const QString b = file(QStringLiteral("s"), QStringLiteral("b.htm"), "B");
    ASSERT_TRUE(MDI->OpenDocument(a, QString(), false, dtText));
    ASSERT_TRUE(MDI->NewDocument(dtText));
    ASSERT_TRUE(MDI->OpenDocument(b, QString(), false, dtText));
    // Documents 0 (a.htm) and 2 (b.htm) get edits, document 1 is untitled, and tab 2 is current
    // before the save.
    MDI->Documents->GetDocument(0)->AppendText(QStringLiteral("1"));
    MDI->Documents->GetDocument(2)->AppendText(QStringLiteral("2"));
    f.main.SetTabIndex(2);

    // SaveAll goes through the documents in list order: named ones are written to their own files,
    // and the untitled one goes through the window's save-as, which the test window records as
    // "(save as 1)". Afterwards tab 2 and its document are current again.
    MDI->SaveAll();
    EXPECT_EQ(f.main.window->savedNames, (QStringList{a, QStringLiteral("(save as 1)"), b}));
    // AppendText adds at the end, so "A" plus "1" gives "A1" on disk.
    EXPECT_EQ(testsupport::readFile(a), QByteArray("A1"));
    EXPECT_EQ(testsupport::readFile(b), QByteArray("B2"));
    EXPECT_EQ(f.main.TabIndex(), 2);
    EXPECT_EQ(MDI->ActiveDocument->GetDocument(), MDI->Documents->GetDocument(2));
}

TEST_F(MDITest, TheOptionsStoreDecidesKindsAndValidityColours)
{
    QTemporaryDir home;
    // Opens the registry store on a file in a temporary folder; the options object made below
    // reads and writes through it.
    ASSERT_TRUE(RegistryDatabase::open(home.filePath(QStringLiteral("registry.db"))));
    EnsureVantorReg();
    VantorOptions = new TVantorOptions();
    // The option maps the "htm" extension to plain text, so notes.htm opens as a non-language
    // document even with dtDefault, while page.html still opens as HTML.
    VantorOptions->SetFileType(QStringLiteral("htm"), dtText);
    // The invalid colour and curly underline set here show on class 3 of the HTML document opened
    // next; the curly flag is added to the underline effect, not put in its place.
    VantorOptions->SetInValidColour(0x00FF00);
    VantorOptions->SetInValidCurlyUnderline(true);

    ASSERT_TRUE(MDI->OpenDocument(file(QStringLiteral("o"), QStringLiteral("notes.htm")), QString(), false, dtDefault));
    EXPECT_EQ(dynamic_cast<TVTLanguageDocument *>(MDI->Documents->GetDocument(0)), nullptr);
    ASSERT_TRUE(MDI->OpenDocument(file(QStringLiteral("o"), QStringLiteral("page.html")), QString(), false, dtDefault));
    vantor::SyntaxColorStyle invalid;
    ASSERT_TRUE(MDI->Documents->GetDocument(1)->GetColorStyle(3, invalid));
    EXPECT_EQ(invalid.color, 0x00FF00u);
    EXPECT_EQ(invalid.effects, quint32(vantor::EffectUnderline | vantor::EffectCurlyUnderline));

    // Resets the globals in reverse order, so later tests see no options object and the store
    // reopened with no argument.
    delete VantorOptions;
    VantorOptions = nullptr;
    CloseRegistryKey(VantorReg);
    RegistryDatabase::open();
}

} // namespace

namespace {

// A document that counts how often it is freed.
class CountedDocument : public TVTDocument
{
public:
    // Freed points at a counter the test owns; the destructor increments it, so the counter shows
    // how many documents were destroyed.
    explicit CountedDocument(int *Freed) : m_freed(Freed) {}
    ~CountedDocument() override { ++*m_freed; }

private:
    int *m_freed;
};

} // namespace

// The manager owns its documents: one closed is freed at once, the rest when
// the manager goes, each exactly once; the adapter lets go of the shown one.
TEST(MDIOwnership, DocumentsAreFreedOnceByTheirOwner)
{
    // The counter is declared outside the inner block because the documents are destroyed when the
    // fixture at its end goes out of scope.
    int freed = 0;
    {
        ManagerFixture f;
        // AddDocument takes the unique_ptr and returns a raw pointer, which AddTab uses.
        TVTDocument *first = MDI->AddDocument(std::make_unique<CountedDocument>(&freed));
        MDI->AddTab(QStringLiteral("one.htm"), first);
        for (const char *name : {"two.htm", "three.htm"})
            MDI->AddTab(QLatin1String(name), MDI->AddDocument(std::make_unique<CountedDocument>(&freed)));
        ASSERT_EQ(MDI->GetCount(), 3);
        MDI->SwitchTo(1);
        // Closing index 1 frees exactly that document at once; first stays at index 0.
        MDI->CloseActiveDocument();
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(MDI->GetCount(), 2);
        EXPECT_EQ(MDI->Documents->IndexOf(first), 0);
        // Removing null reports false and leaves the list alone.
        EXPECT_FALSE(MDI->Documents->Remove(nullptr));
        MDI->SwitchTo(0);
        EXPECT_EQ(MDI->ActiveDocument->GetDocument(), first);
    }
    // The other two are freed when the fixture ends: 1 + 2 = 3, none freed twice.
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(MDI, nullptr);
}
