#pragma once
// The HTML reader and tokeniser: bytes of a document into characters, then
// into tags with their attributes, text runs and character references.
#include "RenderCanvas.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

// What a body parse found besides the document: the page's title and its
// BASE address and target. Each parse returns its own, so views that parse
// at the same time keep theirs apart.
struct TParseResult
{
    QString Title;
    QString Base;
    QString BaseTarget;
};

// An input that ends inside a "<!" comment. Raised by a body parse, it
// carries what that parse had found up to there.
class EParseError : public std::runtime_error
{
public:
    explicit EParseError(const QString &message, TParseResult parsed = {})
        : std::runtime_error(message.toStdString()), Parsed(std::move(parsed)), m_message(message) {}
    QString Message() const { return m_message; }

    TParseResult Parsed;

private:
    QString m_message;
};

// Tag names: the start kind of each, and the end kind of those whose end
// tag is recognised (end = 1). keeps = 1 when the tag refills the shared
// attribute list.
#define VANTOR_HTML_TAGS(X) \
    X(HTML, 1, 0) X(TITLE, 1, 0) X(BODY, 1, 1) X(HEAD, 1, 0) X(B, 1, 0) X(I, 1, 0) X(H, 1, 1) \
    X(EM, 1, 0) X(STRONG, 1, 0) X(U, 1, 0) X(CITE, 1, 0) X(VAR, 1, 0) X(TT, 1, 0) X(CODE, 1, 0) \
    X(KBD, 1, 0) X(SAMP, 1, 0) X(OL, 1, 1) X(UL, 1, 1) X(DIR, 1, 0) X(MENU, 1, 0) X(DL, 1, 0) \
    X(A, 1, 1) X(ADDRESS, 1, 0) X(BLOCKQUOTE, 1, 0) X(PRE, 1, 0) X(CENTER, 1, 0) X(TABLE, 1, 1) \
    X(TD, 1, 1) X(TH, 1, 1) X(CAPTION, 1, 1) X(FORM, 1, 1) X(TEXTAREA, 1, 1) X(SELECT, 1, 1) \
    X(OPTION, 1, 1) X(FONT, 1, 1) X(SUB, 1, 0) X(SUP, 1, 0) X(BIG, 1, 0) X(SMALL, 1, 0) X(P, 1, 1) \
    X(MAP, 1, 1) X(FRAMESET, 1, 1) X(NOFRAMES, 1, 0) X(LI, 0, 0) X(BR, 0, 1) X(HR, 0, 1) X(DD, 0, 0) \
    X(DT, 0, 0) X(IMG, 0, 1) X(BASE, 0, 1) X(TR, 0, 1) X(BUTTON, 0, 0) X(INPUT, 0, 1) \
    X(SELECTED, 0, 0) X(BASEFONT, 0, 1) X(AREA, 0, 1) X(FRAME, 0, 1) X(PAGE, 0, 0)

enum TokenKind : unsigned char {
#define VANTOR_START_KIND(name, end, keeps) name##Sy,
    VANTOR_HTML_TAGS(VANTOR_START_KIND)
#undef VANTOR_START_KIND
#define VANTOR_END_KIND(name, end, keeps) name##EndSy,
    VANTOR_HTML_TAGS(VANTOR_END_KIND)
#undef VANTOR_END_KIND
    TextSy,
    OtherChar,
    UnknownTag,
    EndOfInput,
    LineEnd,
    TextAreaEnd,
};

// Attribute codes; VALUE has one code though the name table lists it twice.
enum TAttrCode : unsigned char {
    HrefSy, NameSy, SrcSy, AltSy, AlignSy, TextAttrSy, BGColorSy, LinkSy, BackgroundSy, ColSpanSy,
    RowSpanSy, BorderSy, CellPaddingSy, CellSpacingSy, VAlignSy, WidthSy, StartSy, ValueSy, TypeSy,
    CheckBoxSy, RadioSy, MethodSy, ActionSy, CheckedSy, SizeSy, MaxLengthSy, ColsSy, RowsSy,
    MultipleSy, SelectedSy, FaceSy, ColorSy, TranspSy, ClearSy, IsMapSy, BorderColorSy, UseMapSy,
    ShapeSy, CoordsSy, NoHrefSy, HeightSy, PlainSy, TargetSy, NoResizeSy, ScrollingSy, HSpaceSy,
    UnknownAttrSy,
};

