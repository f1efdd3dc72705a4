/*
 * Connects the program to the machine around it. Status texts and caret positions go to handlers
 * the main window installs, while event sounds and the busy cursor go through the user-interface
 * services. Web browsers are found in three steps: the XDG mimeapps.list files, the desktop entry
 * they name, and a fixed list of program names searched on the path. Partner programs start from
 * .desktop files in the "Partner Applications" folder under ProgramFolder; when a start fails, the
 * user is asked whether to download, and a Yes goes to the installed download-page handler.
 * Registry lookups share the TVantorReg object, closing its current key before each absolute open.
 */
#include "uSystemHelpers.h"

#include "uDefinitions.h"
#include "uFolders.h"
#include "uGeneralHelpers.h"
#include "uOptions.h"
#include "uTextHelpers.h"
#include "uUiServices.h"
#include "uVantorReg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtEndian>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

// FindBrowsers tries these entries in this order, after the desktop's default browser. A program
// whose canonical file is already listed is skipped, so two names for one binary appear only once,
// under the first name found.
const TKnownBrowser KnownBrowsers[] = {
    {"firefox", "Firefox"},
    {"firefox-esr", "Firefox ESR"},
    {"chromium", "Chromium"},
    {"google-chrome", "Google Chrome"},
    {"opera", "Opera"},
    {"vivaldi", "Vivaldi"},
    {"brave-browser", "Brave"},
    {"microsoft-edge", "Microsoft Edge"},
    {"konqueror", "Konqueror"},
    {"falkon", "Falkon"},
    {"epiphany", "Web"},
    {"midori", "Midori"},
    {"seamonkey", "SeaMonkey"},
};
// Derived from the array itself, so adding or removing an entry keeps the count right.
const int KnownBrowserCount = int(sizeof(KnownBrowsers) / sizeof(KnownBrowsers[0]));

namespace {

// All three handlers stay empty until the setters below run; every caller tests the handler before
// calling it.
TStatusHandler g_statusHandler;
TCaretHandler g_caretHandler;
TDownloadPageHandler g_downloadPageHandler;

// Used for starting, for finishing and for the wait after a kill, so one runForOutput call can
// block for up to 3 × 5000 ms = 15 s.
const int kProcessTimeoutMs = 5000;

// Runs a program briefly and returns what it wrote; empty when it does not
// start or finish in time.
QString runForOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Merged channels make a version printed on standard error count as output too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kProcessTimeoutMs))
        return QString();
    if (!process.waitForFinished(kProcessTimeoutMs)) {
        // The child is killed and then waited for, so no unfinished process is left behind; its
        // partial output is dropped.
        process.kill();
        process.waitForFinished(kProcessTimeoutMs);
        return QString();
    }
    return QString::fromLocal8Bit(process.readAll());
}

// The first version number in a program's "--version" output.
QString browserVersion(const QString &program)
{
    // Needs digits with at least one dot, plus optional trailing letters or digits: "Browser
    // 12.0.3b build 7" gives "12.0.3b", while a bare "12" never matches. The expression is static,
    // so it is compiled once.
    static const QRegularExpression number(QStringLiteral("\\b(\\d+(?:\\.\\d+)+[A-Za-z0-9]*)"));
    const QRegularExpressionMatch match = number.match(runForOutput(program, {QStringLiteral("--version")}));
    return match.hasMatch() ? match.captured(1) : QString();
}

// The user folder comes first, so its files win over the system folders; the defaults apply when a
// variable is unset or empty.
QStringList xdgConfigDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    dirs << home;
    QString others = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (others.isEmpty())
        others = QStringLiteral("/etc/xdg");
    dirs << others.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

// Same order as xdgConfigDirs: the user's data folder first, then the system list, with the usual
// defaults.
QStringList xdgDataDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs << home;
    QString others = qEnvironmentVariable("XDG_DATA_DIRS");
    if (others.isEmpty())
        others = QStringLiteral("/usr/local/share:/usr/share");
    dirs << others.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

// Reads the [Default Applications] entry of a mimeapps.list file.
QString mimeAppsDefault(const QString &file, const QString &mimeType)
{
    // Only lines in the [Default Applications] group count. A value can list several ids and only
    // the first is used: "text/html=a.desktop;b.desktop;" gives "a.desktop". The test eq > 0 skips
    // lines that start with '='.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inDefaults = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        if (!inDefaults)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == mimeType)
            return line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
    }
    return QString();
}

