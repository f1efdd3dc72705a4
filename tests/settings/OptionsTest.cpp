/*
 * Checks TVantorOptions against a registry database kept in a temporary folder. It covers defaults
 * on an empty store and the names and types values are written under, plus rules for stored texts
 * and colours. It also covers lists made on first use, extension and filter queries, toolbar
 * records, folder choice, the normal template and name-value lists. Each test gets a fresh
 * database, program folder and options object from the fixture. raw opens subkeys directly, both
 * to check what the options wrote and to change the store behind them. The options read the store
 * on each call, so such changes show at once.
 */
#include "uOptions.h"
#include "uDefinitions.h"
#include "uVantorReg.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

namespace {

// A read returns this text when its subkey exists but its value does not, as the bookmark, add-on
// folder and toolbar tests show.
const QString marker = QStringLiteral("KeyNotExist");

// A fresh registry and program folder for every test.
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database must be open before EnsureVantorReg runs. ProgramFolder must be set before
        // the options are made, since the folder defaults are built from it and the constructor
        // writes the first lists into the store.
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        ProgramFolder = m_dir.path() + QStringLiteral("/program/");
        EnsureVantorReg();
        m_options = std::make_unique<TVantorOptions>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the options go before the product key is closed and the
        // database is reopened.
        m_options.reset();
        CloseRegistryKey(VantorReg);
        ProgramFolder.clear();
        RegistryDatabase::open();
    }

    // Raw access to the store, bypassing the options.
    static TRegistry &raw(const QString &subKey)
    {
        // One static TRegistry serves every call. The previous key is closed and the new subkey
        // opened, being created if missing, so a returned reference always points at the latest
        // subkey.
        static TRegistry reg;
        reg.CloseKey();
        EXPECT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Pelidor\\Vantor6\\") + subKey, true));
        return reg;
    }
    static bool keyExists(const QString &subKey)
    {
        // Unlike raw, this opens and creates nothing, so it can show that reads left no key
        // behind.
        TRegistry reg;
        return reg.KeyExists(QStringLiteral("\\Software\\Pelidor\\Vantor6\\") + subKey);
    }

    QString program(const QString &relative) const { return ProgramFolder + relative; }

    QTemporaryDir m_dir;
    std::unique_ptr<TVantorOptions> m_options;
};

using Value = std::variant<bool, int, quint32, QString>;

