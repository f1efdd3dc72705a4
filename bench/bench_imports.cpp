// Imports generated ".bvx" pages of 10,000, 40,000 and 160,000 records, each
// a paragraph with a line break, and prints the time per record. The time per
// record must stay flat as the file grows; a rise means the page is copied
// per record again.
//
//   bench_imports [FOLDER]      (default: a temporary folder)
#include "uReadVTX.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void appendInt(QByteArray &bytes, qint32 value)
{
    for (int k = 0; k < 4; ++k)
        bytes += char((quint32(value) >> (8 * k)) & 0xFF);
}

// A counted text: N, then N + 1 bytes.
void appendText(QByteArray &bytes, const QByteArray &text)
{
    appendInt(bytes, qint32(text.size()) - 1);
    bytes += text;
}

QByteArray pageOf(int records)
{
    QByteArray bytes("Brevant File1.06");
    appendText(bytes, "generated");
    appendText(bytes, "");
    appendInt(bytes, records);
    for (int i = 0; i < records; ++i) {
        appendInt(bytes, 0); // paragraph
        appendText(bytes, "Line " + QByteArray::number(i));
        appendInt(bytes, 0);
        bytes += char(1); // a line break after it
    }
    appendInt(bytes, -1);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();

    std::printf("%10s %10s %12s %14s\n", "records", "KB", "total ms", "us per record");
    for (int records : {10000, 40000, 160000}) {
        const QString path = folder + QStringLiteral("/page-%1.bvx").arg(records);
        const QByteArray bytes = pageOf(records);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();

        QElapsedTimer timer;
        timer.start();
        const QString html = ImportBrevantDocument(path);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (html.isEmpty()) {
            std::fprintf(stderr, "import of %s gave nothing\n", qPrintable(path));
            return 1;
        }
        std::printf("%10d %10lld %12.1f %14.3f\n", records, static_cast<long long>(bytes.size() / 1024), ms,
                    ms * 1000.0 / records);
    }
    return 0;
}
