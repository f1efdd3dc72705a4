// Runs files through one fuzz target in any build, for a debugger or a
// profiler:  fuzz_replay TARGET FILE...
// Prints the time each file took.
#include "FuzzTargets.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Offscreen unless the caller already chose a platform, so a debugger session can keep its
    // own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FILE...\n");
        return 2;
    }
    // Finds the target by exact name; every FILE then runs through it, and an unreadable file
    // stops the run with 1 after the earlier files' times are printed.
    for (const vantorfuzz::Target &target : vantorfuzz::AllTargets()) {
        if (std::strcmp(target.name, argv[1]) != 0)
            continue;
        for (int i = 2; i < argc; ++i) {
            QFile file(QString::fromLocal8Bit(argv[i]));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                return 1;
            }
            const QByteArray bytes = file.readAll();
            QElapsedTimer timer;
            // The timer covers only the entry call, not reading the file.
            timer.start();
            target.entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            std::printf("%s: %.1f ms\n", argv[i], timer.nsecsElapsed() / 1e6);
        }
        return 0;
    }
    // An unknown name exits with 2, like a short command line.
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
}
