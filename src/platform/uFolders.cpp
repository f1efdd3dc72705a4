/*
 * Resolves the per-user data, settings and temporary folders, each returned with a trailing '/',
 * and copies shipped data into the data folder. VANTOR_HOME, when set, replaces all of them;
 * otherwise the XDG variables or their home-folder defaults are used. tempFolder() requires a real
 * directory owned by the user with mode 0700. If that check fails it takes a fresh mkdtemp folder,
 * and it caches the result for the current VANTOR_HOME value. seedProgramFolder() copies only
 * missing files, so user edits survive.
 */
#include "uFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VANTOR_SOURCE_DIR
#define VANTOR_SOURCE_DIR ""
#endif

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString home()
{
    const QString h = qEnvironmentVariable("VANTOR_HOME");
    // A relative VANTOR_HOME is resolved against the working folder and cleaned, e.g. "a/../b"
    // from /w becomes "/w/b/".
    return h.isEmpty() ? QString() : withSlash(QDir::cleanPath(QDir(h).absolutePath()));
}

QString xdgFolder(const char *variable, const QString &fallback)
{
    QString base = qEnvironmentVariable(variable);
    // Relative XDG values are ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + fallback;
    return withSlash(base) + QStringLiteral("Pelidor/Vantor6/");
}

QString made(const QString &folder)
{
    // A mkpath failure is not reported; callers get the path either way.
    QDir().mkpath(folder);
    return folder;
}

// A folder of ours with mode 0700: must be a real folder (no link) owned by us.
bool privateFolderUsable(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

} // namespace

namespace VantorFolders {

QString programFolder()
{
    const QString h = home();
    return made(h.isEmpty() ? xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")) : h);
}

QString configFolder()
{
    const QString h = home();
    return made(h.isEmpty() ? xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) : h);
}

QString tempFolder()
{
    static QString cached;
    static QString cachedFor;
    const QString h = home();
    // The cache stays valid while VANTOR_HOME is unchanged and the folder still exists.
    if (!cached.isEmpty() && cachedFor == h && QFileInfo(cached).isDir())
        return cached;

    QString folder;
    if (!h.isEmpty()) {
        // privateFolderUsable creates only the last folder level, so the home folder must exist
        // first.
        QDir().mkpath(h);
        folder = h + QStringLiteral("tmp/");
    } else {
        QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
            runtime = QDir::tempPath();
        // The user id in the name keeps users apart in a shared temporary folder.
        folder = withSlash(runtime) + QStringLiteral("vantor-%1/").arg(::getuid());
    }
    if (!privateFolderUsable(folder)) {
        // Someone else holds the usual name: take a fresh private folder.
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/vantor-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            folder = withSlash(QFile::decodeName(pattern));
        else
            std::fprintf(stderr, "Vantor: cannot create a private temporary folder in %s\n",
                         qPrintable(QDir::tempPath()));
    }
    cached = folder;
    cachedFor = h;
    return folder;
}

QString dataSourceFolder()
{
    const QString fromEnv = qEnvironmentVariable("VANTOR_DATA_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(fromEnv);
    if (QCoreApplication::instance()) {
        const QString installed =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vantor");
        if (QFileInfo(installed).isDir())
            return withSlash(QDir::cleanPath(installed));
    }
    return withSlash(QStringLiteral(VANTOR_SOURCE_DIR "/data"));
}

void seedProgramFolder()
{
    const QString source = dataSourceFolder();
    const QString target = programFolder();
    if (!QFileInfo(source).isDir())
        return;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = from.relativeFilePath(file);
        // target ends with '/', so plain concatenation gives a path inside it.
        const QString destination = target + relative;
        if (QFileInfo::exists(destination))
            continue;
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (!QFile::copy(file, destination)) {
            std::fprintf(stderr, "Vantor: cannot copy %s to %s\n", qPrintable(file),
                         qPrintable(destination));
            continue;
        }
        // Installed files are read-only; the user's copies must stay writable.
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner
                                               | QFileDevice::ReadOwner);
    }
    // Shipped empty folders are kept too.
    QDirIterator dirs(source, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        QDir().mkpath(target + from.relativeFilePath(dirs.next()));
}

} // namespace VantorFolders
