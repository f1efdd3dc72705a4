/*
 * Tests where VantorFolders puts the program, settings and temporary folders, and how
 * seedProgramFolder fills the program folder from the shipped data. Environment variables set
 * through EnvGuard drive each case: with VANTOR_HOME every folder lies under it, without it the
 * XDG data and config folders are used, and VANTOR_DATA_DIR names the seeding source.
 */
#include "uFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the scope of a test.
class EnvGuard
{
public:
    // Saves the old value and whether it was set, so the destructor can restore or unset it. A
    // null value unsets the variable for the scope, while an empty non-null one would set it
    // empty; name is kept as a pointer and must outlive the guard.
    EnvGuard(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(FoldersTest, VantorHomeRelocatesEveryFolder)
{
    QTemporaryDir dir;
    EnvGuard home("VANTOR_HOME", dir.path());
    const QString root = dir.path() + QLatin1Char('/');
    // Folder paths end in a slash, so both equal the home path plus a slash.
    EXPECT_EQ(VantorFolders::programFolder(), root);
    EXPECT_EQ(VantorFolders::configFolder(), root);
    const QString temp = VantorFolders::tempFolder();
    EXPECT_TRUE(temp.startsWith(root));
    EXPECT_TRUE(temp.endsWith(QLatin1Char('/')));
    const QFile::Permissions perms = QFileInfo(temp).permissions();
    // The temporary folder must be open to its owner only.
    EXPECT_TRUE(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                          | QFile::WriteOther | QFile::ExeOther));
}

TEST(FoldersTest, WithoutVantorHomeTheXdgFoldersHoldTheSettings)
{
    QTemporaryDir dir;
    EnvGuard home("VANTOR_HOME", QString());
    EnvGuard data("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
    EnvGuard config("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    EXPECT_EQ(VantorFolders::programFolder(), dir.filePath(QStringLiteral("data/Pelidor/Vantor6/")));
    EXPECT_EQ(VantorFolders::configFolder(), dir.filePath(QStringLiteral("config/Pelidor/Vantor6/")));
    // configFolder creates the folder as well as naming it.
    EXPECT_TRUE(QFileInfo(VantorFolders::configFolder()).isDir());
}

TEST(FoldersTest, SeedingCopiesOnlyMissingFiles)
{
    QTemporaryDir source, target;
    EnvGuard data("VANTOR_DATA_DIR", source.path());
    EnvGuard home("VANTOR_HOME", target.path());
    testsupport::writeFile(source.filePath(QStringLiteral("Template/Normal.tpl")), "shipped");
    testsupport::writeFile(source.filePath(QStringLiteral("Syntax/rules.txt")), "rules");
    QDir().mkpath(source.filePath(QStringLiteral("HTMLFiles")));
    // The source file is made read-only; its copy must still end up writable.
    QFile::setPermissions(source.filePath(QStringLiteral("Syntax/rules.txt")), QFile::ReadOwner);
    testsupport::writeFile(target.filePath(QStringLiteral("Template/Normal.tpl")), "mine");

    EXPECT_EQ(VantorFolders::dataSourceFolder(), source.path() + QLatin1Char('/'));
    VantorFolders::seedProgramFolder();
    // A file already in the target is kept; missing files and empty folders are copied.
    EXPECT_EQ(testsupport::readFile(target.filePath(QStringLiteral("Template/Normal.tpl"))), QByteArray("mine"));
    EXPECT_EQ(testsupport::readFile(target.filePath(QStringLiteral("Syntax/rules.txt"))), QByteArray("rules"));
    EXPECT_TRUE(QFileInfo(target.filePath(QStringLiteral("Syntax/rules.txt"))).isWritable());
    EXPECT_TRUE(QFileInfo(target.filePath(QStringLiteral("HTMLFiles"))).isDir());
}

} // namespace
