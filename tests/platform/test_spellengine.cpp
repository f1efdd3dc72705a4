/*
 * Tests the SSCE_ spelling functions and the ThesDB_ thesaurus functions against the installed
 * en_US data, skipping when it is missing. A spelling session id comes from SSCE_GetSid and is
 * passed to every spelling call. Blocks of text are walked by SSCE_CheckBlock, which stops at a
 * misspelt word, with SSCE_ReplaceBlockWord and SSCE_NextBlockWord moving on until
 * SSCE_END_OF_BLOCK. Thesaurus lookups return one string per call, First then Next, ending with an
 * empty string.
 */
#include "uSpellEngine.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SpellEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A negative id means no session, and the test is skipped rather than failed.
        sid = SSCE_GetSid();
        if (sid < 0)
            GTEST_SKIP() << "no en_US dictionary installed";
    }
    int sid = -1;
};

} // namespace

TEST_F(SpellEngine, SessionIsTakenOnce)
{
    // Asking again returns the same id, not a second session.
    EXPECT_EQ(SSCE_GetSid(), sid);
    // An id that was never handed out is refused with SSCE_ERROR.
    EXPECT_EQ(SSCE_CheckWord(sid + 5, QStringLiteral("house")), SSCE_ERROR);
}

TEST_F(SpellEngine, CheckWordTable)
{
    struct Case {
        const char *word;
        bool misspelt;
    } cases[] = {{"house", false}, {"houze", true}, {"Paris", false}, {"recieve", true}, {"", false}};
    for (const Case &c : cases) {
        const int result = SSCE_CheckWord(sid, QString::fromLatin1(c.word));
        ASSERT_GE(result, 0);
        // The result is a bit set; only the SSCE_MISSPELLED_WORD bit is checked.
        EXPECT_EQ((result & SSCE_MISSPELLED_WORD) != 0, c.misspelt) << c.word;
    }
}

TEST_F(SpellEngine, BlockWalkFindsReplacesAndEnds)
{
    const QString text = QStringLiteral("The qick brown fox jumpd over.");
    const int block = SSCE_OpenBlock(sid, text);
    ASSERT_GT(block, 0);
    QString word;
    int cursor = -1;
    ASSERT_EQ(SSCE_CheckBlock(sid, block, &word), SSCE_MISSPELLED_WORD);
    EXPECT_EQ(word, QStringLiteral("qick"));
    SSCE_GetBlockInfo(sid, block, nullptr, &cursor, nullptr, nullptr);
    // "qick" starts at offset 4 of "The qick ...".
    EXPECT_EQ(cursor, 4);
    EXPECT_EQ(SSCE_ReplaceBlockWord(sid, block, QStringLiteral("quick")), 0);
    SSCE_NextBlockWord(sid, block);
    ASSERT_EQ(SSCE_CheckBlock(sid, block, &word), SSCE_MISSPELLED_WORD);
    EXPECT_EQ(word, QStringLiteral("jumpd"));
    SSCE_GetBlockInfo(sid, block, nullptr, &cursor, nullptr, nullptr);
    // In the original text "jumpd" starts at 19; after "qick" became "quick" it starts at 20.
    EXPECT_EQ(cursor, 20); // offsets follow the replaced (longer) word
    SSCE_NextBlockWord(sid, block);
    EXPECT_EQ(SSCE_CheckBlock(sid, block, &word), SSCE_END_OF_BLOCK);
    EXPECT_EQ(SSCE_BlockText(sid, block), QStringLiteral("The quick brown fox jumpd over."));
    EXPECT_EQ(SSCE_CloseBlock(sid, block), 0);
    // The id of a closed block is refused.
    EXPECT_EQ(SSCE_CheckBlock(sid, block, &word), SSCE_ERROR);
}

TEST_F(SpellEngine, SuggestionsAndUserDictionary)
{
    QStringList suggestions;
    ASSERT_GT(SSCE_Suggest(sid, QStringLiteral("recieve"), 3, &suggestions), 0);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("receive")));
    // At most 16 suggestions come back.
    EXPECT_LE(suggestions.size(), 16);

    QTemporaryDir dir;
    const QString lexFile = dir.filePath(QStringLiteral("Spell/Uignore.tlx"));
    // Before creation the lexicon cannot be opened; its Spell folder in the temporary directory
    // does not exist yet either, and CreateLex below still succeeds.
    EXPECT_EQ(SSCE_OpenLex(sid, lexFile, 0), SSCE_FILE_OPEN_ERROR);
    ASSERT_EQ(SSCE_CreateLex(sid, lexFile, 1, 1033), 0);
    const int lex = SSCE_OpenLex(sid, lexFile, 0);
    ASSERT_GT(lex, 0);
    EXPECT_EQ(SSCE_CheckWord(sid, QStringLiteral("Vantorish")) & SSCE_MISSPELLED_WORD, SSCE_MISSPELLED_WORD);
    EXPECT_EQ(SSCE_AddToLex(sid, lex, QStringLiteral("Vantorish"), QString()), 0);
    // Once added to the open lexicon, the word checks with no flags set.
    EXPECT_EQ(SSCE_CheckWord(sid, QStringLiteral("Vantorish")), 0);
    EXPECT_EQ(SSCE_CloseLex(sid, lex), 0);
    // After closing, the lexicon file holds the added word on a line of its own.
    EXPECT_EQ(testsupport::readFile(lexFile), QByteArray("Vantorish\n"));
}

TEST(Thesaurus, CategoriesSynonymsAndSuggestions)
{
    const int session = ThesDB_OpenSession();
    // Only a result of 0 or less skips; the folder in this path does not exist, yet the test
    // expects an installed thesaurus to be found.
    const int thes = ThesDB_OpenThesaurus(session, QStringLiteral("/nonexistent/Spell/thesdbam.cth"));
    if (thes <= 0)
        GTEST_SKIP() << "no en_US thesaurus installed";
    QStringList categories;
    for (QString c = ThesDB_GetFirstCategory(session, QStringLiteral("House")); !c.isEmpty();
         c = ThesDB_GetNextCategory(session))
        categories << c;
    ASSERT_FALSE(categories.isEmpty());
    QStringList synonyms;
    for (QString s = ThesDB_GetFirstSynonym(session, categories.first()); !s.isEmpty(); s = ThesDB_GetNextSynonym(session))
        synonyms << s;
    EXPECT_FALSE(synonyms.isEmpty()) << categories.first().toStdString();

    // A misspelt word has no categories, but with a spelling session the thesaurus offers
    // suggestions for it.
    EXPECT_TRUE(ThesDB_GetFirstCategory(session, QStringLiteral("hoouse")).isEmpty());
    if (SSCE_GetSid() >= 0) {
        EXPECT_FALSE(ThesDB_GetFirstSuggestion(session, QStringLiteral("hoouse")).isEmpty());
    }
    ThesDB_CloseThesaurus(session, thes);
    ThesDB_CloseSession(session);
    // After the session is closed, lookups through its id return nothing.
    EXPECT_TRUE(ThesDB_GetFirstCategory(session, QStringLiteral("house")).isEmpty());
}
