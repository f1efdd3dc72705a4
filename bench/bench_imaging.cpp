// Resizing the benchmark photo (4000x3000 -> 1000x750) with each filter and
// Floyd-Steinberg dithering it to the 216-colour web-safe palette, as whole
// commands on both sides: a process that reads the PPM file, does the work
// and writes a PPM file. Ours is this program started again in a child
// process; the peers are ImageMagick's convert with its default threads and
// with "-limit thread 1" (our code runs on one thread). Each figure is the
// median of the rounds; the order of the three sides turns every round.
// The outputs are compared: the resized pictures by their PSNR against
// convert's, the dithered ones by the colours they use.
//
//   bench_imaging DATA_DIR [ROUNDS]     (default: $VANTOR_BENCH_DATA, 3 rounds)
//
// DATA_DIR is a folder written by bench/make-data (it needs photo.ppm).
#include "resample.h"
#include "uColour.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// ImageMagick's names for our filters, in the order of ResampleFilterTable.
const char *const ConvertFilters[] = {"Box", "Triangle", "Hermite", "Quadratic", "Spline", "Lanczos", "Mitchell"};
static_assert(std::size(ConvertFilters) == std::tuple_size_v<decltype(ResampleFilterTable)>);

constexpr int TargetWidth = 1000;
constexpr int TargetHeight = 750;

// The child's work: "--resize INDEX IN OUT" or "--dither IN OUT".
int runChild(const QStringList &args)
{
    const bool resize = args.value(1) == QLatin1String("--resize");
    const QString in = args.value(resize ? 3 : 2);
    const QString out = args.value(resize ? 4 : 3);
    QImage photo(in);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(in));
        return 2;
    }
    QImage result;
    if (resize) {
        const auto &row = ResampleFilterTable.at(size_t(args.value(2).toInt()));
        result = QImage(TargetWidth, TargetHeight, QImage::Format_RGB32);
        ResampleBitmap(photo, result, row.Filter, row.Radius);
    } else {
        DitherToPalette(photo, WebSafePalette(), result, {}, {});
    }
    if (!result.save(out, "PPM")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

// Wall time of one command in ms, or -1 when it failed.
double timeCommand(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))));
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty() || *std::min_element(v.begin(), v.end()) < 0)
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak signal-to-noise ratio of two pictures of one size, over R, G and B.
double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]);
            const int dg = qGreen(p[col]) - qGreen(q[col]);
            const int db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Distinct colours of a picture and whether all of them are web-safe
// (every component a multiple of 0x33).
struct PaletteUse
{
    int colours = 0;
    bool webSafe = false;
};

PaletteUse paletteUse(const QImage &image)
{
    PaletteUse use;
    if (image.isNull())
        return use;
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> seen;
    use.webSafe = true;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb c = p[col] & 0xFFFFFF;
            seen.insert(c);
            if (qRed(c) % 0x33 || qGreen(c) % 0x33 || qBlue(c) % 0x33)
                use.webSafe = false;
        }
    }
    use.colours = int(seen.size());
    return use;
}

struct Sides
{
    double ours = -1, convert = -1, convertOne = -1;
};

// Runs the three sides Rounds times, turning their order each round.
Sides measure(int rounds, const std::vector<std::pair<QString, QStringList>> &commands)
{
    std::vector<double> times[3];
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 3; ++k) {
            const int side = (k + r) % 3;
            times[side].push_back(timeCommand(commands[size_t(side)].first, commands[size_t(side)].second));
        }
    }
    return {median(times[0]), median(times[1]), median(times[2])};
}