TEST_F(OptionsTest, EmptyStoreGivesTheDefaults)
{
    // Each expected value is held in the variant as the accessor's own type, because variants of
    // different types never compare equal. Colours are quint32, and the folder defaults sit under
    // the program folder.
    TVantorOptions &o = *m_options;
    const struct
    {
        const char *name;
        std::function<Value()> read;
        Value expected;
    } cases[] = {
        {"DlgCurrentDir", [&] { return Value(o.DlgCurrentDir()); }, true},
        {"PreformatText", [&] { return Value(o.PreformatText()); }, true},
        {"SoundFX", [&] { return Value(o.SoundFX()); }, true},
        {"AnimCursor", [&] { return Value(o.AnimCursor()); }, false},
        {"UndoLevel", [&] { return Value(o.UndoLevel()); }, 10},
        {"ReopenFiles", [&] { return Value(o.ReopenFiles()); }, true},
        {"BackgroundColor", [&] { return Value(o.BackgroundColor()); }, QString()},
        {"BackgroundImage", [&] { return Value(o.BackgroundImage()); }, QString()},
        {"EditColMax", [&] { return Value(o.EditColMax()); }, 1024},
        {"CodeCompletionDelay", [&] { return Value(o.CodeCompletionDelay()); }, 1000},
        {"ASPSyntaxFilter", [&] { return Value(o.ASPSyntaxFilter()); }, QStringLiteral("ANY")},
        {"GutterWidth", [&] { return Value(o.GutterWidth()); }, 36},
        {"LowMemDoc", [&] { return Value(o.LowMemDoc()); }, true},
        {"DefaultDocExtension", [&] { return Value(o.DefaultDocExtension()); }, QStringLiteral("html")},
        {"BackupExt", [&] { return Value(o.BackupExt()); }, QStringLiteral("bak")},
        {"ViewFontName", [&] { return Value(o.ViewFontName()); }, QStringLiteral("Arial")},
        {"ViewFontSize", [&] { return Value(o.ViewFontSize()); }, 10},
        {"ViewBackColour", [&] { return Value(o.ViewBackColour()); }, QStringLiteral("FFFFFF")},
        {"ColorTextBack", [&] { return Value(o.ColorTextBack()); }, QString()},
        {"ColorErrorBack", [&] { return Value(o.ColorErrorBack()); }, QStringLiteral("FF0000")},
        {"ColorURLText", [&] { return Value(o.ColorURLText()); }, QStringLiteral("800000")},
        {"ColorSelectionBack", [&] { return Value(o.ColorSelectionBack()); }, QStringLiteral("000000")},
        {"ColorURLStyle", [&] { return Value(o.ColorURLStyle()); }, -1},
        {"ColorCollapsedStyle", [&] { return Value(o.ColorCollapsedStyle()); }, -1},
        {"ValidColour", [&] { return Value(o.ValidColour()); }, quint32(16777215)},
        {"InValidColour", [&] { return Value(o.InValidColour()); }, quint32(255)},
        {"InValidUnderline", [&] { return Value(o.InValidUnderline()); }, true},
        {"AutoSaveTime", [&] { return Value(o.AutoSaveTime()); }, 10},
        {"NoMultiVantor", [&] { return Value(o.NoMultiVantor()); }, false},
        {"IEPavix", [&] { return Value(o.IEPavix()); }, true},
        {"NetscapeBookmark", [&] { return Value(o.NetscapeBookmark()); }, QString()},
        {"AutoDownloaderDir", [&] { return Value(o.AutoDownloaderDir()); }, QString()},
        {"VantorLoaded", [&] { return Value(o.VantorLoaded()); }, true},
        {"VantorCrashed", [&] { return Value(o.VantorCrashed()); }, false},
        {"ToolbarTips", [&] { return Value(o.ToolbarTips()); }, true},
        {"TotalToolbars", [&] { return Value(o.TotalToolbars()); }, -1},
        {"TotalBackToolbars", [&] { return Value(o.TotalBackToolbars()); }, -1},
        {"LeftResourceTabIndex", [&] { return Value(o.LeftResourceTabIndex()); }, -1},
        {"NavViewFilter", [&] { return Value(o.NavViewFilter()); }, 127},
        {"NavShowAccessibility", [&] { return Value(o.NavShowAccessibility()); }, true},
        {"MetaDeleteBlankFields", [&] { return Value(o.MetaDeleteBlankFields()); }, true},
        {"LeftResourceTabVisible", [&] { return Value(o.LeftResourceTabVisible()); }, false},
        {"RightResourceTabVisible", [&] { return Value(o.RightResourceTabVisible()); }, false},
        {"PavixToolbarLarge", [&] { return Value(o.PavixToolbarLarge()); }, false},
        {"EditorToolbarLarge", [&] { return Value(o.EditorToolbarLarge()); }, false},
        {"DocumentDirectory", [&] { return Value(o.DocumentDirectory()); }, program(QStringLiteral("HTMLFiles"))},
        {"GraphicsDirectory", [&] { return Value(o.GraphicsDirectory()); }, program(QStringLiteral("HTMLFiles/Graphics"))},
        {"TemplateDirectory", [&] { return Value(o.TemplateDirectory()); }, program(QStringLiteral("Template"))},
        {"LastMMDir", [&] { return Value(o.LastMMDir()); }, program(QStringLiteral("HTMLFiles/Multimedia"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.name;

    // Every Boolean of the table but four reads its default; reading created nothing.
    for (int id = 0; id < optCount; ++id) {
        const TOptionDef &d = OptionCatalogue[id];
        // Booleans flagged ofFalseIfNoKey are skipped here; the next test covers them.
        if (d.Type != TOptionType::Bool || (d.Flags & ofFalseIfNoKey))
            continue;
        EXPECT_EQ(o.GetBool(TOptionId(id)), d.IntDefault != 0) << d.Property;
    }
    // Reading defaults must not create the subkeys they would be stored under.
    EXPECT_FALSE(keyExists(QStringLiteral("Options\\General")));
    EXPECT_FALSE(keyExists(QStringLiteral("Config")));
}

TEST_F(OptionsTest, FourBooleansReadFalseUntilTheirSubkeyExists)
{
    TVantorOptions &o = *m_options;
    const struct
    {
        const char *subKey;
        std::function<bool()> read;
    } cases[] = {
        {"Config\\Resource", [&] { return o.LeftResourceTabVisible(); }},
        {"Config\\Resource", [&] { return o.RightResourceTabVisible(); }},
        {"Options\\Pavix", [&] { return o.PavixToolbarLarge(); }},
        {"Options\\Editing", [&] { return o.EditorToolbarLarge(); }},
    };
    // With no subkey each reads false. Creating the bare subkey, with no value written, is enough
    // to make each read true.
    for (const auto &c : cases)
        EXPECT_FALSE(c.read()) << c.subKey;
    for (const auto &c : cases)
        raw(QString::fromLatin1(c.subKey));
    for (const auto &c : cases)
        EXPECT_TRUE(c.read()) << c.subKey;
}

TEST_F(OptionsTest, StoredNamesAndTypesAreTheFileFormat)
{
    TVantorOptions &o = *m_options;
    o.SetNoMultiVantor(true);
    o.SetVantorCrashed(true);
    o.SetNavShowAccessibility(false);
    o.SetColorURLStyle(3);
    o.SetValidColour(65280);
    o.SetToolbarTips(false);
    o.SetViewFontName(QStringLiteral("Verdana"));
    o.SetViewFontSize(14);
    o.SetDlgCurrentDir(false);

    // Stored value names differ from the property names, and these exact names and types must be
    // kept when changing a setter. ColorURLStyle, for instance, is kept as the integer URLSTYLE
    // under Options\Appearance\Colors, and ValidColour as decimal text.
    EXPECT_EQ(raw(QStringLiteral("Options\\Save")).ReadInteger(QStringLiteral("AllowMultiVantor")), 1);
    EXPECT_EQ(raw(QStringLiteral("Config\\Main")).ReadInteger(QStringLiteral("EarlryEnd")), 1);
    EXPECT_EQ(raw(QStringLiteral("Config\\Resource\\Navigation")).ReadInteger(QStringLiteral("ShowAcessibility")), 0);
    EXPECT_EQ(raw(QStringLiteral("Options\\Appearance\\Colors")).ReadInteger(QStringLiteral("URLSTYLE")), 3);
    EXPECT_EQ(raw(QStringLiteral("Options\\Validation")).ReadString(QStringLiteral("ValidColor")), QStringLiteral("65280"));
    EXPECT_EQ(raw(QStringLiteral("Config\\Toolbars")).ReadInteger(QStringLiteral("Tooltips")), 0);
    EXPECT_EQ(raw(QStringLiteral("Options\\Appearance")).ReadString(QStringLiteral("Font Size")), QStringLiteral("Verdana"));
    EXPECT_EQ(raw(QStringLiteral("Options\\Appearance")).ReadInteger(QStringLiteral("Font Name")), 14);
    EXPECT_EQ(raw(QStringLiteral("Options\\General")).ReadInteger(QStringLiteral("UseCurrentDir")), 0);

    EXPECT_TRUE(o.NoMultiVantor());
    EXPECT_TRUE(o.VantorCrashed());
    EXPECT_EQ(o.ValidColour(), 65280u);
    EXPECT_TRUE(o.ToolbarTips());
    EXPECT_EQ(o.ViewFontName(), QStringLiteral("Verdana"));
    EXPECT_EQ(o.ViewFontSize(), 14);

    // The two navigation options share one stored value.
    o.SetNavViewTags(false);
    EXPECT_FALSE(o.NavShowEndTags());
    o.SetNavShowEndTags(true);
    EXPECT_TRUE(o.NavViewTags());

    // The program's texts are held in the object.
    o.SetVersion(QStringLiteral("6"));
    EXPECT_EQ(o.Version(), QStringLiteral("6"));
    EXPECT_TRUE(o.Revision().isEmpty());
}

TEST_F(OptionsTest, StringRulesForStoredTexts)
{
    TVantorOptions &o = *m_options;
    // "default" in any case reads as 808080, and an empty BGColor stays empty. The extension reads
    // html when it is empty or equal to the marker. The DOM filter reads ANY for the marker in any
    // case but keeps an empty value. An empty font name falls back to Arial, and an empty template
    // folder to the program's Template folder.
    const struct
    {
        const char *subKey;
        const char *value;
        QString stored;
        std::function<QString()> read;
        QString expected;
    } cases[] = {
        {"Options\\General", "BGColor", QStringLiteral("default"), [&] { return o.BackgroundColor(); }, QStringLiteral("808080")},
        {"Options\\General", "BGColor", QStringLiteral("DeFault"), [&] { return o.BackgroundColor(); }, QStringLiteral("808080")},
        {"Options\\General", "BGColor", QString(), [&] { return o.BackgroundColor(); }, QString()},
        {"Options\\General", "BGColor", QStringLiteral("00FF00"), [&] { return o.BackgroundColor(); }, QStringLiteral("00FF00")},
        {"Options\\Editing", "HTMLFileExt", QString(), [&] { return o.DefaultDocExtension(); }, QStringLiteral("html")},
        {"Options\\Editing", "HTMLFileExt", QStringLiteral("KeyNotExist"), [&] { return o.DefaultDocExtension(); }, QStringLiteral("html")},
        {"Options\\Editing", "HTMLFileExt", QStringLiteral("htm"), [&] { return o.DefaultDocExtension(); }, QStringLiteral("htm")},
        {"Options\\Editing", "DOMSyntaxFilter", QStringLiteral("keynotexist"), [&] { return o.DOMSyntaxFilter(); }, QStringLiteral("ANY")},
        {"Options\\Editing", "DOMSyntaxFilter", QString(), [&] { return o.DOMSyntaxFilter(); }, QString()},
        {"Options\\Browsers\\Last", "LastBrowser", QString(), [&] { return o.LastBrowserUsed(); }, QString()},
        {"Options\\Appearance", "Font Size", QString(), [&] { return o.ViewFontName(); }, QStringLiteral("Arial")},
        {"Options\\Directories", "TemplateDir", QString(), [&] { return o.TemplateDirectory(); }, program(QStringLiteral("Template"))},
    };
    // The bookmark file reads the marker once its subkey exists.
    EXPECT_EQ(o.NetscapeBookmark(), QString());
    raw(QStringLiteral("Options\\Browsers"));
    EXPECT_EQ(o.NetscapeBookmark(), marker);

    for (const auto &c : cases) {
        // Each case writes through raw and reads back at once through the options, so cases
        // sharing a value overwrite one another in table order.
        raw(QString::fromLatin1(c.subKey)).WriteString(QString::fromLatin1(c.value), c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.value << " = " << c.stored.toStdString();
    }

    // So does the add-on folder.
    raw(QStringLiteral("AutoDownloader"));
    // AutoDownloaderDir read empty in the defaults; creating its subkey makes it read the marker.
    EXPECT_EQ(o.AutoDownloaderDir(), marker);
}

TEST_F(OptionsTest, ColoursStoredAsDecimalText)
{
    TVantorOptions &o = *m_options;
    // Only a string of decimal digits is taken as the colour. default in any case, names, mixed
    // text, empty text and the marker all give 255.
    const struct
    {
        QString stored;
        quint32 expected;
    } cases[] = {
        {QStringLiteral("default"), 255},
        {QStringLiteral("DEFAULT"), 255},
        {QStringLiteral("red"), 255},
        {QStringLiteral("12abc"), 255},
        {QString(), 255},
        {QStringLiteral("KeyNotExist"), 255},
        {QStringLiteral("65535"), 65535},
        {QStringLiteral("0"), 0},
    };
    for (const auto &c : cases) {
        raw(QStringLiteral("Options\\Validation")).WriteString(QStringLiteral("InValidColor"), c.stored);
        EXPECT_EQ(o.InValidColour(), c.expected) << c.stored.toStdString();
    }
    raw(QStringLiteral("Options\\Validation")).WriteInteger(QStringLiteral("InValidColor"), 5);
    // A value stored as an integer rather than text is not read, so 5 gives 255.
    EXPECT_EQ(o.InValidColour(), 255u);
}

TEST_F(OptionsTest, ListsAreCreatedOnceOnAnEmptyStore)
{
    // The store was empty when SetUp made the options, so the constructor wrote twelve extensions
    // in this order, twelve file types and eight filters. ext is used before the next raw call
    // because raw reuses one registry object.
    TRegistry &ext = raw(QStringLiteral("Options\\Extensions"));
    EXPECT_EQ(ext.GetValueNames(),
              (QStringList{"htm", "html", "shtm", "shtml", "txt", "cgi", "tpl", "css", "java", "js", "vbs", "asp"}));
    TRegistry &types = raw(QStringLiteral("Options\\FileTypes"));
    EXPECT_EQ(types.GetValueNames().size(), 12);
    EXPECT_EQ(m_options->GetFileType(QStringLiteral("css")), int(dtCSS));
    EXPECT_EQ(m_options->GetFileType(QStringLiteral("txt")), int(dtText));
    // An extension with no file type entry gives dtDefault.
    EXPECT_EQ(m_options->GetFileType(QStringLiteral("php")), int(dtDefault));
    TRegistry &filters = raw(QStringLiteral("Options\\Filters"));
    EXPECT_EQ(filters.GetValueNames().size(), 8);

    // Changes made since stay: a second creation writes nothing.
    raw(QStringLiteral("Options\\FileTypes")).WriteInteger(QStringLiteral("htm"), 4);
    raw(QStringLiteral("Options\\Filters")).WriteString(QStringLiteral("HTML Files"), QStringLiteral("*.xhtml"));
    raw(QStringLiteral("Options\\Extensions")).DeleteValue(QStringLiteral("cgi"));
    // A second options object finds the lists present and writes nothing. The changed type, the
    // changed filter and the deleted extension all stay.
    TVantorOptions second;
    EXPECT_EQ(second.GetFileType(QStringLiteral("htm")), 4);
    EXPECT_EQ(second.GetFileFilterMask(0), QStringLiteral("*.xhtml"));
    EXPECT_FALSE(second.IsDocumentExtension(QStringLiteral("cgi")));
    EXPECT_EQ(raw(QStringLiteral("Options\\Extensions")).GetValueNames().size(), 11);
}

TEST_F(OptionsTest, ExtensionAndFilterQueries)
{
    TVantorOptions &o = *m_options;
    // An empty extension counts as a document. One leading dot is dropped and case is ignored, but
    // a second dot gives no match.
    EXPECT_TRUE(o.IsDocumentExtension(QString()));
    EXPECT_TRUE(o.IsDocumentExtension(QStringLiteral(".HTM")));
    EXPECT_TRUE(o.IsDocumentExtension(QStringLiteral("Asp")));
    EXPECT_FALSE(o.IsDocumentExtension(QStringLiteral("..htm")));
    EXPECT_FALSE(o.IsDocumentExtension(QStringLiteral("exe")));

    QStringList filters;
    o.GetFileFilters(filters);
    ASSERT_EQ(filters.size(), 8);
    EXPECT_EQ(filters.first(), QStringLiteral("HTML Files=*.htm,*.html"));
    EXPECT_EQ(filters.last(), QStringLiteral("All Files=*.*"));
    // Masks are stored comma-separated and come back joined with semicolons. An index past the
    // last filter, or below 0, gives *.*.
    EXPECT_EQ(o.GetFileFilterMask(0), QStringLiteral("*.htm;*.html"));
    EXPECT_EQ(o.GetFileFilterMask(8), QStringLiteral("*.*"));
    EXPECT_EQ(o.GetFileFilterMask(-1), QStringLiteral("*.*"));
    QStringList captions;
    o.GetFileFilterCaptions(captions);
    EXPECT_EQ(captions.first(), QStringLiteral("HTML Files (*.htm;*.html)"));
    EXPECT_EQ(FormatFilterCaption(QStringLiteral("JS Files"), QStringLiteral("*.jss,*.js")),
              QStringLiteral("JS Files (*.jss;*.js)"));

    int fired = 0;
    // The change callback fires once per SetFileFilters, with the options as sender. A new options
    // object sees the new list, so the list was written to the store.
    o.OnFileFiltersChanged = [&](QObject *sender) {
        EXPECT_EQ(sender, &o);
        ++fired;
    };
    o.SetFileFilters({QStringLiteral("PHP=*.php,*.inc"), QStringLiteral("All=*.*")});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(TVantorOptions().GetFileFilterMask(0), QStringLiteral("*.php;*.inc"));

    // The document extension list is replaced as a whole, so htm no longer counts.
    o.SetDocumentExtensions({QStringLiteral("php")});
    EXPECT_TRUE(TVantorOptions().IsDocumentExtension(QStringLiteral(".PHP")));
    EXPECT_FALSE(TVantorOptions().IsDocumentExtension(QStringLiteral("htm")));

    const struct
    {
        const char *file;
        bool web, image;
    } images[] = {
        {"/site/a.GIF", true, true},      {"/site/photo.jpeg", true, true}, {"/site/scan.tif", false, true},
        {"/site/page.htm", false, false}, {".gif", false, false},           {"/site.gif/readme", false, false},
        {"/site/x.pngx", true, true},
    };
    for (const auto &c : images) {
        // Only the file name's extension is looked at, so a dot in a folder name does not count. A
        // name that is only an extension gives false, and tif is an image but not a web image.
        EXPECT_EQ(o.IsWebImageFile(QString::fromLatin1(c.file)), c.web) << c.file;
        EXPECT_EQ(o.IsImageFile(QString::fromLatin1(c.file)), c.image) << c.file;
    }
}

TEST_F(OptionsTest, ToolbarRecords)
{
    TVantorOptions &o = *m_options;
    // Before the toolbar's subkey exists the reads give fixed defaults: -1, nil, 0, empty text and
    // no buttons.
    EXPECT_EQ(o.GetToolbarDockPos(1), QStringLiteral("-1"));
    EXPECT_EQ(o.GetToolbarDockedTo(1), QStringLiteral("nil"));
    EXPECT_EQ(o.GetToolbarFloatTop(1), QStringLiteral("0"));
    EXPECT_EQ(o.GetToolbarVisible(1), QString());
    EXPECT_EQ(o.GetToolbarButtonCount(1), 0);

    o.SetToolbarCaption(1, QStringLiteral("Standard Buttons"));
    // The caption reads back as Standard. Creating the toolbar's subkey turns its missing values
    // into the marker.
    EXPECT_EQ(o.GetToolbarCaption(1), QStringLiteral("Standard"));
    EXPECT_EQ(o.GetToolbarDockPos(1), marker);
    o.SetToolbarDockPos(1, QStringLiteral("12"));
    EXPECT_EQ(o.GetToolbarDockPos(1), QStringLiteral("12"));
    o.SetToolbarButtonCount(1, 2);
    EXPECT_EQ(o.GetToolbarButtonCount(1), 2);
    o.SetToolbarTabIndex(1, 3);
    // Toolbar N is kept under Config\Toolbars\ToolbarN, with its tab index as the integer
    // TabToolbarIndex.
    EXPECT_EQ(raw(QStringLiteral("Config\\Toolbars\\Toolbar1")).ReadInteger(QStringLiteral("TabToolbarIndex")), 3);

    EXPECT_EQ(o.GetToolbarButtonCaption(1, 0), QString());
    o.SetToolbarButtonCaption(1, 0, QStringLiteral("Open"));
    EXPECT_EQ(o.GetToolbarButtonCaption(1, 0), QStringLiteral("Open"));
    // Setting the caption created Button0, so its missing type reads the marker.
    EXPECT_EQ(o.GetToolbarButtonType(1, 0), marker);
    o.SetToolbarButtonType(1, 0, QStringLiteral("Defined"));
    EXPECT_EQ(raw(QStringLiteral("Config\\Toolbars\\Toolbar1\\Button0")).ReadString(QStringLiteral("Type")),
              QStringLiteral("Defined"));
}

TEST_F(OptionsTest, FoldersFollowTheCurrentFolderChoiceAndTheOpenSite)
{
    TVantorOptions &o = *m_options;
    const QString docs = m_dir.filePath(QStringLiteral("docs"));
    const QString last = m_dir.filePath(QStringLiteral("last"));
    QDir().mkpath(last);
    o.SetDocumentDirectory(docs);
    EXPECT_EQ(o.DocumentDirectory(), docs);
    // With no site callback and the current folder choice off, both folder reads return the set
    // folder.
    EXPECT_EQ(o.GenDocumentDirectory(), docs);

    // "UseCurrentDir" absent: the dialog option reads true, the folders act as if false.
    EXPECT_TRUE(o.DlgCurrentDir());
    o.SetLastHTMLDir(m_dir.filePath(QStringLiteral("missing")));
    // A last folder that does not exist reads as the program's HTMLFiles folder.
    EXPECT_EQ(o.LastHTMLDir(), program(QStringLiteral("HTMLFiles")));
    o.SetLastHTMLDir(last);
    EXPECT_EQ(o.DocumentDirectory(), docs);
    o.SetDlgCurrentDir(true);
    // Only with DlgCurrentDir on does DocumentDirectory follow the last folder.
    // GenDocumentDirectory stays at the configured one, and the graphics folder keeps its default.
    EXPECT_EQ(o.DocumentDirectory(), last);
    EXPECT_EQ(o.GenDocumentDirectory(), docs);
    EXPECT_EQ(o.GraphicsDirectory(), program(QStringLiteral("HTMLFiles/Graphics")));
    o.SetDlgCurrentDir(false);

    // An open web site supplies the document folder; an empty one falls back.
    QString site = m_dir.filePath(QStringLiteral("site"));
    // The callback captures site by reference, so clearing site below makes it report an empty
    // folder. An empty folder falls back to the program's HTMLFiles, not to the configured docs.
    o.OnWebSiteDocumentFolder = [&](QString *folder) {
        *folder = site;
        return true;
    };
    EXPECT_EQ(o.DocumentDirectory(), site);
    EXPECT_EQ(o.GenDocumentDirectory(), docs);
    site.clear();
    EXPECT_EQ(o.DocumentDirectory(), program(QStringLiteral("HTMLFiles")));
}

TEST_F(OptionsTest, NormalTemplateIsMadeWhenItsFolderIsMissing)
{
    TVantorOptions &o = *m_options;
    const QString folder = m_dir.filePath(QStringLiteral("my/templates"));
    o.SetTemplateDirectory(folder);
    // The folder does not exist yet, so NormalTemplate creates it and writes Normal.tpl with
    // DefaultDocumentText.
    const QString file = o.NormalTemplate();
    EXPECT_EQ(file, folder + QStringLiteral("/Normal.tpl"));
    EXPECT_EQ(testsupport::readFile(file), DefaultDocumentText.toUtf8());

    // A configured template that is gone, in an existing folder: the program folder's copy.
    o.SetNormalTemplate(folder + QStringLiteral("/Gone.tpl"));
    const QString fallback = o.NormalTemplate();
    EXPECT_EQ(fallback, program(QStringLiteral("Template/Normal.tpl")));
    EXPECT_EQ(testsupport::readFile(fallback), DefaultDocumentText.toUtf8());
    // The fallback also resets the template folder to the program's Template folder.
    EXPECT_EQ(o.TemplateDirectory(), program(QStringLiteral("Template")));

    // An existing file is returned as it is, never rewritten.
    testsupport::writeFile(fallback, "<mine>");
    o.SetNormalTemplate(QString());
    // An empty template setting returns the existing program copy untouched.
    EXPECT_EQ(o.NormalTemplate(), fallback);
    EXPECT_EQ(testsupport::readFile(fallback), QByteArray("<mine>"));
}

TEST_F(OptionsTest, SessionSwitchAndReadsWithoutTheirSubkey)
{
    TVantorOptions &o = *m_options;
    o.SetReopenFiles(true);
    // ReopenFiles reads false while the session switch is off, whatever value it stores.
    o.SetReopenForSession(false);
    EXPECT_FALSE(o.ReopenFiles());
    o.SetReopenForSession(true);
    EXPECT_TRUE(o.ReopenFiles());

    // The preformat option falls back to the product key's own value.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Pelidor\\Vantor6"), true));
    // With Options\General deleted, the preformat option reads PreText on the product key itself.
    ASSERT_TRUE(reg.DeleteKey(QStringLiteral("Options\\General")));
    reg.WriteInteger(QStringLiteral("PreText"), 0);
    EXPECT_FALSE(o.PreformatText());
}

TEST_F(OptionsTest, NameValueListsAndFontGroups)
{
    TVantorOptions &o = *m_options;
    QStringList list{QStringLiteral("stale")};
    // The list is cleared before filling and the count is returned, so the stale entry is gone.
    EXPECT_EQ(o.GetPublishReplacements(list), 0);
    EXPECT_TRUE(list.isEmpty());
    o.SetPublishReplacements({QStringLiteral("/home/me/site=http://example.org/"), QStringLiteral("bare"),
                              QStringLiteral("a=b=c")});
    // An entry without '=' reads back as name=name, and only the first '=' separates, so a=b=c
    // survives. Setting again replaces the whole list.
    EXPECT_EQ(o.GetPublishReplacements(list), 3);
    EXPECT_EQ(list, (QStringList{QStringLiteral("/home/me/site=http://example.org/"), QStringLiteral("bare=bare"),
                                 QStringLiteral("a=b=c")}));
    o.SetPublishReplacements({QStringLiteral("x=y")});
    o.GetPublishReplacements(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("x=y")});

    o.SetServerPaths({QStringLiteral("/srv/www=/")});
    EXPECT_EQ(o.GetServerPaths(list), 1);

    o.SetFontGroup(QStringLiteral("Sans"), QStringLiteral("Arial, Helvetica"));
    o.SetFontGroup(QStringLiteral("Mono"), QStringLiteral("Courier New"));
    o.GetFontGroupNames(list);
    // Group names come back in the order added, and lookup ignores case. An unknown group gives
    // empty text, and deleting removes the name.
    EXPECT_EQ(list, (QStringList{QStringLiteral("Sans"), QStringLiteral("Mono")}));
    EXPECT_EQ(o.GetFontGroup(QStringLiteral("sans")), QStringLiteral("Arial, Helvetica"));
    EXPECT_EQ(o.GetFontGroup(QStringLiteral("Serif")), QString());
    o.DeleteFontGroup(QStringLiteral("Sans"));
    o.GetFontGroupNames(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("Mono")});
}

} // namespace
