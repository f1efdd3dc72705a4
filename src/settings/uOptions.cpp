/*
 * Implements the options store on top of the registry object returned by EnsureVantorReg. Each
 * read opens a subkey of the product key through OpenProductKey and then reads one value from the
 * key left open; each write opens the subkey, creating it if needed, and writes at once. Typed
 * options are looked up in OptionCatalogue, whose flags decide how a missing subkey, an empty text
 * or the marker text maps to the default. The document-extension and file-filter lists are loaded
 * into members at construction, and each save deletes its subkey and writes every cached entry
 * again. Many registry calls sit in try blocks that turn ERegistryException into the default or a
 * skipped write.
 */
#include "uOptions.h"

#include "uDefinitions.h"
#include "uFolders.h"
#include "uVantorReg.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <utility>

// Null until assigned; the destructor resets it only while it still points at the object being
// destroyed.
TVantorOptions *VantorOptions = nullptr;

namespace {

// Built once, on the first call, from rnKeyNotExist; a read value equal to it counts as absent in
// isAbsent and in the flag rules of GetStr.
const QString &marker()
{
    static const QString text(rnKeyNotExist);
    return text;
}

// Every helper calls this rather than keeping the pointer, so each registry step goes through
// EnsureVantorReg.
TVantorReg *reg()
{
    return EnsureVantorReg();
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// ProgramFolder wins when it is non-empty, else VantorFolders::programFolder() is used; a slash is
// added if missing, so "/opt/v" becomes "/opt/v/" and callers can append "HTMLFiles" directly.
QString programFolder()
{
    QString folder = ProgramFolder.isEmpty() ? VantorFolders::programFolder() : ProgramFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Same slash rule for any folder, without consulting ProgramFolder: "tpl" gives "tpl/", and "tpl/"
// stays as it is.
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Both an empty read and the marker count as no stored value.
bool isAbsent(const QString &value)
{
    return value.isEmpty() || value == marker();
}

// Opens the subkey below the product key, creating it when canCreate is true; the reads and writes
// that follow act on the key this leaves open, so it must come right before them.
bool openKey(const char *subKey, bool canCreate)
{
    return OpenProductKey(reg(), text(subKey), canCreate);
}

// Writes the text of a new empty document to File, replacing nothing.
bool writeDefaultTemplate(const QString &file)
{
    // The parent folder is made first so QSaveFile can open the file there; the text goes to a
    // temporary file that commit() moves into place, so a failed write leaves no partial file.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    const QByteArray bytes = DefaultDocumentText.toUtf8();
    // All three steps must succeed; a short write or a failed commit falls through to the stderr
    // message and returns false.
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    std::fprintf(stderr, "Vantor: cannot write %s\n", qPrintable(file));
    return false;
}

// "name=text" split at the first "="; a line without one is both.
void splitLine(const QString &line, QString *name, QString *value)
{
    // Only the first "=" splits: "a=b=c" gives name "a" and value "b=c".
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
        *name = line;
        *value = line;
    } else {
        *name = line.left(eq);
        *value = line.mid(eq + 1);
    }
}

QString lineName(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

// Unlike splitLine, a line without "=" gives an empty value here: "abc" yields name "abc" and
// value "".
QString lineValue(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// Replaces subKey\listKey of the product key by the lines of List.
void writeValueList(const char *subKey, const QString &listKey, const QStringList &List)
{
    // Any ERegistryException ends the write silently; lines already written stay in the store.
    try {
        if (!openKey(subKey, true))
            return;
        // Deleting the list key first means names dropped from List disappear from the store
        // instead of lingering beside the new ones.
        reg()->DeleteKey(listKey);
        if (!reg()->OpenKey(listKey, true))
            return;
        QString name, value;
        for (const QString &line : List) {
            splitLine(line, &name, &value);
            reg()->WriteString(name, value);
        }
    } catch (const ERegistryException &) {
    }
}

int readValueList(const char *subKey, const QString &listKey, QStringList &List)
{
    // Cleared first, so a missing subkey or list key gives an empty List; the return value is
    // List's size after the read.
    List.clear();
    try {
        if (openKey(subKey, false) && reg()->OpenKey(listKey, false))
            ReadRegValueList(reg(), List);
    } catch (const ERegistryException &) {
        // A value that is not text ends the list where it stands.
    }
    return int(List.size());
}

QString extensionOf(const QString &fileName)
{
    // Lowercased so the matching below ignores case; one leading dot is dropped, so ".htaccess" is
    // treated as a name with no extension.
    QString name = fileName.toLower();
    if (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // The last dot counts only if it lies after the last '/', '\' or ':'. "C:\Pics\Logo.PNG" gives
    // ".png", while "site.v/readme" has its dot at 4 and its slash at 6, so it gives an empty
    // string.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    int sep = -1;
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        sep = qMax(sep, int(name.lastIndexOf(c)));
    return dot > sep ? name.mid(dot) : QString();
}

// A substring test on the extension including its dot, so "jpg" matches ".jpg" and also any longer
// extension containing those letters; an empty extension matches none of the words.
bool extensionContains(const QString &fileName, std::initializer_list<const char *> words)
{
    const QString ext = extensionOf(fileName);
    for (const char *w : words)
        if (ext.contains(QLatin1String(w)))
            return true;
    return false;
}

// Subkeys below the product key used by the cached-list and file-type methods;
// SaveDocumentExtensions and SaveFileFilters delete their subkey whole before rewriting it.
const char *const keyExtensions = "Options\\Extensions";
const char *const keyFilters = "Options\\Filters";
const char *const keyFileTypes = "Options\\FileTypes";

// Toolbar 2 is kept under "Config\Toolbars\Toolbar2", and buttonKey(2, 5) appends "\Button5" to
// that path.
QString toolbarKey(int n)
{
    return QStringLiteral("Config\\Toolbars\\Toolbar%1").arg(n);
}

QString buttonKey(int n, int m)
{
    return toolbarKey(n) + QStringLiteral("\\Button%1").arg(m);
}

} // namespace

QString FormatFilterCaption(const QString &Name, const QString &Masks)
{
    // Commas in the stored masks become semicolons; Name is used unchanged.
    QString masks = Masks;
    masks.replace(QLatin1Char(','), QLatin1Char(';'));
    return Name + QStringLiteral(" (") + masks + QLatin1Char(')');
}

// ---------------------------------------------------------------------------

TVantorOptions::TVantorOptions(QObject *Owner) : QObject(Owner)
{
    // Extensions load first; when their subkey is missing, that path also writes the default file
    // types, so a fresh store gets both during one construction.
    LoadDocumentExtensions();
    LoadFileFilters();
}

TVantorOptions::~TVantorOptions()
{
    if (VantorOptions == this)
        VantorOptions = nullptr;
}

QString TVantorOptions::DefaultText(TOptionId id) const
{
    const TOptionDef &d = OptionCatalogue[id];
    const QString value = text(d.StrDefault);
    // With ofProgramFolder the stored default is relative: "HTMLFiles" becomes programFolder() +
    // "HTMLFiles", e.g. "/opt/v/HTMLFiles".
    return (d.Flags & ofProgramFolder) ? programFolder() + value : value;
}

bool TVantorOptions::GetBool(TOptionId id) const
{
    const TOptionDef &d = OptionCatalogue[id];
    // Bool rows keep their default as an integer, and any nonzero value means true.
    const bool fallback = d.IntDefault != 0;
    // The checks run in a fixed order. ofAlwaysDefault ignores the store entirely, ofReopen forces
    // false in a run with reopening off, and only after those is the store consulted.
    if (d.Flags & ofAlwaysDefault)
        return fallback;
    if ((d.Flags & ofReopen) && !m_reopenForSession)
        return false;
    try {
        // A subkey that does not open gives false under ofFalseIfNoKey and the default otherwise;
        // LeftResourceTabVisible, default 1, thus reads false while Config\Resource is missing.
        // ofReadWithoutKey skips this check and reads anyway.
        if (!openKey(d.SubKey, false) && !(d.Flags & ofReadWithoutKey))
            return (d.Flags & ofFalseIfNoKey) ? false : fallback;
        return ReadRegBool(text(d.Value), fallback);
    } catch (const ERegistryException &) {
        return fallback;
    }
}

int TVantorOptions::GetInt(TOptionId id) const
{
    const TOptionDef &d = OptionCatalogue[id];
    // IntDefault is narrowed to int; the missing-key rule matches GetBool, without the Bool-only
    // flags.
    const int fallback = int(d.IntDefault);
    try {
        if (!openKey(d.SubKey, false) && !(d.Flags & ofReadWithoutKey))
            return fallback;
        return ReadRegInteger(text(d.Value), fallback);
    } catch (const ERegistryException &) {
        return fallback;
    }
}

QString TVantorOptions::GetStr(TOptionId id) const
{
    const TOptionDef &d = OptionCatalogue[id];
    // ofField rows are the last three of the catalogue, starting at optVersion, so id - optVersion
    // is 0, 1 or 2 and indexes the three-entry m_fields; these rows never touch the store.
    if (d.Flags & ofField)
        return m_fields[id - optVersion];
    const QString fallback = DefaultText(id);
    // A missing subkey gives an empty string under ofR or ofEmptyIfNoKey, else the resolved
    // default; BackgroundColor, which has ofEmptyIfNoKey, therefore returns "" rather than its
    // default on a fresh store.
    if (!openKey(d.SubKey, false) && !(d.Flags & ofReadWithoutKey))
        return (d.Flags & (ofR | ofEmptyIfNoKey)) ? QString() : fallback;
    const QString value = ReadRegString(text(d.Value));
    // The text-rule flags are tested in this order and the first one set decides; a row with none
    // of them returns the stored text as read.
    if (d.Flags & ofR)
        return value;
    if (d.Flags & ofM)
        return isAbsent(value) ? fallback : value;
    // ofD: the exact marker, or "default" in any case such as "DEFAULT", gives the default; a
    // stored empty text is returned empty.
    if (d.Flags & ofD)
        return value == marker() || value.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0
                   ? fallback
                   : value;
    if (d.Flags & ofMarkerAnyCase)
        return value.compare(marker(), Qt::CaseInsensitive) == 0 ? fallback : value;
    return value;
}

quint32 TVantorOptions::GetCard(TOptionId id) const
{
    const TOptionDef &d = OptionCatalogue[id];
    const quint32 fallback = quint32(d.IntDefault);
    // A missing subkey always gives the default here; ofReadWithoutKey is not consulted.
    if (!openKey(d.SubKey, false))
        return fallback;
    const QString value = ReadRegString(text(d.Value));
    if (isAbsent(value) || value.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        return fallback;
    bool ok = false;
    // Parsed as a signed int and then cast, so a stored "-1" returns 4294967295; text that does
    // not parse, like "abc", gives the default.
    const int number = value.toInt(&ok, 10);
    return ok ? quint32(number) : fallback;
}

void TVantorOptions::Put(TOptionId id, bool value)
{
    // Bools are stored as the integers 1 and 0 through the int overload.
    Put(id, value ? 1 : 0);
}

void TVantorOptions::Put(TOptionId id, int value)
{
    const TOptionDef &d = OptionCatalogue[id];
    try {
        // Opens with creation, so the first write of an option creates its subkey.
        if (openKey(d.SubKey, true))
            reg()->WriteInteger(text(d.Value), value);
    } catch (const ERegistryException &) {
        // The store has reported the failure on stderr; the option keeps its old value.
    }
}

void TVantorOptions::Put(TOptionId id, const QString &value)
{
    const TOptionDef &d = OptionCatalogue[id];
    // ofField options stay in m_fields and never reach the store.
    if (d.Flags & ofField) {
        m_fields[id - optVersion] = value;
        return;
    }
    try {
        if (openKey(d.SubKey, true))
            reg()->WriteString(text(d.Value), value);
    } catch (const ERegistryException &) {
    }
}

void TVantorOptions::Put(TOptionId id, quint32 value)
{
    // Cast to qint32 before formatting, so values above 2147483647 are written as negative text:
    // 4294967295 is stored as "-1", which GetCard's toInt reads back to the same quint32.
    Put(id, QString::number(qint32(value)));
}

// ---------------------------------------------------------------------------
// Options with their own rules.

QString TVantorOptions::DocumentDirectory() const
{
    bool useCurrent = false;
    if (openKey("Options\\General", false))
        useCurrent = ReadRegBool(QStringLiteral("UseCurrentDir"), false);
    // With UseCurrentDir set, the last folder used wins over everything else, including an open
    // web site.
    if (useCurrent)
        return LastHTMLDir();
    QString folder;
    if (openKey("Options\\Directories", false))
        folder = ReadRegString(QStringLiteral("DocumentDir"));
    QString siteFolder;
    // When the callback is set and reports an open site, the site's folder replaces the stored
    // DocumentDir.
    if (OnWebSiteDocumentFolder && OnWebSiteDocumentFolder(&siteFolder))
        folder = siteFolder;
    // An empty or marker result falls back to HTMLFiles under the program folder; the resolved
    // path is not written back.
    return isAbsent(folder) ? programFolder() + QStringLiteral("HTMLFiles") : folder;
}

QString TVantorOptions::GraphicsDirectory() const
{
    bool useCurrent = false;
    if (openKey("Options\\General", false))
        useCurrent = ReadRegBool(QStringLiteral("UseCurrentDir"), false);
    // Same order as DocumentDirectory but with no web-site step; the fallback is
    // HTMLFiles/Graphics under the program folder.
    if (useCurrent)
        return LastGraphicsDir();
    QString folder;
    if (openKey("Options\\Directories", false))
        folder = ReadRegString(QStringLiteral("GraphicsDir"));
    return isAbsent(folder) ? programFolder() + QStringLiteral("HTMLFiles/Graphics") : folder;
}

void TVantorOptions::SetLastHTMLDir(QString value)
{
    // Only paths naming an existing directory are stored, as in the two setters below; a file path
    // or a missing folder is dropped without notice and the old value stays.
    if (QFileInfo(value).isDir())
        Put(optLastHTMLDir, value);
}

void TVantorOptions::SetLastGraphicsDir(QString value)
{
    if (QFileInfo(value).isDir())
        Put(optLastGraphicsDir, value);
}

void TVantorOptions::SetLastMMDir(QString value)
{
    if (QFileInfo(value).isDir())
        Put(optLastMMDir, value);
}

QString TVantorOptions::NormalTemplate() const
{
    // A stored name wins; when it is absent, Normal.tpl inside TemplateDirectory() is used.
    QString file;
    if (openKey("Options\\General", false))
        file = ReadRegString(QStringLiteral("NormalTemplate"));
    const QString templateFolder = TemplateDirectory();
    if (isAbsent(file))
        file = withSlash(templateFolder) + QStringLiteral("Normal.tpl");

    // A missing template folder is created; a default Normal.tpl is written into it only if the
    // chosen file does not exist, and file is then pointed at that new copy.
    if (!QFileInfo(templateFolder).isDir()) {
        QDir().mkpath(templateFolder);
        if (!QFileInfo::exists(file)) {
            const QString fresh = withSlash(templateFolder) + QStringLiteral("Normal.tpl");
            writeDefaultTemplate(fresh);
            file = fresh;
        }
    }
    // When there is still no file, for example because a stored name points to a deleted template,
    // the fallback is Template/Normal.tpl in the program folder, written first if missing.
    if (!QFileInfo::exists(file)) {
        const QString shipped = programFolder() + QStringLiteral("Template/Normal.tpl");
        if (!QFileInfo::exists(shipped))
            writeDefaultTemplate(shipped);
        // Although the getter is const, it repoints TemplateDirectory at the program's Template
        // folder so later lookups start there; that write is why const is cast away.
        const_cast<TVantorOptions *>(this)->SetTemplateDirectory(programFolder() + QStringLiteral("Template"));
        return shipped;
    }
    return file;
}

QString TVantorOptions::ViewFontName() const
{
    QString name;
    // The font name is kept under the value named "Font Size", as the catalogue row for
    // ViewFontName maps it; ValueExists is checked first, so a missing value reads as empty
    // without calling ReadString.
    if (openKey("Options\\Appearance", false) && reg()->ValueExists(QStringLiteral("Font Size"))) {
        try {
            name = reg()->ReadString(QStringLiteral("Font Size"));
        } catch (const ERegistryException &) {
        }
    }
    // An empty, missing or unreadable value all give "Arial".
    return name.isEmpty() ? QStringLiteral("Arial") : name;
}

// ---------------------------------------------------------------------------
// Document extensions and file types.

void TVantorOptions::LoadDocumentExtensions()
{
    auto load = [this] {
        // The extensions are the subkey's value names, and their data is written empty. The lambda
        // fails only when the subkey cannot be opened, so an existing but empty subkey loads
        // nothing and writes no defaults.
        if (!openKey(keyExtensions, false))
            return false;
        m_documentExtensions.append(reg()->GetValueNames());
        return true;
    };
    if (load())
        return;
    try {
        // These twelve defaults are the same extensions WriteDefaultFileTypes lists, so each
        // default extension also gets a file type.
        if (openKey(keyExtensions, true))
            for (const char *ext : {"htm", "html", "shtm", "shtml", "txt", "cgi", "tpl", "css", "java",
                                    "js", "vbs", "asp"})
                reg()->WriteString(text(ext), QString());
    } catch (const ERegistryException &) {
    }
    WriteDefaultFileTypes();
    // The second load reads back what was just written; if those writes failed, it fails too and
    // the cache is left as it was.
    load();
}

void TVantorOptions::SaveDocumentExtensions()
{
    try {
        // Opens the product key itself, with an empty subkey, so the relative DeleteKey and
        // OpenKey below address Options\Extensions from there.
        OpenProductKey(reg(), QString(), true);
        // Deleting the subkey first makes the store hold exactly the cached list, with removed
        // extensions gone.
        reg()->DeleteKey(text(keyExtensions));
        if (!reg()->OpenKey(text(keyExtensions), true))
            return;
        for (const QString &ext : std::as_const(m_documentExtensions))
            reg()->WriteString(ext, QString());
    } catch (const ERegistryException &) {
    }
}

void TVantorOptions::GetDocumentExtensions(QStringList &List) const
{
    List = m_documentExtensions;
}

void TVantorOptions::SetDocumentExtensions(const QStringList &List)
{
    m_documentExtensions = List;
    SaveDocumentExtensions();
}

bool TVantorOptions::IsDocumentExtension(const QString &Ext) const
{
    // Empty input returns true; otherwise one leading dot is dropped and the match ignores case,
    // so ".HTML" matches a cached "html".
    if (Ext.isEmpty())
        return true;
    const QString ext = Ext.startsWith(QLatin1Char('.')) ? Ext.mid(1) : Ext;
    return m_documentExtensions.contains(ext, Qt::CaseInsensitive);
}

int TVantorOptions::GetFileType(const QString &Ext) const
{
    // Returns 0 when the subkey does not open; otherwise ReadRegInteger is called with 0 as its
    // fallback.
    if (!openKey(keyFileTypes, false))
        return 0;
    return ReadRegInteger(Ext, 0);
}

void TVantorOptions::SetFileType(const QString &Ext, int Type)
{
    try {
        // Creates FileTypes on demand. The value name is Ext exactly as passed, with no dot
        // stripping or case change, and GetFileType looks up the same unmodified text.
        if (openKey(keyFileTypes, true))
            reg()->WriteInteger(Ext, Type);
    } catch (const ERegistryException &) {
    }
}

void TVantorOptions::WriteDefaultFileTypes()
{
    // Each entry overwrites any stored type for that extension, and other extensions already in
    // FileTypes are left alone; the types are TDocumentType ordinals.
    static const struct
    {
        const char *ext;
        int type;
    } defaults[] = {
        {"htm", dtHTML}, {"html", dtHTML}, {"shtm", dtHTML}, {"shtml", dtHTML},
        {"txt", dtText}, {"cgi", dtText},  {"tpl", dtHTML},  {"css", dtCSS},
        {"java", dtJavaScript}, {"js", dtJavaScript}, {"vbs", dtVBScript}, {"asp", dtASP},
    };
    try {
        if (!openKey(keyFileTypes, true))
            return;
        for (const auto &d : defaults)
            reg()->WriteInteger(text(d.ext), d.type);
    } catch (const ERegistryException &) {
    }
}

// ---------------------------------------------------------------------------
// File filters.

void TVantorOptions::LoadFileFilters()
{
    auto load = [this] {
        // Fails when the subkey is missing or holds no values, so an emptied filter list is
        // refilled with the defaults on the next load; the cache is cleared only after names are
        // found.
        if (!openKey(keyFilters, false))
            return false;
        const QStringList names = reg()->GetValueNames();
        if (names.isEmpty())
            return false;
        m_fileFilters.clear();
        for (const QString &name : names) {
            QString masks;
            try {
                masks = reg()->ReadString(name);
            } catch (const ERegistryException &) {
            }
            // Filters whose masks are empty or unreadable are skipped, so they drop out of the
            // cache and then out of the store at the next save.
            if (!masks.isEmpty())
                m_fileFilters.append(name + QLatin1Char('=') + masks);
        }
        return true;
    };
    if (load())
        return;
    static const struct
    {
        const char *name;
        const char *masks;
    } defaults[] = {
        {"HTML Files", "*.htm,*.html"},
        {"Graphics", "*.gif,*.jpg"},
        {"All Graphics Files", "*.jpg,*.gif,*.png,*.tif,*.tga,*.bmp,*.pcx,*.pcd"},
        {"JS Files", "*.jss,*.js"},
        {"VBS Files", "*.vbs"},
        {"CSS Files", "*.css"},
        {"ASP Files", "*.asp"},
        {"All Files", "*.*"},
    };
    try {
        // Reached when the subkey is missing or empty; the eight defaults are written here and
        // then read back by the second load, so the cache is filled from the store.
        if (openKey(keyFilters, true))
            for (const auto &d : defaults)
                reg()->WriteString(text(d.name), text(d.masks));
    } catch (const ERegistryException &) {
    }
    load();
}

void TVantorOptions::SaveFileFilters()
{
    try {
        OpenProductKey(reg(), QString(), true);
        // The whole subkey is deleted and rewritten from the cache, as in SaveDocumentExtensions.
        reg()->DeleteKey(text(keyFilters));
        if (!reg()->OpenKey(text(keyFilters), true))
            return;
        // A line without "=" is written with an empty value, which LoadFileFilters then skips, so
        // such a line does not survive a reload.
        for (const QString &line : std::as_const(m_fileFilters))
            reg()->WriteString(lineName(line), lineValue(line));
    } catch (const ERegistryException &) {
    }
}

void TVantorOptions::GetFileFilters(QStringList &List) const
{
    List = m_fileFilters;
}

void TVantorOptions::SetFileFilters(const QStringList &List)
{
    m_fileFilters = List;
    SaveFileFilters();
    // Fired after the save, so a handler that reloads from the store sees the new list.
    if (OnFileFiltersChanged)
        OnFileFiltersChanged(this);
}

QString TVantorOptions::GetFileFilterMask(int Index) const
{
    // An out-of-range index gives "*.*" instead of failing.
    if (Index < 0 || Index >= m_fileFilters.size())
        return QStringLiteral("*.*");
    // "HTML Files=*.htm,*.html" gives "*.htm;*.html".
    QString masks = lineValue(m_fileFilters.at(Index));
    masks.replace(QLatin1Char(','), QLatin1Char(';'));
    return masks;
}

void TVantorOptions::GetFileFilterCaptions(QStringList &Strings) const
{
    Strings.clear();
    // One caption per cached filter in cache order, so caption i matches GetFileFilterMask(i).
    for (const QString &line : m_fileFilters)
        Strings.append(FormatFilterCaption(lineName(line), lineValue(line)));
}

// ---------------------------------------------------------------------------
// Name-and-value lists and font groups.

int TVantorOptions::GetPublishReplacements(QStringList &List) const
{
    // Stored as values of Options\Publish\Replacements; returns the number of lines read.
    return readValueList("Options\\Publish", QStringLiteral("Replacements"), List);
}

void TVantorOptions::SetPublishReplacements(const QStringList &List)
{
    writeValueList("Options\\Publish", QStringLiteral("Replacements"), List);
}

int TVantorOptions::GetServerPaths(QStringList &List) const
{
    // Options\Servers\Path holds one value per server-path line.
    return readValueList("Options\\Servers", QStringLiteral("Path"), List);
}

void TVantorOptions::SetServerPaths(const QStringList &List)
{
    writeValueList("Options\\Servers", QStringLiteral("Path"), List);
}

void TVantorOptions::GetFontGroupNames(QStringList &List) const
{
    // Opens with creation even though it only reads, so asking for the names creates Config\Fonts;
    // List is emptied either way.
    const bool opened = openKey("Config\\Fonts", true);
    List.clear();
    if (opened)
        List = reg()->GetValueNames();
}

QString TVantorOptions::GetFontGroup(const QString &Name) const
{
    // A missing key or group gives an empty string, the same result as a group stored empty.
    if (!openKey("Config\\Fonts", true) || !reg()->ValueExists(Name))
        return QString();
    try {
        return reg()->ReadString(Name);
    } catch (const ERegistryException &) {
        return QString();
    }
}

void TVantorOptions::SetFontGroup(const QString &Name, const QString &Text)
{
    try {
        if (openKey("Config\\Fonts", true))
            reg()->WriteString(Name, Text);
    } catch (const ERegistryException &) {
    }
}

void TVantorOptions::DeleteFontGroup(const QString &Name)
{
    // Opens without creating, so deleting from a missing Config\Fonts does nothing.
    if (openKey("Config\\Fonts", false))
        reg()->DeleteValue(Name);
}

// ---------------------------------------------------------------------------
// Toolbar records.

QString TVantorOptions::readToolbarText(const QString &key, const QString &value,
                                        const QString &missing) const
{
    // missing is returned only when the key cannot be opened; an opened key is read with
    // ReadRegString, so a record whose key exists but lacks this value gets whatever that call
    // returns, not missing.
    if (!OpenProductKey(reg(), key, false))
        return missing;
    return ReadRegString(value);
}

void TVantorOptions::writeToolbarText(const QString &key, const QString &value, const QString &text)
{
    try {
        if (OpenProductKey(reg(), key, true))
            reg()->WriteString(value, text);
    } catch (const ERegistryException &) {
    }
}

int TVantorOptions::GetToolbarButtonCount(int N) const
{
    // Returns 0 when the toolbar key is missing; otherwise TotalButtons is read with 0 as its
    // fallback.
    if (!OpenProductKey(reg(), toolbarKey(N), false))
        return 0;
    return ReadRegInteger(QStringLiteral("TotalButtons"), 0);
}

void TVantorOptions::SetToolbarButtonCount(int N, int Count)
{
    try {
        if (OpenProductKey(reg(), toolbarKey(N), true))
            reg()->WriteInteger(QStringLiteral("TotalButtons"), Count);
    } catch (const ERegistryException &) {
    }
}

void TVantorOptions::SetToolbarTabIndex(int N, int Index)
{
    try {
        if (OpenProductKey(reg(), toolbarKey(N), true))
            reg()->WriteInteger(QStringLiteral("TabToolbarIndex"), Index);
    } catch (const ERegistryException &) {
    }
}

QString TVantorOptions::GetToolbarCaption(int N) const
{
    const QString caption = readToolbarText(toolbarKey(N), QStringLiteral("Caption"), QString());
    // Only the text before the first space is returned, so a stored "Main Tools" reads back as
    // "Main", while the setter stores the whole text.
    const int blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? caption : caption.left(blank);
}

void TVantorOptions::SetToolbarCaption(int N, const QString &Text)
{
    writeToolbarText(toolbarKey(N), QStringLiteral("Caption"), Text);
}

// Expands to a getter and setter pair for one value of Toolbar<N>, each pair with its own text for
// a missing key, e.g. "nil" for DockedTo and "-1" for DockPos.
#define VANTOR_TOOLBAR_TEXT(name, value, missing)                                           \
    QString TVantorOptions::GetToolbar##name(int N) const                                   \
    {                                                                                       \
        return readToolbarText(toolbarKey(N), QStringLiteral(value), QStringLiteral(missing)); \
    }                                                                                       \
    void TVantorOptions::SetToolbar##name(int N, const QString &Text)                        \
    {                                                                                       \
        writeToolbarText(toolbarKey(N), QStringLiteral(value), Text);                       \
    }

// These nine pairs are declared one by one in uOptions.h, so adding a pair needs a line here and
// two declarations there.
VANTOR_TOOLBAR_TEXT(Visible, "Visible", "")
VANTOR_TOOLBAR_TEXT(DockedTo, "DockedTo", "nil")
VANTOR_TOOLBAR_TEXT(DockPos, "DockPos", "-1")
VANTOR_TOOLBAR_TEXT(DockRow, "DockRow", "0")
VANTOR_TOOLBAR_TEXT(FloatBottom, "FloatBottom", "0")
VANTOR_TOOLBAR_TEXT(FloatLeft, "FloatLeft", "0")
VANTOR_TOOLBAR_TEXT(FloatRight, "FloatRight", "0")
VANTOR_TOOLBAR_TEXT(FloatRightX, "FloatRightX", "0")
VANTOR_TOOLBAR_TEXT(FloatTop, "FloatTop", "0")
#undef VANTOR_TOOLBAR_TEXT

QString TVantorOptions::GetToolbarButtonCaption(int N, int M) const
{
    // Button M of toolbar N has its own subkey below the toolbar's; when that subkey is missing,
    // the caption reads as empty.
    return readToolbarText(buttonKey(N, M), QStringLiteral("Caption"), QString());
}

void TVantorOptions::SetToolbarButtonCaption(int N, int M, const QString &Text)
{
    writeToolbarText(buttonKey(N, M), QStringLiteral("Caption"), Text);
}

QString TVantorOptions::GetToolbarButtonType(int N, int M) const
{
    return readToolbarText(buttonKey(N, M), QStringLiteral("Type"), QString());
}

void TVantorOptions::SetToolbarButtonType(int N, int M, const QString &Text)
{
    writeToolbarText(buttonKey(N, M), QStringLiteral("Type"), Text);
}

// ---------------------------------------------------------------------------

bool TVantorOptions::IsWebImageFile(const QString &FileName) const
{
    // "photo.JPEG" gives ".jpeg", which contains "jpeg"; "clip.tif" is not a web image, but
    // IsImageFile accepts it.
    return extensionContains(FileName, {"gif", "png", "jpg", "jpeg"});
}

bool TVantorOptions::IsImageFile(const QString &FileName) const
{
    return extensionContains(FileName, {"gif", "png", "tif", "tga", "bmp", "pcx", "pcd", "jpg", "jpeg"});
}