struct TAttribute
{
    TAttrCode AttrCode = UnknownAttrSy;
    int NumValue = 0;
    QString StrValue;
};

class TAttributeList
{
public:
    void Clear() { m_items.clear(); }
    void Add(TAttribute a) { m_items.push_back(std::move(a)); }
    int Count() const { return int(m_items.size()); }
    const TAttribute &operator[](int i) const { return m_items[size_t(i)]; }
    // The first attribute with the code, or none.
    const TAttribute *FindAttribute(TAttrCode code) const;

private:
    std::vector<TAttribute> m_items;
};

bool IsStartKind(TokenKind k);
bool IsEndKind(TokenKind k);
TokenKind EndKindOf(TokenKind start);
QString TokenKindName(TokenKind k);

// Text of a document file or buffer: the encoding the document declares,
// else UTF-8 when valid, else Windows-1252; a byte-order mark is honoured.
QString DecodeHtmlBytes(const QByteArray &bytes);

bool ColorFromString(const QString &text, TColor &color);

// The tokeniser. One reader per parse; the builder drives it.
class THtmlReader
{
public:
    THtmlReader();

    // Sources. A file that cannot be opened raises EInOutError.
    void SetSourceFile(const QString &fileName);
    void SetSourceBuffer(const char *buffer, qsizetype length);
    void SetSourceStrings(const QStringList &lines);
    void SetSourceText(const QString &text);

    // Clears the pending character and reads the first character.
    void Start();

    QChar ReadRawChar();
    void NextChar();
    void SkipBlanks();
    void NextToken();
    void NextTextAreaToken();

    // Reads one character reference at "&" (the current character) and
    // returns its text.
    QString ReadEntity();

    TokenKind Token = EndOfInput;
    QString TokenText;
    int HeadingDigit = 0;
    bool Preformatted = false;
    TAttributeList Attributes;

    QChar Ch;      // current character
    QChar UpCh;    // its upper-case shadow

    static constexpr ushort EofChar = 26;

private:
    void BasicChar();
    void SkipComment();
    void ReadTag();
    bool ReadAttribute(TAttribute &attr);
    void ReadTextRun();
    QChar CommentChar();

    QString m_text;
    qsizetype m_pos = 0;
    bool m_hasPending = false;
    QChar m_pending;
    bool m_inComment = false;
};

// ---- the document builder --------------------------------------------------

class TSectionList;
class TSectionBase;

// Upper-cased anchor names with the section that holds each.
using TNameList = QMap<QString, TSectionBase *>;

// Body parses; each returns what it found (TParseResult). The caller clears
// the list and names and sets the list's defaults first. An open comment at
// the end stops the file parses (the document built so far stays) and
// raises EParseError from the others; either way every element still open
// is closed into the page, so it holds all that was read and lays out.
TParseResult BuildFromFile(TSectionList &list, TNameList &names, const QString &fileName);
TParseResult BuildFromBuffer(TSectionList &list, TNameList &names, const char *buffer, qsizetype length);
TParseResult BuildFromStrings(TSectionList &list, TNameList &names, const QStringList &lines);
// Text that is already characters (no encoding to find); as BuildFromBuffer.
TParseResult BuildFromText(TSectionList &list, TNameList &names, const QString &text);
TParseResult BuildTextFromFile(TSectionList &list, TNameList &names, const QString &fileName);
TParseResult BuildTextFromStrings(TSectionList &list, TNameList &names, const QStringList &lines);

// Whether a document describes a frame set (its first structural tag is
// FRAMESET).
bool IsFrameFile(const QString &fileName);
bool IsFrameBuffer(const char *buffer, qsizetype length);
