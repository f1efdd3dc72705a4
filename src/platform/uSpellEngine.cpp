/*
 * Puts a spelling engine and a thesaurus behind flat calls keyed by integer handles. One spelling
 * session, built lazily by SSCE_GetSid and always given handle 1, holds the dictionary, its codec,
 * open text blocks and user lexicons. Blocks and lexicons draw ids from one counter. A block is
 * walked word by word: SSCE_CheckBlock stops on the first unknown word and leaves it current, and
 * the caller then replaces it or steps past it with SSCE_NextBlockWord. Thesaurus sessions are
 * separate map entries whose GetFirst calls fill a list and reset a cursor that the matching
 * GetNext calls advance, so a First call must come before its Next calls.
 */
#include "uSpellEngine.h"

#include "uFolders.h"
#include "uTextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <hunspell/hunspell.hxx>
#include <mythes.hxx>

#include <map>
#include <memory>

namespace {

// A function-local static, so the list is built on first use and SetSpellDictionaryFolders can
// replace it wholesale.
QStringList &dictionaryFolders()
{
    static QStringList folders = {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/mythes")};
    return folders;
}

// Returns the first existing file of that name, trying the program's "Spell" folder before the
// configurable folders; empty when no folder has it.
QString findFile(const QString &name)
{
    QStringList places = {VantorFolders::programFolder() + QStringLiteral("Spell")};
    places += dictionaryFolders();
    for (const QString &folder : places) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// The character set a dictionary's files are in, as that dictionary names
// it; UTF-8 when it names one there is no converter for.
std::unique_ptr<vantor::TextCodec> dictionaryCodec(const char *name, const QString &file)
{
    // A dictionary that names no character set is read as UTF-8 too.
    auto codec = std::make_unique<vantor::TextCodec>(QString::fromLatin1(name ? name : "UTF-8"));
    if (!codec->isValid()) {
        qWarning("%s: unknown character set %s; reading it as UTF-8", qPrintable(file), name ? name : "");
        codec = std::make_unique<vantor::TextCodec>(QStringLiteral("UTF-8"));
    }
    return codec;
}

// A text being checked: cursor and wordLength are offsets into text, which changes when a word is
// replaced.
struct Block {
    QString text;
    int cursor = 0;     // offset of the current word
    int wordLength = 0; // 0 until a word was found at the cursor
    // Words checked so far, known or not.
    int wordCount = 0;
};

// A user dictionary file and its words; checking never reads this list, only the session's
// userWords, which the words are copied into.
struct Lexicon {
    QString fileName;
    QStringList words;
};

// One spelling session: the dictionary, the open blocks and user dictionaries.
struct SpellSession {
    std::unique_ptr<Hunspell> hunspell;
    // Words go to the dictionary in its own character set and come back from it.
    std::unique_ptr<vantor::TextCodec> codec;
    std::map<int, Block> blocks;
    std::map<int, Lexicon> lexicons;
    // Words of every opened lexicon, matched exactly with case; closing a lexicon does not remove
    // its words.
    QSet<QString> userWords;
    // Shared by blocks and lexicons, so ids are distinct across both maps: opening a block and
    // then a lexicon gives 1 and 2.
    int nextId = 1;

    // False when the dictionary's character set cannot hold the word.
    bool toDictionary(const QString &word, std::string *bytes)
    {
        // encode sets ok; bytes are stored even when it fails, so callers must check the return
        // value.
        bool ok = false;
        *bytes = codec->encode(word, &ok).toStdString();
        return ok;
    }

    QString fromDictionary(const std::string &bytes)
    {
        return codec->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }

    bool known(const QString &word)
    {
        // User words are tried before the dictionary; a word outside the dictionary's character
        // set counts as unknown.
        if (userWords.contains(word))
            return true;
        std::string bytes;
        return toDictionary(word, &bytes) && hunspell->spell(bytes);
    }
};

std::unique_ptr<SpellSession> &spellSession()
{
    // Null until SSCE_GetSid succeeds; one session serves the whole process.
    static std::unique_ptr<SpellSession> session;
    return session;
}

SpellSession *sessionFor(int sid)
{
    // Only handle 1 is valid, and only once the session exists; a null result makes every SSCE
    // call return SSCE_ERROR.
    return sid == 1 ? spellSession().get() : nullptr;
}

bool isWordChar(QChar c)
{
    // Letters and apostrophes make words; digits, hyphens and other marks separate them, so
    // "well-known" is two words.
    return c.isLetter() || c == QLatin1Char('\'');
}

// Moves the block's cursor to the start of the next word at or after it.
bool findWord(Block &b)
{
    // Example: "  'tis' done" from cursor 0 skips the spaces to the quote at 2, skips that quote
    // to 3, scans to 7 over "tis'", trims the trailing quote to 6, giving cursor 3 and wordLength
    // 3.
    int i = b.cursor;
    while (i < b.text.size() && !isWordChar(b.text.at(i)))
        ++i;
    // A leading apostrophe quotes rather than begins a word.
    while (i < b.text.size() && b.text.at(i) == QLatin1Char('\''))
        ++i;
    b.cursor = i;
    int end = i;
    while (end < b.text.size() && isWordChar(b.text.at(end)))
        ++end;
    while (end > i && b.text.at(end - 1) == QLatin1Char('\''))
        --end;
    b.wordLength = end - i;
    return b.wordLength > 0;
}

bool writeWords(const QString &fileName, const QStringList &words)
{
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed write
    // leaves the old list intact.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(words.join(QLatin1Char('\n')).toUtf8());
    // One word per line with a final newline; an empty list gives an empty file.
    if (!words.isEmpty())
        f.write("\n");
    return f.commit();
}

} // namespace

void SetSpellDictionaryFolders(const QStringList &folders)
{
    dictionaryFolders() = folders;
}

// The first successful call builds the session; later calls return 1 without searching. When
// either file is missing it returns SSCE_ERROR and the next call searches again.
int SSCE_GetSid()
{
    if (spellSession())
        return 1;
    const QString aff = findFile(QStringLiteral("en_US.aff"));
    const QString dic = findFile(QStringLiteral("en_US.dic"));
    if (aff.isEmpty() || dic.isEmpty())
        return SSCE_ERROR;
    auto session = std::make_unique<SpellSession>();
    session->hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // The codec follows the set the .aff file declares and must exist before any word is checked.
    session->codec = dictionaryCodec(session->hunspell->get_dic_encoding(), aff);
    spellSession() = std::move(session);
    return 1;
}

int SSCE_CheckWord(int sid, const QString &word, QString *replacement)
{
    SpellSession *s = sessionFor(sid);
    if (!s)
        return SSCE_ERROR;
    if (replacement)
        replacement->clear();
    // Surrounding whitespace is dropped and a blank word counts as correct; replacement is only
    // cleared, never filled.
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || s->known(trimmed))
        return 0;
    return SSCE_MISSPELLED_WORD;
}

int SSCE_OpenBlock(int sid, const QString &text)
{
    SpellSession *s = sessionFor(sid);
    if (!s)
        return SSCE_ERROR;
    const int id = s->nextId++;
    s->blocks[id].text = text;
    return id;
}

int SSCE_CheckBlock(int sid, int blockId, QString *word, QString *replacement)
{
    SpellSession *s = sessionFor(sid);
    if (!s || !s->blocks.count(blockId))
        return SSCE_ERROR;
    Block &b = s->blocks[blockId];
    if (replacement)
        replacement->clear();
    // Known words are counted and stepped over; the first unknown word is counted and left
    // current. Example: "teh cat" reports "teh" with cursor 0, wordLength 3, wordCount 1. A second
    // call without stepping checks the same word again, so a replaced word is rechecked.
    while (findWord(b)) {
        const QString current = b.text.mid(b.cursor, b.wordLength);
        if (!s->known(current)) {
            ++b.wordCount;
            if (word)
                *word = current;
            return SSCE_MISSPELLED_WORD;
        }
        ++b.wordCount;
        b.cursor += b.wordLength;
        b.wordLength = 0;
    }
    // At the end wordLength stays 0 and the cursor sits at or near the text's end.
    if (word)
        word->clear();
    return SSCE_END_OF_BLOCK;
}

int SSCE_GetBlockInfo(int sid, int blockId, int *blockLength, int *cursor, int *wordLength, int *wordCount)
{
    SpellSession *s = sessionFor(sid);
    if (!s || !s->blocks.count(blockId))
        return SSCE_ERROR;
    const Block &b = s->blocks[blockId];
    if (blockLength)
        *blockLength = int(b.text.size());
    if (cursor)
        *cursor = b.cursor;
    if (wordLength)
        *wordLength = b.wordLength;
    if (wordCount)
        *wordCount = b.wordCount;
    return 0;
}

int SSCE_NextBlockWord(int sid, int blockId)
{
    SpellSession *s = sessionFor(sid);
    if (!s || !s->blocks.count(blockId))
        return SSCE_ERROR;
    Block &b = s->blocks[blockId];
    // With no current word, the next word is found first so that it is the one skipped; at the end
    // of the text nothing moves.
    if (b.wordLength == 0)
        findWord(b);
    b.cursor += b.wordLength;
    b.wordLength = 0;
    return 0;
}

int SSCE_ReplaceBlockWord(int sid, int blockId, const QString &word)
{
    SpellSession *s = sessionFor(sid);
    if (!s || !s->blocks.count(blockId))
        return SSCE_ERROR;
    Block &b = s->blocks[blockId];
    // Targets the current word, or the next one when none is current; fails when no word is left.
    if (b.wordLength == 0 && !findWord(b))
        return SSCE_ERROR;
    // Example: "teh cat" with cursor 0 and length 3, replaced by "the", becomes "the cat" with
    // wordLength 3, so NextBlockWord then moves the cursor to 3.
    b.text.replace(b.cursor, b.wordLength, word);
    b.wordLength = int(word.size());
    return 0;
}

int SSCE_CloseBlock(int sid, int blockId)
{
    SpellSession *s = sessionFor(sid);
    // erase returns how many entries it removed, so an unknown id fails.
    if (!s || !s->blocks.erase(blockId))
        return SSCE_ERROR;
    return 0;
}

QString SSCE_BlockText(int sid, int blockId)
{
    SpellSession *s = sessionFor(sid);
    if (!s || !s->blocks.count(blockId))
        return {};
    return s->blocks[blockId].text;
}

int SSCE_Suggest(int sid, const QString &word, int depth, QStringList *suggestions)
{
    // depth has no effect on the result.
    Q_UNUSED(depth);
    SpellSession *s = sessionFor(sid);
    if (!s || !suggestions)
        return SSCE_ERROR;
    suggestions->clear();
    std::string bytes;
    // A word the dictionary's character set cannot hold yields 0 suggestions rather than an error.
    if (!s->toDictionary(word.trimmed(), &bytes))
        return 0;
    // At most 16 suggestions are kept, decoded from the dictionary's character set, and their
    // count is returned.
    for (const std::string &candidate : s->hunspell->suggest(bytes)) {
        if (suggestions->size() >= 16)
            break;
        suggestions->append(s->fromDictionary(candidate));
    }
    return int(suggestions->size());
}

int SSCE_CreateLex(int sid, const QString &fileName, int type, int language)
{
    Q_UNUSED(type);
    Q_UNUSED(language);
    if (!sessionFor(sid))
        return SSCE_ERROR;
    // The folder is created first so that the empty file can be written.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return writeWords(fileName, {}) ? 0 : SSCE_FILE_OPEN_ERROR;
}

int SSCE_OpenLex(int sid, const QString &fileName, int memBudget)
{
    Q_UNUSED(memBudget);
    SpellSession *s = sessionFor(sid);
    if (!s)
        return SSCE_ERROR;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return SSCE_FILE_OPEN_ERROR;
    Lexicon lex;
    lex.fileName = fileName;
    // Read as UTF-8, one word per line; blank lines are skipped and duplicates are kept in words.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString w = QString::fromUtf8(line).trimmed();
        if (w.isEmpty())
            continue;
        lex.words << w;
        s->userWords.insert(w);
    }
    const int id = s->nextId++;
    s->lexicons[id] = lex;
    return id;
}