// The desktop file of the desktop's default web browser.
QString defaultBrowserDesktopId()
{
    // Every file is checked for the http scheme handler before any file is checked for text/html.
    // Within one type the config folders come before the data folders. xdg-settings is asked only
    // when no file gives an answer.
    QStringList files;
    for (const QString &dir : xdgConfigDirs())
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir : xdgDataDirs())
        files << dir + QStringLiteral("/applications/mimeapps.list");
    for (const QString &mime : {QStringLiteral("x-scheme-handler/http"), QStringLiteral("text/html")}) {
        for (const QString &file : std::as_const(files)) {
            const QString id = mimeAppsDefault(file, mime);
            if (!id.isEmpty())
                return id;
        }
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    if (tool.isEmpty())
        return QString();
    return runForOutput(tool, {QStringLiteral("get"), QStringLiteral("default-web-browser")}).trimmed();
}

struct DesktopEntry {
    QString name;
    QString program;
};

// Name and program of a desktop file, looked up in the data folders.
bool readDesktopEntry(const QString &desktopId, DesktopEntry *entry)
{
    // An id with a slash is refused, so the file is only ever looked for directly inside an
    // applications folder.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return false;
    // Only the first data folder holding the file is read. When its Exec is missing or not
    // executable, the result is false and later folders are not tried.
    for (const QString &dir : xdgDataDirs()) {
        QFile f(dir + QStringLiteral("/applications/") + desktopId);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        bool inEntry = false;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                inEntry = line == QLatin1String("[Desktop Entry]");
                continue;
            }
            if (!inEntry)
                continue;
            // Only the first Name= and the first Exec= are kept; localized keys such as
            // "Name[xx]=" do not match. The program is the first word of Exec, and a relative name
            // is looked up on the search path.
            if (line.startsWith(QLatin1String("Name=")) && entry->name.isEmpty())
                entry->name = line.mid(5).trimmed();
            else if (line.startsWith(QLatin1String("Exec=")) && entry->program.isEmpty())
                entry->program = QProcess::splitCommand(line.mid(5)).value(0);
        }
        if (entry->program.isEmpty())
            return false;
        if (!entry->program.startsWith(QLatin1Char('/')))
            entry->program = QStandardPaths::findExecutable(entry->program);
        return !entry->program.isEmpty() && QFileInfo(entry->program).isExecutable();
    }
    return false;
}

void addBrowser(QStringList &list, QStringList &seen, const QString &name, const QString &program)
{
    // The canonical path resolves links, so aliases of one binary give one entry; a path that does
    // not exist gives an empty path and is skipped. Each entry is "Name (Ver x)|program" or
    // "Name|program", with the program after the '|'.
    const QString canonical = QFileInfo(program).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.append(canonical);
    const QString version = browserVersion(program);
    if (version.isEmpty())
        list.append(name + QLatin1Char('|') + program);
    else
        list.append(name + QStringLiteral(" (Ver ") + version + QStringLiteral(")|") + program);
}

// Reads a Boolean option through the options store, or its default when the
// store does not exist yet.
bool optionOn(bool (TVantorOptions::*getter)() const)
{
    // With no global options object yet, a default-constructed TVantorOptions supplies the
    // getter's default value.
    if (VantorOptions)
        return (VantorOptions->*getter)();
    TVantorOptions options;
    return (options.*getter)();
}

// The program and arguments of a partner's desktop file, with %f and %u
// codes replaced by FileName and other field codes dropped.
bool startDesktopFile(const QString &desktopFile, const QString &fileName)
{
    // Returns false when the file cannot be opened, has no Exec, or the detached start fails. The
    // working folder is Path=, or else the desktop file's own folder.
    QFile f(desktopFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString exec, workDir;
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        if (line.startsWith(QLatin1String("Exec=")) && exec.isEmpty())
            exec = line.mid(5);
        else if (line.startsWith(QLatin1String("Path=")) && workDir.isEmpty())
            workDir = line.mid(5);
    }
    QStringList arguments;
    // Each two-character %-code is handled on its own: %f, %F, %u and %U become fileName (dropped
    // when fileName is empty), "%%" becomes "%", and other codes vanish. For Exec "app %U --x"
    // with "/tmp/a.png", the program is "app" and the arguments are ["/tmp/a.png", "--x"].
    for (const QString &part : QProcess::splitCommand(exec)) {
        if (part.size() == 2 && part.startsWith(QLatin1Char('%'))) {
            const QChar code = part[1].toLower();
            if ((code == QLatin1Char('f') || code == QLatin1Char('u')) && !fileName.isEmpty())
                arguments.append(fileName);
            else if (code == QLatin1Char('%'))
                arguments.append(QStringLiteral("%"));
            continue;
        }
        arguments.append(part);
    }
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    if (workDir.isEmpty())
        workDir = QFileInfo(desktopFile).absolutePath();
    return QProcess::startDetached(program, arguments, workDir);
}

