// Every seed in fuzz/corpus/<target>/ and every reproducer of a fault once
// found in fuzz/crashes/<target>/ goes through its target's entry point. An
// entry point stops the process when a property fails, and a fault that
// comes back shows here even without the sanitizers.
#include "FuzzTargets.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList inputsOf(const QString &kind, const QString &target)
{
    QStringList files;
    QDirIterator it(testsupport::sourceDir() + QStringLiteral("/fuzz/") + kind + QLatin1Char('/') + target,
                    QDir::Files | QDir::Hidden);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<vantorfuzz::Target> {};

TEST_P(FuzzCorpus, EveryInputPasses)
{
    const vantorfuzz::Target &target = GetParam();
    const QStringList seeds = inputsOf(QStringLiteral("corpus"), QString::fromLatin1(target.name));
    EXPECT_FALSE(seeds.isEmpty()) << "no seeds for " << target.name;
    for (const QString &file : seeds + inputsOf(QStringLiteral("crashes"), QString::fromLatin1(target.name))) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = testsupport::readFile(file);
        target.entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(vantorfuzz::AllTargets().begin(),
                                                                     vantorfuzz::AllTargets().end()),
                         [](const ::testing::TestParamInfo<vantorfuzz::Target> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