int SSCE_AddToLex(int sid, int lexId, const QString &word, const QString &otherWord)
{
    Q_UNUSED(otherWord);
    SpellSession *s = sessionFor(sid);
    if (!s || !s->lexicons.count(lexId))
        return SSCE_ERROR;
    Lexicon &lex = s->lexicons[lexId];
    const QString w = word.trimmed();
    if (w.isEmpty())
        return SSCE_ERROR;
    // The whole file is rewritten only when the word is new to this lexicon. On a failed write the
    // word stays in lex.words but is not added to userWords.
    if (!lex.words.contains(w)) {
        lex.words << w;
        if (!writeWords(lex.fileName, lex.words))
            return SSCE_FILE_OPEN_ERROR;
    }
    s->userWords.insert(w);
    return 0;
}

int SSCE_CloseLex(int sid, int lexId)
{
    SpellSession *s = sessionFor(sid);
    // Words this lexicon added stay in userWords.
    if (!s || !s->lexicons.erase(lexId))
        return SSCE_ERROR;
    return 0;
}

namespace {

struct Meaning {
    QString category;
    QStringList synonyms;
};

// Results of the last category lookup, suggestion search and synonym choice, each with its own
// cursor for the GetNext calls.
struct ThesSession {
    std::unique_ptr<MyThes> thesaurus;
    std::unique_ptr<vantor::TextCodec> codec;
    QList<Meaning> meanings;
    int nextCategory = 0;
    QStringList suggestions;
    int nextSuggestion = 0;
    QStringList synonyms;
    int nextSynonym = 0;
};

std::map<int, ThesSession> &thesSessions()
{
    // std::map keeps each session's address stable while others are added or erased, so a pointer
    // from thesFor stays valid until its own session is closed.
    static std::map<int, ThesSession> sessions;
    return sessions;
}

ThesSession *thesFor(int session)
{
    auto it = thesSessions().find(session);
    return it == thesSessions().end() ? nullptr : &it->second;
}

QList<Meaning> lookUp(ThesSession &session, const QString &word)
{
    QList<Meaning> result;
    MyThes &thes = *session.thesaurus;
    vantor::TextCodec &codec = *session.codec;
    bool fits = false;
    // Lookups use the lower-cased word in the thesaurus's character set; a word that does not fit
    // gives no meanings.
    const QByteArray key = codec.encode(word.trimmed().toLower(), &fits);
    if (!fits)
        return result;
    mentry *entries = nullptr;
    const int count = thes.Lookup(key.constData(), int(key.size()), &entries);
    for (int i = 0; i < count; ++i) {
        Meaning m;
        m.category = codec.decode(entries[i].defn);
        for (int k = 0; k < entries[i].count; ++k) {
            const QString synonym = codec.decode(entries[i].psyns[k]);
            // The first item repeats the meaning's own word with its part of speech.
            if (synonym != m.category)
                m.synonyms << synonym;
        }
        result << m;
    }
    // MyThes allocates the entries and they are released here after decoding, only when the lookup
    // returned some.
    if (count > 0)
        thes.CleanUpAfterLookup(&entries, count);
    return result;
}

QString next(const QStringList &list, int &cursor)
{
    // Returns the item at the cursor and advances it; past the end it returns an empty string,
    // which callers take as the end of the list.
    return cursor < list.size() ? list.at(cursor++) : QString();
}

} // namespace

