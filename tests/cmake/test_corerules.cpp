// A core library that links widgets, directly or through another library,
// stops the configuration; one that keeps to Qt Core and Gui, or hides a
// widget library inside itself, configures.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each case becomes one core target named core_<name>, because rules has its %1 replaced with that
// name. refused says whether configuring must report that core.
struct CoreCase {
    const char *name;
    const char *rules; // how the core is declared; "%1" is its name
    bool refused;
};

// The allowed cases have to configure together. Each refused case has to produce its own message
// when every case is configured in one project, so a single run checks them all.
const CoreCase cases[] = {
    {"CoreOnly", "vantor_core_library(%1 SOURCES ${src} LIBS Qt6::Core)", false},
    {"GuiIsAllowed", "vantor_core_library(%1 SOURCES ${src} LIBS Qt6::Gui)", false},
    {"OtherCoreHidingWidgets", "vantor_core_library(%1 SOURCES ${src} LIBS hiding)", false},
    {"Widgets", "vantor_core_library(%1 SOURCES ${src} LIBS Qt6::Widgets)", true},
    {"Multimedia", "vantor_core_library(%1 SOURCES ${src} LIBS Qt6::Multimedia)", true},
    {"PrintSupportBringsWidgets", "vantor_core_library(%1 SOURCES ${src} LIBS Qt6::PrintSupport)", true},
    // widgetlib is defined after the cores: the check waits for the whole project.
    {"LibraryThatLinksWidgets", "vantor_core_library(%1 SOURCES ${src} LIBS widgetlib)", true},
    {"PrivateWidgets",
     "vantor_core_library(%1 SOURCES ${src} LIBS Qt6::Core)\ntarget_link_libraries(%1 PRIVATE Qt6::Widgets)", true},
};

// exitCode stays -1 in three situations: the temporary directory or its files cannot be made,
// cmake does not finish within two minutes, or cmake crashes.
struct Configured {
    int exitCode = -1;
    QString output;
};

// Configures a project holding the cores of the cases that Pick selects.
template<typename Pick>
Configured configure(Pick pick)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    // Every project declares the core "hiding", which puts Qt6::Widgets only under HIDDEN_LIBS, so
    // that OtherCoreHidingWidgets has a target to link. %1 is VANTOR_SOURCE_DIR, and its cmake
    // folder must hold the module under test.
    QString text = QStringLiteral("cmake_minimum_required(VERSION 3.25)\n"
                                  "project(CoreRules LANGUAGES CXX)\n"
                                  "list(APPEND CMAKE_MODULE_PATH \"%1/cmake\")\n"
                                  "find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Multimedia PrintSupport)\n"
                                  "include(Vantor)\n"
                                  "set(src ${CMAKE_CURRENT_SOURCE_DIR}/unit.cpp)\n"
                                  "vantor_core_library(hiding SOURCES ${src} LIBS Qt6::Core "
                                  "HIDDEN_LIBS Qt6::Widgets)\n")
                       .arg(QString::fromLocal8Bit(qgetenv("VANTOR_SOURCE_DIR")));
    // A chosen case is named core_<name>. For example, Widgets becomes core_Widgets, which is
    // exactly the name that refusedIn looks for.
    for (const CoreCase &c : cases) {
        if (pick(c))
            text += QString::fromLatin1(c.rules).arg(QLatin1String("core_") + QLatin1String(c.name))
                + QLatin1Char('\n');
    }
    // widgetlib is added after every core, so the LibraryThatLinksWidgets core refers to a target
    // that is not yet defined when the core is declared.
    text += QStringLiteral("add_library(widgetlib STATIC ${src})\n"
                           "target_link_libraries(widgetlib PUBLIC Qt6::Widgets)\n");
    QFile list(dir.filePath(QStringLiteral("CMakeLists.txt")));
    QFile unit(dir.filePath(QStringLiteral("unit.cpp")));
    if (!list.open(QIODevice::WriteOnly) || !unit.open(QIODevice::WriteOnly))
        return {};
    list.write(text.toUtf8());
    unit.write("int unit() { return 0; }\n");
    list.close();
    unit.close();

    // A build can choose the cmake executable and the generator through VANTOR_CMAKE and
    // VANTOR_CMAKE_GENERATOR. Otherwise the cmake on the path runs with its default generator.
    QString cmake = QString::fromLocal8Bit(qgetenv("VANTOR_CMAKE"));
    if (cmake.isEmpty())
        cmake = QStringLiteral("cmake");
    QStringList arguments = {QStringLiteral("-S"), dir.path(), QStringLiteral("-B"),
                             dir.filePath(QStringLiteral("build"))};
    const QString generator = QString::fromLocal8Bit(qgetenv("VANTOR_CMAKE_GENERATOR"));
    if (!generator.isEmpty())
        arguments << QStringLiteral("-G") << generator;
    QProcess process;
    // Merging the channels lets refusedIn find a message whether cmake printed it on standard
    // output or standard error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(cmake, arguments);
    Configured result;
    if (!process.waitForFinished(120000)) {
        result.output = process.errorString();
        return result;
    }
    // A crash gives -1 instead of an exit code, which has no meaning after an abnormal exit.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// The match uses the full message text, including the core's target name, so each refused case is
// checked against its own line.
bool refusedIn(const Configured &configured, const CoreCase &c)
{
    return configured.output.contains(QLatin1String("Core library core_") + QLatin1String(c.name)
                                      + QLatin1String(" must stay free of widgets"));
}

// Only the allowed cores are included here, so configuring must succeed. Otherwise cmake's output
// is printed.
TEST(CoreRules, CoresWithoutWidgetsConfigure)
{
    const Configured configured = configure([](const CoreCase &c) { return !c.refused; });
    EXPECT_EQ(configured.exitCode, 0) << configured.output.toStdString();
}

// With every case present the configuration fails as a whole. Exactly the refused cases must be
// named, so an allowed core that is reported by mistake also fails the test.
TEST(CoreRules, EveryCoreThatLinksWidgetsIsRefused)
{
    const Configured configured = configure([](const CoreCase &) { return true; });
    EXPECT_NE(configured.exitCode, 0) << configured.output.toStdString();
    for (const CoreCase &c : cases)
        EXPECT_EQ(refusedIn(configured, c), c.refused) << c.name << "\n" << configured.output.toStdString();
}

} // namespace
