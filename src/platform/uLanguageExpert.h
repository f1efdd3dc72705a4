#pragma once
// Language experts: one per language document. An expert colours the text
// of the views that show its buffer (a Scintilla lexer with colour classes
// that the user can change), tells the token at a position (HTML family),
// and offers code-completion candidates from the element catalogue and
// word lists.
#include "uElementCatalogue.h"
#include "uHtmlTokenizer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <map>
#include <memory>

// The Scintilla classes stay out of this header: the cores that use the
// experts see neither widgets nor QScintilla.
class QsciLexer;
class QsciScintilla;

namespace vantor {

class TextBuffer;
class UndoManager;

enum class Language { Html, Css, Asp, JavaScript, VbScript };

// A colour class's style record (24 bytes). Members in use are marked in
// mask: 1 the effects, 8 the colour. Colours are 0x00BBGGRR values. Effects:
// 1 bold, 2 italic, 4 underline, 8 curly underline. Classes 0 (valid) and 3
// (invalid) mark validity: their colour is the background of that markup;
// every other class's colour is the text colour.
struct SyntaxColorStyle
{
    quint32 mask = 0;
    quint32 reserved1 = 0;
    quint32 reserved2 = 0;
    quint32 color = 0;
    quint32 effects = 0;
    quint32 reserved3 = 0;
};
static_assert(sizeof(SyntaxColorStyle) == 24);

enum : quint32 {
    ColorMaskEffects = 1,
    ColorMaskColor = 8,
    EffectBold = 1,
    EffectItalic = 2,
    EffectUnderline = 4,
    EffectCurlyUnderline = 8,
};

struct SyntaxColorClass
{
    QString name;
    QVector<int> styles; // Scintilla styles of the lexer that the class colours
    SyntaxColorStyle style;
};

// The colour classes of one expert.
class SyntaxColorOptions : public QObject
{
    Q_OBJECT
public:
    int count() const { return int(m_classes.size()); }
    const SyntaxColorClass *colorClass(int index) const;
    bool getStyle(int index, SyntaxColorStyle &style) const;
    bool setStyle(int index, const SyntaxColorStyle &style);
    // Tells the views to take the changed styles.
    void apply() { emit applied(); }

    // Colour settings files: one line "index mask colour effects" per class.
    bool load(const QString &path, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;

    void setClasses(QVector<SyntaxColorClass> classes) { m_classes = std::move(classes); }

signals:
    void applied();

private:
    QVector<SyntaxColorClass> m_classes;
};

struct CompletionCandidate
{
    QString text;
    QString description;
};

// The code-completion pop-up's list, as the completion service fills it.
class CandidateList
{
public:
    virtual ~CandidateList() = default;
    virtual void setCandidates(const QVector<CompletionCandidate> &candidates) = 0;
    // The text typed so far, which the list matches against.
    virtual void setTypedText(const QString &text) = 0;
    // Characters that end completion when typed.
    virtual void setEndCharacters(const QString &characters) { Q_UNUSED(characters); }
};

// Receiver of the completion service's three notifications:
// 1 completion started, 2 candidates are ready to be shown, 3 stopped.
class CodeCompletionEvents
{
public:
    virtual ~CodeCompletionEvents() = default;
    virtual int completionEvent(int place) = 0;
};

class LanguageExpert;

class CodeCompletion
{
public:
    explicit CodeCompletion(LanguageExpert *expert) : m_expert(expert) {}

    quint32 advise(CodeCompletionEvents *sink);
    bool unadvise(quint32 cookie);

    // Starts completion for the caret at start (a selection of length
    // characters is replaced by a chosen candidate). Returns false when the
    // position offers nothing to complete.
    bool start(CandidateList *list, int start, int length, bool show);
    void stop();
    // Re-reads the typed text from the buffer and hands it to the list.
    void update();
    bool range(int *start, int *length) const;
    bool isActive() const { return m_active; }
    QVector<CompletionCandidate> candidates() const { return m_candidates; }

private:
    void fire(int place);

    LanguageExpert *m_expert;
    std::map<quint32, CodeCompletionEvents *> m_sinks;
    quint32 m_nextCookie = 1;
    CandidateList *m_list = nullptr;
    bool m_active = false;
    int m_start = 0;
    int m_length = 0;
    QVector<CompletionCandidate> m_candidates;
};

// The tag at a text range, as the property sheet shows it.
struct PropertyGroup
{
    QString element;
    int start = 0;
    int length = 0;
    QVector<QPair<QString, QString>> attributes;
};

class LanguageExpert : public QObject
{
    Q_OBJECT
public:
    explicit LanguageExpert(Language language, QObject *parent = nullptr);
    ~LanguageExpert() override;

    Language language() const { return m_language; }
    bool isHtmlFamily() const { return m_language == Language::Html || m_language == Language::Asp; }

    void setTextBuffer(TextBuffer *buffer);
    TextBuffer *textBuffer() const { return m_buffer; }
    void setUndoManager(UndoManager *undo) { m_undo = undo; }
    UndoManager *undoManager() const { return m_undo; }
    void setElementCatalogue(std::shared_ptr<ElementCatalogue> catalogue);
    std::shared_ptr<ElementCatalogue> elementCatalogue() const { return m_catalogue; }

    // Forgets what it derived from the text and the catalogue and colours
    // the views again.
    void refresh(bool full);

    // The token at position (HTML family): its kind, start and length; -1
    // when the position is at or past the end.
    int tokenAt(int position, int *start, int *length);

    SyntaxColorOptions &colorOptions() { return m_colors; }
    CodeCompletion &codeCompletion() { return m_completion; }

    // The colouring of one view: a lexer coloured from the colour classes;
    // it follows later changes of the classes.
    QsciLexer *createLexer(QObject *parent);
    void applyColors(QsciLexer *lexer) const;

    // Candidates for the text before position (used by the completion
    // service); start receives where the typed prefix begins.
    QVector<CompletionCandidate> completionCandidates(int position, int *start) const;

    // The start tag that holds the range's start (HTML family).
    bool propertyGroup(int start, int length, PropertyGroup &group);

signals:
    void coloringChanged();

private:
    void buildColorClasses();
    void ensureTokens();

    Language m_language;
    TextBuffer *m_buffer = nullptr;
    UndoManager *m_undo = nullptr;
    std::shared_ptr<ElementCatalogue> m_catalogue;
    SyntaxColorOptions m_colors;
    CodeCompletion m_completion{this};
    QVector<HtmlToken> m_tokens;
    quint64 m_tokensAt = ~quint64(0); // the buffer's change count the tokens belong to
};

// Keeps one view coloured by an expert: applies the colour classes to the
// view's lexer whenever they change, and lexes again on a refresh.
class SyntaxColorRequest : public QObject
{
    Q_OBJECT
public:
    SyntaxColorRequest(LanguageExpert *expert, QsciScintilla *view);
    void refresh();
    QsciScintilla *view() const;
    LanguageExpert *expert() const { return m_expert; }

private:
    QPointer<LanguageExpert> m_expert;
    QPointer<QsciScintilla> m_view;
};

} // namespace vantor