int ThesDB_OpenSession()
{
    // Ids start at 1 and are never reused; operator[] creates an empty session that has no
    // thesaurus yet.
    static int nextSession = 1;
    const int id = nextSession++;
    thesSessions()[id];
    return id;
}

int ThesDB_OpenThesaurus(int session, const QString &path)
{
    ThesSession *s = thesFor(session);
    if (!s)
        return -1;
    QString idx, dat;
    // An existing .idx path is paired with the .dat of the same base name, e.g. "/x/th.idx" with
    // "/x/th.dat"; any other path falls back to the English files that findFile locates.
    if (path.endsWith(QLatin1String(".idx")) && QFileInfo::exists(path)) {
        idx = path;
        dat = path.left(path.size() - 4) + QStringLiteral(".dat");
    } else {
        idx = findFile(QStringLiteral("th_en_US_v2.idx"));
        dat = findFile(QStringLiteral("th_en_US_v2.dat"));
    }
    // Returns 1 for every session; ThesDB_CloseThesaurus ignores the handle.
    if (idx.isEmpty() || !QFileInfo::exists(dat))
        return -1;
    s->thesaurus = std::make_unique<MyThes>(QFile::encodeName(idx).constData(), QFile::encodeName(dat).constData());
    s->codec = dictionaryCodec(s->thesaurus->get_th_encoding(), dat);
    return 1;
}