void printRow(const char *what, const Sides &s)
{
    auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    std::printf("%-22s %10.1f %10.1f %12.1f %10.2f %12.2f\n", what, s.ours, s.convert, s.convertOne,
                ratio(s.ours, s.convert), ratio(s.ours, s.convertOne));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--resize") || args.value(1) == QLatin1String("--dither"))
        return runChild(args);

    const QString dataDir = args.size() > 1 ? args[1] : qEnvironmentVariable("VANTOR_BENCH_DATA");
    const int rounds = std::max(1, args.value(2, QStringLiteral("3")).toInt());
    const QString photoPath = QDir(dataDir).filePath(QStringLiteral("photo.ppm"));
    if (!QFile::exists(photoPath)) {
        std::fprintf(stderr, "cannot read %s (run: /usr/bin/python3 bench/make-data DIR)\n", qPrintable(photoPath));
        return 2;
    }
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        std::fprintf(stderr, "ImageMagick's convert is not installed\n");
        return 2;
    }
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir tmp;
    auto file = [&](const char *name) { return tmp.filePath(QString::fromLatin1(name)); };
    const QStringList oneThread = {QStringLiteral("-limit"), QStringLiteral("thread"), QStringLiteral("1")};

    std::printf("Each side is a whole command: read the 4000x3000 PPM, do the work, write a PPM.\n"
                "ours: this program in a child process (one thread); convert: ImageMagick with its\n"
                "default threads; convert -1: with \"-limit thread 1\". Median of %d rounds, in ms.\n\n",
                rounds);
    std::printf("%-22s %10s %10s %12s %10s %12s\n", "operation", "ours", "convert", "convert -1", "/convert",
                "/convert -1");
    bool agree = true;
    std::vector<QString> checks;
    for (size_t i = 0; i < ResampleFilterTable.size(); ++i) {
        const QString filter = QString::fromLatin1(ConvertFilters[i]);
        const QStringList imArgs = {photoPath, QStringLiteral("-filter"), filter, QStringLiteral("-resize"),
                                    QStringLiteral("%1x%2!").arg(TargetWidth).arg(TargetHeight)};
        const Sides s = measure(
            rounds, {{self, {QStringLiteral("--resize"), QString::number(i), photoPath, file("ours.ppm")}},
                     {convert, imArgs + QStringList{file("im.ppm")}},
                     {convert, oneThread + imArgs + QStringList{file("im1.ppm")}}});
        printRow(qPrintable(QStringLiteral("resize ") + QString::fromLatin1(ResampleFilterTable[i].Name)), s);
        const double db = psnr(QImage(file("ours.ppm")), QImage(file("im.ppm")));
        agree = agree && db > 35.0;
        checks.push_back(QStringLiteral("resize %1: PSNR ours against convert %2 dB")
                             .arg(QString::fromLatin1(ResampleFilterTable[i].Name))
                             .arg(db, 0, 'f', 1));
    }

    const QStringList ditherArgs = {photoPath, QStringLiteral("-dither"), QStringLiteral("FloydSteinberg"),
                                    QStringLiteral("-remap"), QStringLiteral("netscape:")};
    const Sides d = measure(rounds, {{self, {QStringLiteral("--dither"), photoPath, file("ours.ppm")}},
                                     {convert, ditherArgs + QStringList{file("im.ppm")}},
                                     {convert, oneThread + ditherArgs + QStringList{file("im1.ppm")}}});
    printRow("dither web-safe", d);
    const QImage source(photoPath);
    const QImage oursDither(file("ours.ppm"));
    const QImage imDither(file("im.ppm"));
    const PaletteUse oursUse = paletteUse(oursDither);
    const PaletteUse imUse = paletteUse(imDither);
    agree = agree && oursUse.webSafe && imUse.webSafe;
    checks.push_back(QStringLiteral("dither: ours %1 colours, web-safe %2, PSNR to the photo %3 dB; "
                                    "convert %4 colours, web-safe %5, PSNR to the photo %6 dB")
                         .arg(oursUse.colours)
                         .arg(oursUse.webSafe ? QStringLiteral("yes") : QStringLiteral("NO"))
                         .arg(psnr(oursDither, source), 0, 'f', 1)
                         .arg(imUse.colours)
                         .arg(imUse.webSafe ? QStringLiteral("yes") : QStringLiteral("NO"))
                         .arg(psnr(imDither, source), 0, 'f', 1));

    std::printf("\nratios are ours / peer; targets: dither at most 0.80 of convert -1, resizing at most 0.50\n\n");
    for (const QString &line : checks)
        std::printf("%s\n", qPrintable(line));
    std::printf("outputs agree (resize PSNR over 35 dB, both dithers web-safe only): %s\n", agree ? "yes" : "NO");
    return agree ? 0 : 1;
}
