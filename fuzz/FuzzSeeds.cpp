// Writes the seeds of the compound-file and palette targets with the
// project's own writers:  fuzz_seeds FUZZ_CORPUS_FOLDER
#include "uCompoundFile.h"
#include "uPaletteFiles.h"
#include "uProjectFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// True only when the file opens and every byte is written; Truncate replaces a seed left by an
// earlier run.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes one value of each kind the project writers take (strings, an integer, a bool, a buffer,
// and the replace, upload-tag, extension and task lists) into a new compound file; returns false
// after printing the error when creation or commit fails.
bool writeProject(const QString &path)
{
    QString error;
    std::unique_ptr<CompoundStorage> root = CompoundStorage::create(path, &error);
    if (!root) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    WriteProjectString(root.get(), ProjectValue::Version, QStringLiteral("6.0"));
    WriteProjectString(root.get(), ProjectValue::Server, QStringLiteral("ftp.example.org"));
    WriteProjectInteger(root.get(), ProjectValue::Port, 2121);
    WriteProjectBool(root.get(), ProjectValue::MakeBackup, true);
    WriteProjectBuffer(root.get(), ProjectValue::DocumentProperties, QByteArray(40, '\x7f'), QStringLiteral("0"));
    WriteReplaceList(root.get(), {TReplaceDetails{QStringLiteral("(c)"), QStringLiteral("&copy;"), QString(), false}});
    WriteUploadTags(root.get(), {TUploadTag{QStringLiteral("IMG"), QStringLiteral("SRC"), true}});
    WriteExtensions(root.get(), DefaultExtensions());
    TTaskDetails task;
    // A fixed time rather than the clock, so each run writes the same task key.
    task.Key = MakeTaskKey(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    task.Subject = QStringLiteral("Check links");
    WriteTaskList(root.get(), {task}, 1);
    if (!root->commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(root->lastError()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FUZZ_CORPUS_FOLDER\n");
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    corpus.mkpath(QStringLiteral("compound"));
    corpus.mkpath(QStringLiteral("palette"));
    bool ok = writeProject(corpus.filePath(QStringLiteral("compound/site.vws")));

    TPaletteBuffer palette = WebSafePaletteResource();
    // Each write is put before && ok, so every seed is still written after an earlier one fails.
    ok = writeBytes(corpus.filePath(QStringLiteral("palette/websafe-riff.pal")), RiffPaletteBytes(palette)) && ok;
    // Count is lowered to 16 for the JASC and ACT seeds only; the RIFF seed above was written with
    // the palette as loaded.
    palette.Count = 16;
    ok = writeBytes(corpus.filePath(QStringLiteral("palette/jasc-16.pal")), JascPaletteText(palette)) && ok;
    ok = writeBytes(corpus.filePath(QStringLiteral("palette/act.act")), ActPaletteBytes(palette)) && ok;
    return ok ? 0 : 1;
}