QString ThesDB_GetFirstCategory(int session, const QString &word)
{
    ThesSession *s = thesFor(session);
    if (!s || !s->thesaurus)
        return {};
    // Replaces the stored meanings, which GetFirstSynonym later searches by category.
    s->meanings = lookUp(*s, word);
    s->nextCategory = 0;
    return ThesDB_GetNextCategory(session);
}

QString ThesDB_GetNextCategory(int session)
{
    ThesSession *s = thesFor(session);
    if (!s || s->nextCategory >= s->meanings.size())
        return {};
    return s->meanings.at(s->nextCategory++).category;
}

QString ThesDB_GetFirstSuggestion(int session, const QString &word)
{
    ThesSession *s = thesFor(session);
    if (!s || !s->thesaurus)
        return {};
    s->suggestions.clear();
    s->nextSuggestion = 0;
    // Spelling suggestions that the thesaurus knows.
    QStringList candidates;
    // Builds the spelling session if needed. Candidates with no thesaurus entries are dropped, so
    // every kept suggestion has meanings.
    const int sid = SSCE_GetSid();
    if (sid >= 0)
        SSCE_Suggest(sid, word, 3, &candidates);
    for (const QString &c : candidates) {
        if (!lookUp(*s, c).isEmpty())
            s->suggestions << c;
    }
    return next(s->suggestions, s->nextSuggestion);
}

