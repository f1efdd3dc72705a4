// A dictionary and a thesaurus in ISO-8859-1, made by the test: words go to
// them in their own character set and come back from them as text. A
// process of its own, because the spelling session is opened once.
#include "uSpellEngine.h"
#include "uFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// SetUpTestSuite runs once before the suite's tests and writes the test data into the program
// folder's Spell directory: an affix file declaring ISO8859-1 and a dictionary whose first line,
// 4, is its word count. SetSpellDictionaryFolders is given an empty list before the files are
// written.
class Latin1Dictionary : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString spell = VantorFolders::programFolder() + QStringLiteral("Spell");
        QDir().mkpath(spell);
        SetSpellDictionaryFolders({});
        testsupport::writeFile(spell + QStringLiteral("/en_US.aff"), "SET ISO8859-1\nTRY e\xe9\xe8\xef" "aiouncflvbrst\n");
        testsupport::writeFile(spell + QStringLiteral("/en_US.dic"), "4\ncaf\xe9\nna\xefve\n\xe9l\xe8ve\nhouse\n");
        // The thesaurus index gives the byte offset of each entry in the data file.
        const QByteArray head = "ISO8859-1\n";
        testsupport::writeFile(spell + QStringLiteral("/th_test.dat"),
                               head + "caf\xe9|1\n(noun)|bistro|brasserie|caf\xe9-bar\n");
        // The index gives the offset head.size(), which is 10, because the entry in the .dat file
        // starts right after its character-set line.
        testsupport::writeFile(spell + QStringLiteral("/th_test.idx"),
                               head + "1\ncaf\xe9|" + QByteArray::number(head.size()) + "\n");
    }
};

TEST_F(Latin1Dictionary, WordsAreCheckedInTheDictionarysCharacterSet)
{
    // ASSERT rather than a skip: the suite made its own dictionary, so a session must exist.
    const int sid = SSCE_GetSid();
    ASSERT_GE(sid, 0);
    struct Case
    {
        const char16_t *word;
        bool misspelt;
    } cases[] = {
        {u"caf\u00e9", false},
        {u"na\u00efve", false},
        {u"\u00e9l\u00e8ve", false},
        {u"house", false},
        {u"cafe", true},
        {u"\u00e9leve", true},
        {u"\u0436\u0443\u043a", true}, // no byte for it in ISO-8859-1
    };
    for (const Case &c : cases) {
        const QString word = QString::fromUtf16(c.word);
        const int result = SSCE_CheckWord(sid, word);
        ASSERT_GE(result, 0) << word.toStdString();
        EXPECT_EQ((result & SSCE_MISSPELLED_WORD) != 0, c.misspelt) << word.toStdString();
    }
    // The block walk passes over the known accented words, so "Un" is its first stop and "une" its
    // second.
    const int block = SSCE_OpenBlock(sid, QStringLiteral("Un caf\u00e9 na\u00efve, une \u00e9l\u00e8ve."));
    QString word;
    ASSERT_EQ(SSCE_CheckBlock(sid, block, &word), SSCE_MISSPELLED_WORD);
    EXPECT_EQ(word, QStringLiteral("Un"));
    SSCE_NextBlockWord(sid, block);
    ASSERT_EQ(SSCE_CheckBlock(sid, block, &word), SSCE_MISSPELLED_WORD);
    EXPECT_EQ(word, QStringLiteral("une")) << "the accented words between are known";
    SSCE_CloseBlock(sid, block);
}

TEST_F(Latin1Dictionary, SuggestionsComeBackAsText)
{
    const int sid = SSCE_GetSid();
    ASSERT_GE(sid, 0);
    QStringList suggestions;
    // The unaccented "cafe" must get the accented dictionary word back as a QString.
    ASSERT_GT(SSCE_Suggest(sid, QStringLiteral("cafe"), 3, &suggestions), 0);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("caf\u00e9"))) << suggestions.join(u',').toStdString();
    ASSERT_GT(SSCE_Suggest(sid, QStringLiteral("\u00e9leve"), 3, &suggestions), 0);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("\u00e9l\u00e8ve"))) << suggestions.join(u',').toStdString();
    // A word with no ISO-8859-1 form gets no suggestions at all.
    EXPECT_EQ(SSCE_Suggest(sid, QStringLiteral("\u0436\u0443\u043a"), 3, &suggestions), 0);
}

TEST_F(Latin1Dictionary, ThesaurusLooksUpAndAnswersInItsCharacterSet)
{
    const int session = ThesDB_OpenSession();
    const QString idx = VantorFolders::programFolder() + QStringLiteral("Spell/th_test.idx");
    ASSERT_GT(ThesDB_OpenThesaurus(session, idx), 0);
    // The lookup starts with a capital letter while the index entry is in lower case, and it still
    // finds a category.
    const QString category = ThesDB_GetFirstCategory(session, QStringLiteral("Caf\u00e9"));
    ASSERT_FALSE(category.isEmpty());
    QStringList synonyms;
    for (QString s = ThesDB_GetFirstSynonym(session, category); !s.isEmpty(); s = ThesDB_GetNextSynonym(session))
        synonyms << s;
    // Synonyms come back decoded from ISO-8859-1, the accented one included.
    EXPECT_TRUE(synonyms.contains(QStringLiteral("caf\u00e9-bar"))) << synonyms.join(u',').toStdString();
    EXPECT_TRUE(synonyms.contains(QStringLiteral("bistro")));
    ThesDB_CloseSession(session);
}

} // namespace
