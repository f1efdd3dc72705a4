#include "uSystemHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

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
const int KnownBrowserCount = int(sizeof(KnownBrowsers) / sizeof(KnownBrowsers[0]));

namespace {

TStatusHandler g_statusHandler;
TCaretHandler g_caretHandler;

const int kProcessTimeoutMs = 5000;

// Runs a program briefly and returns what it wrote; empty when it does not
// start or finish in time.
QString runForOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(kProcessTimeoutMs))
        return QString();
    if (!process.waitForFinished(kProcessTimeoutMs)) {
        process.kill();
        process.waitForFinished(kProcessTimeoutMs);
        return QString();
    }
    return QString::fromLocal8Bit(process.readAll());
}

// The first version number in a program's "--version" output.
QString browserVersion(const QString &program)
{
    static const QRegularExpression number(QStringLiteral("\\b(\\d+(?:\\.\\d+)+[A-Za-z0-9]*)"));
    const QRegularExpressionMatch match = number.match(runForOutput(program, {QStringLiteral("--version")}));
    return match.hasMatch() ? match.captured(1) : QString();
}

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
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return false;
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

} // namespace

void setStatusHandlers(TStatusHandler status, TCaretHandler caret)
{
    g_statusHandler = std::move(status);
    g_caretHandler = std::move(caret);
}

void ShowStatus(const QString &Text)
{
    if (g_statusHandler)
        g_statusHandler(QStringLiteral("  ") + Text);
}

void ReportCaretPosition(int Column, int Line)
{
    if (g_caretHandler)
        g_caretHandler(Column, Line);
}

bool FindBrowsers(QStringList &List)
{
    List.clear();
    ShowStatus(QStringLiteral("Searching for WWW Browsers..."));
    try {
        QStringList seen;
        DesktopEntry entry;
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
        return false;
    }
    return !List.isEmpty();
}

int IEAvailable()
{
#ifdef VANTOR_HAVE_WEBENGINE
    const QDir libraries(QLibraryInfo::path(QLibraryInfo::LibrariesPath));
    if (libraries.exists(QStringLiteral("libQt6WebEngineWidgets.so.6")))
        return 4;
#endif
    return -1;
}

void RegisterHelperServers()
{
    // The helper services are part of the program here; nothing needs
    // registering.
}

void PaintWizardImage(const QString &ResName256, const QString &ResNameFull, QPainter &Painter)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const bool fewColours = screen && screen->depth() <= 8;
    QImage image(QStringLiteral(":/bitmaps/") + (fewColours ? ResName256 : ResNameFull));
    if (image.isNull())
        return;
    // The bottom-left pixel gives the transparent colour.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    Painter.drawImage(0, 0, image);
}

void DeleteFolderTree(const QString &Folder)
{
    const QDir dir(Folder);
    // Hidden entries are not listed and stay; links are removed as links and
    // never followed.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            DeleteFolderTree(entry.filePath());
    }
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir() || entry.isSymLink())
            QFile::remove(entry.filePath());
    }
    QDir().rmdir(Folder);
}

int ListFolder(const QString &Folder, QStringList &FolderList, QStringList &FileList)
{
    const QDir dir(Folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            FolderList.append(entry.fileName());
        else
            FileList.append(entry.fileName());
    }
    return 0;
}