QString ThesDB_GetNextSuggestion(int session)
{
    ThesSession *s = thesFor(session);
    return s ? next(s->suggestions, s->nextSuggestion) : QString();
}

QString ThesDB_GetFirstSynonym(int session, const QString &category)
{
    ThesSession *s = thesFor(session);
    if (!s)
        return {};
    s->synonyms.clear();
    s->nextSynonym = 0;
    // Only meanings from the last GetFirstCategory are searched, by exact category text; an
    // unmatched category gives an empty list.
    for (const Meaning &m : s->meanings) {
        if (m.category == category) {
            s->synonyms = m.synonyms;
            break;
        }
    }
    return next(s->synonyms, s->nextSynonym);
}

QString ThesDB_GetNextSynonym(int session)
{
    ThesSession *s = thesFor(session);
    return s ? next(s->synonyms, s->nextSynonym) : QString();
}

void ThesDB_CloseThesaurus(int session, int thesaurus)
{
    Q_UNUSED(thesaurus);
    // The session and its stored lists remain; GetFirstCategory and GetFirstSuggestion return
    // empty until a thesaurus is opened again.
    if (ThesSession *s = thesFor(session))
        s->thesaurus.reset();
}

void ThesDB_CloseSession(int session)
{
    // Erasing an unknown id does nothing.
    thesSessions().erase(session);
}