QString partnerFile(const QString &name)
{
    // ProgramFolder is joined without a separator, so it has to end with one.
    return ProgramFolder + QStringLiteral("Partner Applications/") + name + QStringLiteral(".desktop");
}

void offerDownload(const QString &question)
{
    // Without a download-page handler the question is still asked, but a Yes does nothing. The
    // handler receives an empty suffix.
    if (AskYesNo(question) && g_downloadPageHandler)
        g_downloadPageHandler(QString());
}

void launchPartner(const QString &name, const QString &fileName, const QString &question)
{
    if (!startDesktopFile(partnerFile(name), fileName))
        offerDownload(question);
}

} // namespace

// LaunchInteractor finds embedded blocks by these markers; the start marker is matched ignoring
// ASCII case and the end marker exactly.
const char *const InteractorBlockStart = "<!--Interactor mBedlet - Do not modify-->";
const char *const InteractorBlockEnd = "<!--/Interactor mBedlet - Do not modify-->";

void setDownloadPageHandler(TDownloadPageHandler handler)
{
    g_downloadPageHandler = std::move(handler);
}

void setStatusHandlers(TStatusHandler status, TCaretHandler caret)
{
    // Passing an empty function turns reporting off again.
    g_statusHandler = std::move(status);
    g_caretHandler = std::move(caret);
}

void ShowStatus(const QString &Text)
{
    // Every status text is shown with two leading spaces.
    if (g_statusHandler)
        g_statusHandler(QStringLiteral("  ") + Text);
}

void ReportCaretPosition(int Column, int Line)
{
    if (g_caretHandler)
        g_caretHandler(Column, Line);
}

void PlayEventSound(const QString &Event)
{
    // Nothing plays when SoundFX is off, when the name is empty, or when the name holds a
    // backslash, which would add levels to the key path.
    if (!optionOn(&TVantorOptions::SoundFX))
        return;
    if (Event.isEmpty() || Event.contains(QLatin1Char('\\')))
        return;
    TVantorReg *reg = EnsureVantorReg();
    // Closing first makes the path below start at the registry root, whatever key the shared
    // object had open.
    reg->CloseKey();
    if (!reg->OpenKey(QStringLiteral("\\AppEvents\\Schemes\\Apps\\Vantor\\") + Event
                          + QStringLiteral("\\.current"),
                      false))
        return;
    QString file;
    try {
        // The sound file is the unnamed default value of the ".current" key; a registry error
        // leaves the event silent.
        file = reg->ReadString(QString());
    } catch (const ERegistryException &) {
        return;
    }
    // The second argument is true only for the VantorShutdown event.
    UiServices().PlaySoundFile(file, Event == QLatin1String("VantorShutdown"));
}

bool FindBrowsers(QStringList &List)
{
    // The list is cleared first, so no entries from an earlier search remain, even on failure.
    List.clear();
    ShowStatus(QStringLiteral("Searching for WWW Browsers..."));
    try {
        QStringList seen;
        DesktopEntry entry;
        // The desktop default comes first. It shows its desktop name, or the program's file name
        // when the entry has no Name=.
        if (readDesktopEntry(defaultBrowserDesktopId(), &entry))
            addBrowser(List, seen, entry.name.isEmpty() ? QFileInfo(entry.program).fileName() : entry.name,
                       entry.program);
        for (int i = 0; i < KnownBrowserCount; ++i) {
            const QString program =
                QStandardPaths::findExecutable(QString::fromLatin1(KnownBrowsers[i].program));
            if (!program.isEmpty())
                addBrowser(List, seen, QString::fromLatin1(KnownBrowsers[i].name), program);
        }
    } catch (...) {
        // Any exception during the search makes the result false, even when some browsers were
        // already listed.
        return false;
    }
    return !List.isEmpty();
}

