#pragma once
// The spelling engine and the thesaurus behind the calls the editor makes:
// a session, single words, blocks of text walked word by word, suggestions
// and user dictionaries (Hunspell), and categories, synonyms and suggestions
// of the thesaurus (MyThes). Results follow the engine's conventions: a
// negative number is a failure.
#include <QString>
#include <QStringList>

// Flags of SSCE_CheckWord and SSCE_CheckBlock.
constexpr int SSCE_MISSPELLED_WORD = 1;
constexpr int SSCE_END_OF_BLOCK = 64;
// Failures.
constexpr int SSCE_ERROR = -1;
constexpr int SSCE_FILE_OPEN_ERROR = -4;
constexpr int SSCE_BAD_LEXICON = -6;

// Where the dictionaries are looked for: the program folder's "Spell" folder
// first, then these folders (Debian's hunspell-en-us and mythes-en-us).
void SetSpellDictionaryFolders(const QStringList &folders);

int SSCE_GetSid();
int SSCE_CheckWord(int sid, const QString &word, QString *replacement = nullptr);
int SSCE_OpenBlock(int sid, const QString &text);
int SSCE_CheckBlock(int sid, int blockId, QString *word, QString *replacement = nullptr);
// The block's length, the current word's offset and length, and the number of words seen.
int SSCE_GetBlockInfo(int sid, int blockId, int *blockLength, int *cursor, int *wordLength, int *wordCount);
int SSCE_NextBlockWord(int sid, int blockId);
int SSCE_ReplaceBlockWord(int sid, int blockId, const QString &word);
int SSCE_CloseBlock(int sid, int blockId);
QString SSCE_BlockText(int sid, int blockId);
int SSCE_Suggest(int sid, const QString &word, int depth, QStringList *suggestions);
int SSCE_CreateLex(int sid, const QString &fileName, int type, int language);
int SSCE_OpenLex(int sid, const QString &fileName, int memBudget);
int SSCE_AddToLex(int sid, int lexId, const QString &word, const QString &otherWord);
int SSCE_CloseLex(int sid, int lexId);

int ThesDB_OpenSession();
// Opens the thesaurus at Path, or the system's English thesaurus when that
// file is missing; a handle above 0, or a negative failure.
int ThesDB_OpenThesaurus(int session, const QString &path);
QString ThesDB_GetFirstCategory(int session, const QString &word);
QString ThesDB_GetNextCategory(int session);
QString ThesDB_GetFirstSuggestion(int session, const QString &word);
QString ThesDB_GetNextSuggestion(int session);
QString ThesDB_GetFirstSynonym(int session, const QString &category);
QString ThesDB_GetNextSynonym(int session);
void ThesDB_CloseThesaurus(int session, int thesaurus);
void ThesDB_CloseSession(int session);
