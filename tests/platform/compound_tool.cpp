// Helper program of the compound-file tests: commits from a second process,
// dies between writing and renaming, and writes a file with libgsf alone.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "uCompoundFile.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace {

// Opens the section storage or creates it, then does the same for the key stream, and commits the
// root after every value, so the loop command commits once per write. The && chain stops at the
// first failing step: a missing stream skips setSize, write and commit.
bool writeValue(CompoundStorage &root, const QString &section, const QString &key, const QByteArray &value)
{
    auto storage = root.openStorage(section);
    if (!storage)
        storage = root.createStorage(section);
    if (!storage)
        return false;
    auto stream = storage->openStream(key);
    if (!stream)
        stream = storage->createStream(key);
    // setSize(0) comes first because a write at position 0 overwrites in place and keeps the old
    // size, so a shorter value would leave old bytes behind.
    return stream && stream->setSize(0) && stream->write(value) && root.commit();
}

// _exit ends the process at once with code 70, skipping destructors and exit handlers, so nothing
// tidies up after the half-done commit; both arguments are ignored.
void dieBeforeRename(const QString &, const QString &)
{
    _exit(70);
}

// A null data pointer makes a storage, through the last argument of gsf_outfile_new_child, and
// otherwise a stream; an empty array makes a stream with nothing written.
void gsfChild(GsfOutfile *dir, const char *name, const QByteArray *data)
{
    GsfOutput *out = gsf_outfile_new_child(dir, name, data == nullptr);
    if (data && !data->isEmpty())
        gsf_output_write(out, data->size(), reinterpret_cast<const guint8 *>(data->constData()));
    gsf_output_close(out);
    g_object_unref(out);
}

// The tree the test expects: see the test's GsfWrittenFileReads case.
int writeWithGsf(const char *path)
{
    gsf_init();
    GError *err = nullptr;
    // Returns 2 when the output file cannot be opened.
    GsfOutput *sink = gsf_output_stdio_new(path, &err);
    if (!sink)
        return 2;
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    g_object_unref(sink);

    const QByteArray top("top-level");
    gsfChild(ole, "Top", &top);

    GsfOutput *alpha = gsf_outfile_new_child(ole, "Alpha", TRUE);
    const QByteArray one("first");
    const QByteArray empty;
    gsfChild(GSF_OUTFILE(alpha), "One", &one);
    gsfChild(GSF_OUTFILE(alpha), "Empty", &empty);
    GsfOutput *nested = gsf_outfile_new_child(GSF_OUTFILE(alpha), "Nested", TRUE);
    // Holds each byte value from 0 to 255 once, so 40 repeats give 10240 bytes.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QByteArray big = all.repeated(40); // above the small-stream cut-off
    gsfChild(GSF_OUTFILE(nested), "Deep", &big);
    // The child storage is closed before its parent.
    gsf_output_close(nested);
    g_object_unref(nested);
    gsf_output_close(alpha);
    g_object_unref(alpha);

    gsfChild(ole, "Hollow", nullptr);

    // Closing the outfile writes the file; if it fails, the exit code is 3.
    const bool ok = gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    return ok ? 0 : 3;
}

} // namespace

// Dispatches on the first argument and the argument count. Besides writeWithGsf's own codes, it
// exits with 1 for bad usage, 2 when the file cannot be opened, 3 when a loop write or commit
// fails, and 4 if the crash hook did not end the process.
int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("gsf") && argc == 3)
        return writeWithGsf(argv[2]);

    if (command == QLatin1String("loop") && argc == 5) {
        // One handle kept open, a commit after every write, as a program
        // that has the file open does.
        auto root = CompoundStorage::open(QString::fromLocal8Bit(argv[2]));
        if (!root)
            return 2;
        const QString section = QString::fromLocal8Bit(argv[3]);
        // A non-numeric count reads as 0, and the loop then writes nothing.
        const int count = QByteArray(argv[4]).toInt();
        for (int i = 0; i < count; ++i) {
            // Keys k0, k1, ... hold "SECTION-kN" in UTF-8, the value the concurrency test checks.
            const QString key = QStringLiteral("k%1").arg(i);
            if (!writeValue(*root, section, key, (section + u'-' + key).toUtf8())) {
                std::fprintf(stderr, "%s\n", qPrintable(root->lastError()));
                return 3;
            }
        }
        return 0;
    }

    if (command == QLatin1String("crash") && argc == 6) {
        auto root = CompoundStorage::open(QString::fromLocal8Bit(argv[2]));
        if (!root)
            return 2;
        // Installed before writeValue, so that its commit ends the process just before the rename
        // step.
        CompoundStorage::setBeforeRenameHook(dieBeforeRename);
        writeValue(*root, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]));
        return 4; // not reached when the hook runs
    }

    std::fprintf(stderr, "usage: compound_tool gsf FILE | loop FILE SECTION COUNT | crash FILE SECTION KEY VALUE\n");
    return 1;
}