int BrowserControlAvailable(const QString &Library)
{
    // A file that is there but does not load (wrong architecture, missing
    // dependencies, damaged) is no browser: only a successful load counts.
    QLibrary library(Library);
    return library.load() ? 4 : -1;
}

int IEAvailable()
{
#ifdef VANTOR_HAVE_WEBENGINE
    // The static is set once, on the first call; later calls return the stored answer without
    // loading again.
    static const int answer = [] {
        QLibrary library;
        library.setFileNameAndVersion(QStringLiteral("Qt6WebEngineWidgets"), 6);
        return library.load() ? 4 : -1;
    }();
    return answer;
#else
    return -1;
#endif
}

void AddToRecentFiles(const QString &FileName)
{
    // The match is exact and case-sensitive. A file already listed keeps its place instead of
    // moving to the front.
    if (RecentFileList.contains(FileName))
        return;
    RecentFileList.prepend(FileName);
    // New names go to the front and the list holds at most 10, so the oldest names fall off the
    // end.
    while (RecentFileList.size() > 10)
        RecentFileList.removeLast();
}

QString GetBrevantPath()
{
    // Empty when the key or its Path value is missing, or when reading throws.
    TVantorReg *reg = EnsureVantorReg();
    reg->CloseKey();
    if (!reg->OpenKey(QStringLiteral("\\Software\\Pelidor\\Brevant\\General"), false))
        return QString();
    try {
        return reg->ValueExists(QStringLiteral("Path")) ? reg->ReadString(QStringLiteral("Path")) : QString();
    } catch (const ERegistryException &) {
        return QString();
    }
}

bool RunBrevant()
{
    const QString path = GetBrevantPath();
    if (path.isEmpty())
        return false;
    // Only the first 255 characters of the stored path are used, and the program gets no
    // arguments.
    return QProcess::startDetached(path.left(255), {});
}

void LaunchLinkbot()
{
    launchPartner(QStringLiteral("Linkbot"), QString(),
                  QStringLiteral("Linkbot is a suite of site management utilities that helps Webmasters "
                                 "maintain, test and organize their sites. You do not currently have "
                                 "Linkbot installed. Do you wish to download the program now?"));
}

void LaunchPaintShopPro(const QString &FileName)
{
    launchPartner(QStringLiteral("Paint Shop Pro"), FileName,
                  QStringLiteral("Paint Shop Pro is an image editing application. You do not currently "
                                 "have Paint Shop Pro Installed. Do you wish to download the program now?"));
}

void LaunchInteractor(TInteractorDocument *Document)
{
    const QString question = QStringLiteral(
        "mBed Interactor is a graphical Dynamic HTML editor.You do not currently have mBed Interactor "
        "installed. Do you wish to download the program now?");
    const QString shortcut = partnerFile(QStringLiteral("Interactor"));
    // The desktop file's existence is checked before the document is touched, so a missing partner
    // leaves the selection as it was.
    if (!QFileInfo::exists(shortcut)) {
        offerDownload(question);
        return;
    }
    // When nothing is selected, the embedded block that holds the caret is selected, so the
    // partner gets that block.
    if (Document && !Document->hasSelection()) {
        QStringList blocks;
        CollectDelimitedBlocks(Document->text(), QString::fromLatin1(InteractorBlockStart),
                               QString::fromLatin1(InteractorBlockEnd), true, blocks);
        const int caret = Document->caretOffset();
        for (const QString &item : std::as_const(blocks)) {
            const int comma = item.indexOf(QLatin1Char(','));
            const int start = item.left(comma).toInt();
            // Each item is "start,block", so the block length is the item length minus the prefix.
            // For "120," plus a 90-character block, 94 − 3 − 1 = 90, and a caret from 120 to 209
            // selects it.
            const int length = int(item.size()) - comma - 1;
            if (caret >= start && caret < start + length) {
                Document->select(start, length);
                break;
            }
        }
    }
    if (!startDesktopFile(shortcut, QString()))
        offerDownload(question);
}

void RunComponent(const QString &ComponentName, const QString &Program)
{
    // Program gets one argument, the component's path, and runs in its own folder; whether it
    // started is not checked.
    QProcess::startDetached(Program, {ProgramFolder + QStringLiteral("components/") + ComponentName},
                            QFileInfo(Program).absolutePath());
    // Lets pending events, such as repaints, run before control returns.
    QCoreApplication::processEvents();
}

