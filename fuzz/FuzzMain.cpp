// The libFuzzer driver of one target; VANTOR_FUZZ_ENTRY names its entry.
// The renderer measures text with Qt's fonts, so every target runs with a
// GUI application on the offscreen platform and a private VANTOR_HOME.
#include "FuzzTargets.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home;
    qputenv("VANTOR_HOME", home.path().toUtf8());
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vantorfuzz::VANTOR_FUZZ_ENTRY(data, size);
    return 0;
}
