// Times resizing the benchmark photo (4000x3000 -> 1000x750) with each filter
// and dithering it to the web-safe palette, beside ImageMagick's convert doing
// the same in the same run.
//
//   bench_imaging [DATA_DIR]      (default: $VANTOR_BENCH_DATA)
//
// DATA_DIR is a folder written by make-data (it needs photo.ppm).
#include "resample.h"
#include "uColour.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double runConvert(const QString &convert, const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(convert, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "convert failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dataDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("VANTOR_BENCH_DATA");
    const QString photoPath = QDir(dataDir).filePath(QStringLiteral("photo.ppm"));
    QImage photo(photoPath);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s (run make-data first)\n", qPrintable(photoPath));
        return 2;
    }
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out.ppm"));

    // ImageMagick's names for the same filters.
    const char *imNames[] = {"Box", "Triangle", "Hermite", "Quadratic", "Spline", "Lanczos", "Mitchell"};

    std::printf("%-22s %12s %12s %8s\n", "operation", "vantor ms", "convert ms", "ratio");
    for (size_t i = 0; i < ResampleFilterTable.size(); ++i) {
        const auto &row = ResampleFilterTable[i];
        QImage target(1000, 750, QImage::Format_RGB32);
        QElapsedTimer t;
        t.start();
        ResampleBitmap(photo, target, row.Filter, row.Radius);
        const double ours = t.nsecsElapsed() / 1e6;
        double theirs = -1;
        if (!convert.isEmpty())
            theirs = runConvert(convert, {photoPath, QStringLiteral("-filter"), QString::fromLatin1(imNames[i]),
                                          QStringLiteral("-resize"), QStringLiteral("1000x750!"), out});
        std::printf("resize %-15s %12.1f %12.1f %8.2f\n", row.Name, ours, theirs, theirs > 0 ? ours / theirs : 0.0);
    }

    QImage indexed;
    QElapsedTimer t;
    t.start();
    DitherToPalette(photo, WebSafePalette(), indexed, {}, {});
    const double ours = t.nsecsElapsed() / 1e6;
    double theirs = -1;
    if (!convert.isEmpty())
        theirs = runConvert(convert, {photoPath, QStringLiteral("-dither"), QStringLiteral("FloydSteinberg"),
                                      QStringLiteral("-remap"), QStringLiteral("netscape:"), out});
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "dither web-safe", ours, theirs, theirs > 0 ? ours / theirs : 0.0);
    std::printf("(ratio = vantor / convert; convert's time includes reading and writing the files)\n");
    return 0;
}