void RegisterHelperServers()
{
    // The helper services are part of the program here; nothing needs
    // registering.
}

// Walks a RIFF file with form type ACON and returns the first "icon" chunk inside a LIST of type
// "fram"; other chunks are skipped. Any chunk that runs past the data or its list gives a null
// image. The hot spot is written only for cursor-type data of at least 22 bytes, so a caller's
// preset value otherwise stays.
QImage firstAniFrame(const QByteArray &ani, QPoint *hotSpot)
{
    // Reads a 4-byte little-endian size; each caller checks first that those bytes lie inside the
    // data.
    auto u32 = [&ani](qsizetype at) { return qFromLittleEndian<quint32>(ani.constData() + at); };
    // Twelve bytes hold "RIFF", the total size and the form type "ACON".
    if (ani.size() < 12 || !ani.startsWith("RIFF") || ani.mid(8, 4) != "ACON")
        return QImage();
    qsizetype at = 12;
    while (at + 8 <= ani.size()) {
        const QByteArray id = ani.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        if (size < 0 || body + size > ani.size())
            return QImage();
        if (id == "LIST" && size >= 4 && ani.mid(body, 4) == "fram") {
            qsizetype sub = body + 4;
            while (sub + 8 <= body + size) {
                const qsizetype subSize = u32(sub + 4);
                if (sub + 8 + subSize > body + size)
                    return QImage();
                if (ani.mid(sub, 4) == "icon") {
                    const QByteArray icon = ani.mid(sub + 8, subSize);
                    // A cursor directory keeps the hot spot where an icon
                    // keeps planes and bit count.
                    if (hotSpot && icon.size() >= 22 && qFromLittleEndian<quint16>(icon.constData() + 2) == 2)
                        *hotSpot = QPoint(qFromLittleEndian<quint16>(icon.constData() + 10),
                                          qFromLittleEndian<quint16>(icon.constData() + 12));
                    // Only the copy is changed. Byte 2 is the low byte of the image type, and
                    // setting it to 1 lets the ICO image reader accept cursor data.
                    QByteArray asIcon = icon;
                    if (asIcon.size() >= 4)
                        asIcon[2] = 1; // read the cursor as an icon
                    return QImage::fromData(asIcon, "ICO");
                }
                // Chunks are padded to an even length: a sub-chunk at 40 with size 5 makes the
                // next one start at 40 + 8 + 5 + 1 = 54.
                sub += 8 + subSize + (subSize & 1);
            }
        }
        // Top-level chunks use the same even padding as the sub-chunks.
        at = body + size + (size & 1);
    }
    return QImage();
}

void LoadAnimatedCursor()
{
    // Nothing changes when the option is off, the file is missing or no frame can be read.
    if (!optionOn(&TVantorOptions::AnimCursor))
        return;
    QFile file(ProgramFolder + QStringLiteral("Vantor.ani"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Stays (-1, -1) when the file gives no hot spot, and is passed on unchanged.
    QPoint hotSpot(-1, -1);
    const QImage frame = firstAniFrame(file.readAll(), &hotSpot);
    if (frame.isNull())
        return;
    UiServices().SetBusyCursorImage(frame, hotSpot.x(), hotSpot.y());
}

// Removes subfolders first, then files and links, then the folder itself. Results are not checked,
// so a folder still holding hidden entries stays without any report.
void DeleteFolderTree(const QString &Folder)
{
    const QDir dir(Folder);
    // Hidden entries are not listed and stay; links are removed as links and
    // never followed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Links to folders go to the removal loop below instead, so the folder they point to is
        // never entered.
        if (entry.isDir() && !entry.isSymLink())
            DeleteFolderTree(entry.filePath());
    }
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir() || entry.isSymLink())
            QFile::remove(entry.filePath());
    }
    QDir().rmdir(Folder);
}

// Hidden and system entries are included, sorted by name. Both lists are appended to without being
// cleared. The return value is always 0.
int ListFolder(const QString &Folder, QStringList &FolderList, QStringList &FileList)
{
    const QDir dir(Folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // isDir follows links, so a link to a folder goes into FolderList.
        if (entry.isDir())
            FolderList.append(entry.fileName());
        else
            FileList.append(entry.fileName());
    }
    return 0;
}
