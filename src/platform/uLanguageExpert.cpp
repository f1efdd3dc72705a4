/*
 * Provides editing support for HTML/ASP, CSS, JavaScript and VBScript: QScintilla lexers, named
 * colour classes that group lexer style numbers, and code-completion candidates. The constructor
 * builds the colour classes for its language, seeding colours from the defaults of a temporary
 * lexer. createLexer applies the classes to each new lexer, and SyntaxColorRequest applies them
 * again to a view whenever coloringChanged fires. HTML tokens are cached against the buffer's
 * change count and serve tokenAt and propertyGroup. CodeCompletion asks the expert for candidates,
 * remembers the range they replace, and tells its advised sinks about start, show and stop.
 */
#include "uLanguageExpert.h"

#include "uTextBuffer.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

namespace vantor {

namespace {

QColor fromColorRef(quint32 c)
{
    // The low byte is red, the next green, the third blue: 0x0080FF gives (255, 128, 0).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

quint32 toColorRef(const QColor &c)
{
    // The inverse of fromColorRef. Alpha is dropped and the top byte stays zero.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// HTML with embedded script and ASP; known elements and attributes are the
// catalogue's, everything else is coloured as invalid markup.
class HtmlLexer : public QsciLexerHTML
{
public:
    HtmlLexer(const QByteArray &keywords, QObject *parent) : QsciLexerHTML(parent), m_keywords(keywords) {}
    const char *keywords(int set) const override
    {
        // Keyword set 1 is replaced by the catalogue's names when there are any. Other sets, and
        // an empty name list, use the base lexer's words.
        if (set == 1 && !m_keywords.isEmpty())
            return m_keywords.constData();
        return QsciLexerHTML::keywords(set);
    }

private:
    QByteArray m_keywords;
};

// Scintilla's own VBScript lexer, which QScintilla offers no class for.
class VbScriptLexer : public QsciLexer
{
public:
    explicit VbScriptLexer(QObject *parent) : QsciLexer(parent) {}
    const char *language() const override { return "VBScript"; }
    // The name Scintilla uses to select its built-in lexer.
    const char *lexer() const override { return "vbscript"; }
    // Keywords match in any letter case.
    bool caseSensitive() const override { return false; }
    QString description(int style) const override
    {
        static const char *const names[] = {"Default", "Comment", "Number", "Keyword", "String",
                                            "Preprocessor", "Operator", "Identifier", "Date",
                                            "Unclosed string"};
        // A style outside the table has no description.
        if (style >= 0 && style < int(std::size(names)))
            return QString::fromLatin1(names[style]);
        return {};
    }
    QColor defaultColor(int style) const override
    {
        switch (style) {
        case 1: return QColor(0x00, 0x7f, 0x00);
        case 2: return QColor(0x00, 0x7f, 0x7f);
        case 3: return QColor(0x00, 0x00, 0x7f);
        case 4: return QColor(0x7f, 0x00, 0x7f);
        case 5: return QColor(0x7f, 0x7f, 0x00);
        case 8: return QColor(0x7f, 0x00, 0x00);
        case 9: return QColor(0x00, 0x00, 0x00);
        // Any other style keeps the base class's default colour.
        default: return QsciLexer::defaultColor(style);
        }
    }
    const char *keywords(int set) const override
    {
        // Only set 1 has words; every other set has none.
        if (set != 1)
            return nullptr;
        return "and as byref byval call case class const dim do each else elseif empty end eqv "
               "erase error exit explicit false for function get goto if imp in is let loop mod "
               "new next not nothing null on option or preserve private property public "
               "randomize redim rem resume select set step stop sub then to true until wend "
               "while with xor";
    }
};

const char *const kCssProperties[] = {
    "azimuth", "background", "background-attachment", "background-color", "background-image",
    "background-position", "background-repeat", "border", "border-bottom", "border-bottom-color",
    "border-bottom-style", "border-bottom-width", "border-collapse", "border-color", "border-left",
    "border-left-color", "border-left-style", "border-left-width", "border-right",
    "border-right-color", "border-right-style", "border-right-width", "border-spacing",
    "border-style", "border-top", "border-top-color", "border-top-style", "border-top-width",
    "border-width", "bottom", "caption-side", "clear", "clip", "color", "content",
    "counter-increment", "counter-reset", "cursor", "direction", "display", "empty-cells", "float",
    "font", "font-family", "font-size", "font-style", "font-variant", "font-weight", "height",
    "left", "letter-spacing", "line-height", "list-style", "list-style-image",
    "list-style-position", "list-style-type", "margin", "margin-bottom", "margin-left",
    "margin-right", "margin-top", "max-height", "max-width", "min-height", "min-width", "outline",
    "outline-color", "outline-style", "outline-width", "overflow", "padding", "padding-bottom",
    "padding-left", "padding-right", "padding-top", "page-break-after", "page-break-before",
    "page-break-inside", "position", "quotes", "right", "table-layout", "text-align",
    "text-decoration", "text-indent", "text-transform", "top", "unicode-bidi", "vertical-align",
    "visibility", "white-space", "width", "word-spacing", "z-index",
};

const char *const kJavaScriptWords[] = {
    "alert", "Array", "break", "case", "catch", "confirm", "continue", "Date", "default", "delete",
    "do", "document", "else", "false", "finally", "for", "function", "if", "in", "instanceof",
    "location", "Math", "navigator", "new", "null", "Number", "Object", "parseFloat", "parseInt",
    "prompt", "RegExp", "return", "String", "switch", "this", "throw", "true", "try", "typeof",
    "var", "void", "while", "window", "with",
};

// Pairs a class name with the lexer style numbers it colours. Its style is filled in later by
// buildColorClasses.
SyntaxColorClass colorClass(const char *name, std::initializer_list<int> styles)
{
    SyntaxColorClass c;
    c.name = QString::fromLatin1(name);
    c.styles = QVector<int>(styles);
    return c;
}

bool isValidityClass(int index)
{
    // Classes 0 and 3 set the background (paper) instead of the text colour, whatever the
    // language. For HTML these are Valid Markup and Invalid Markup; for CSS, the valid and invalid
    // properties.
    return index == 0 || index == 3;
}

QVector<CompletionCandidate> matching(const QStringList &words, const QString &prefix,
                                      const std::function<QString(const QString &)> &describe = {})
{
    QVector<CompletionCandidate> out;
    for (const QString &w : words) {
        // Case is ignored and the order of words is kept. An empty prefix matches every word.
        if (w.startsWith(prefix, Qt::CaseInsensitive))
            out.append({w, describe ? describe(w) : QString()});
    }
    return out;
}

// Letter case of candidates follows what the user typed.
QString caseLike(const QString &word, const QString &typed)
{
    // Typed "Di" gives "DIV". Typed "3" has no letter, so the word is lower-cased.
    for (QChar c : typed) {
        if (c.isLetter())
            return c.isUpper() ? word.toUpper() : word.toLower();
    }
    return word.toLower();
}

} // namespace

// ---- SyntaxColorOptions ----

const SyntaxColorClass *SyntaxColorOptions::colorClass(int index) const
{
    // Returns a pointer into m_classes, which lasts only until the classes are replaced.
    if (index < 0 || index >= m_classes.size())
        return nullptr;
    return &m_classes[index];
}

bool SyntaxColorOptions::getStyle(int index, SyntaxColorStyle &style) const
{
    if (index < 0 || index >= m_classes.size())
        return false;
    style = m_classes[index].style;
    return true;
}

bool SyntaxColorOptions::setStyle(int index, const SyntaxColorStyle &style)
{
    if (index < 0 || index >= m_classes.size())
        return false;
    m_classes[index].style = style;
    return true;
}

bool SyntaxColorOptions::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Parsing into a copy means a bad line leaves the current classes untouched.
    QVector<SyntaxColorClass> classes = m_classes;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Each line needs exactly four numbers separated by spaces: index, mask, colour and
        // effects.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok[4] = {false, false, false, false};
        const int index = f.value(0).toInt(&ok[0]);
        SyntaxColorStyle s;
        s.mask = f.value(1).toUInt(&ok[1]);
        s.color = f.value(2).toUInt(&ok[2]);
        s.effects = f.value(3).toUInt(&ok[3]);
        if (f.size() != 4 || !ok[0] || !ok[1] || !ok[2] || !ok[3]) {
            if (error)
                *error = QStringLiteral("Cannot read \"%1\"").arg(line);
            return false;
        }
        // An index outside the current classes is skipped without error.
        if (index >= 0 && index < classes.size())
            classes[index].style = s;
    }
    m_classes = std::move(classes);
    return true;
}

bool SyntaxColorOptions::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    // This header starts with "#", which load skips.
    out << "# index mask colour effects\n";
    for (int i = 0; i < m_classes.size(); ++i) {
        const SyntaxColorStyle &s = m_classes[i].style;
        out << i << ' ' << s.mask << ' ' << s.color << ' ' << s.effects << '\n';
    }
    out.flush();
    // The target file is replaced only when commit succeeds.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// ---- CodeCompletion ----

quint32 CodeCompletion::advise(CodeCompletionEvents *sink)
{
    if (!sink)
        return 0;
    // A null sink gets 0 and is not stored.
    const quint32 cookie = m_nextCookie++;
    m_sinks[cookie] = sink;
    return cookie;
}

bool CodeCompletion::unadvise(quint32 cookie)
{
    // True only when the cookie was registered.
    return m_sinks.erase(cookie) > 0;
}

void CodeCompletion::fire(int place)
{
    // Iterates over a copy so that a sink may unadvise during the callback. The count check skips
    // any sink removed by an earlier callback in the same pass.
    const auto sinks = m_sinks;
    for (const auto &entry : sinks) {
        if (m_sinks.count(entry.first))
            entry.second->completionEvent(place);
    }
}

bool CodeCompletion::start(CandidateList *list, int start, int length, bool show)
{
    Q_UNUSED(length);
    if (m_active)
        stop();
    int from = start;
    // start is the caret. The expert moves from back to where the word being completed begins.
    m_candidates = m_expert->completionCandidates(start, &from);
    if (m_candidates.isEmpty())
        return false;
    m_list = list;
    m_active = true;
    m_start = from;
    // With the caret at 10 and the word beginning at 7, m_start is 7 and m_length is 3; that range
    // is what a chosen candidate replaces.
    m_length = start - from;
    // Sinks get 1 once the state is set, 2 only when show is true, and 3 from stop.
    fire(1);
    if (m_list) {
        // Typing one of these characters ends the completion list.
        m_list->setEndCharacters(QStringLiteral(" >=\"'<;:{}()"));
        m_list->setCandidates(m_candidates);
        update();
    }
    if (show)
        fire(2);
    return true;
}

void CodeCompletion::stop()
{
    if (!m_active)
        return;
    m_active = false;
    // Clearing the list makes later update calls do nothing.
    m_list = nullptr;
    m_candidates.clear();
    fire(3);
}

void CodeCompletion::update()
{
    if (!m_active || !m_list || !m_expert->textBuffer())
        return;
    // The list sees what is now typed in the remembered range, so it can narrow its choice.
    m_list->setTypedText(m_expert->textBuffer()->textRange(m_start, m_length));
}

bool CodeCompletion::range(int *start, int *length) const
{
    if (!m_active)
        return false;
    if (start)
        *start = m_start;
    if (length)
        *length = m_length;
    return true;
}

// ---- LanguageExpert ----

LanguageExpert::LanguageExpert(Language language, QObject *parent)
    : QObject(parent), m_language(language)
{
    buildColorClasses();
    connect(&m_colors, &SyntaxColorOptions::applied, this, &LanguageExpert::coloringChanged);
}

LanguageExpert::~LanguageExpert()
{
    // Sinks get the stop event while the expert still exists.
    m_completion.stop();
}

void LanguageExpert::setTextBuffer(TextBuffer *buffer)
{
    m_buffer = buffer;
    // All ones makes ensureTokens's comparison fail, so the tokens are rebuilt for the new buffer.
    m_tokensAt = ~quint64(0);
    m_tokens.clear();
}

void LanguageExpert::setElementCatalogue(std::shared_ptr<ElementCatalogue> catalogue)
{
    m_catalogue = std::move(catalogue);
}

void LanguageExpert::refresh(bool full)
{
    Q_UNUSED(full);
    // full is ignored. Every refresh invalidates the tokens and makes views recolour.
    m_tokensAt = ~quint64(0);
    emit coloringChanged();
}

void LanguageExpert::ensureTokens()
{
    if (!m_buffer) {
        m_tokens.clear();
        return;
    }
    // The tokens are rebuilt only when the buffer has changed since the last run.
    if (m_tokensAt == m_buffer->changeCount())
        return;
    m_tokens = tokenizeHtml(m_buffer->text());
    m_tokensAt = m_buffer->changeCount();
}

int LanguageExpert::tokenAt(int position, int *start, int *length)
{
    // A position at or past the end has no token.
    if (!m_buffer || position < 0 || position >= m_buffer->length())
        return -1;
    ensureTokens();
    const int i = tokenIndexAt(m_tokens, position);
    if (i < 0)
        return -1;
    if (start)
        *start = m_tokens[i].start;
    if (length)
        *length = m_tokens[i].length;
    return m_tokens[i].kind;
}

void LanguageExpert::buildColorClasses()
{
    QVector<SyntaxColorClass> classes;
    switch (m_language) {
    case Language::Html:
    case Language::Asp:
        classes = {
            colorClass("Valid Markup", {1, 3, 11}),
            colorClass("Text", {0}),
            colorClass("Attribute Value", {5, 6, 7, 19}),
            colorClass("Invalid Markup", {2, 4}),
            colorClass("Comment", {9, 20}),
            colorClass("Entity", {10}),
            colorClass("Script", {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 70, 71, 72, 73, 74, 75, 76, 77}),
            colorClass("Server Script", {15, 16, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 80, 81, 82, 83, 84, 85, 86, 87}),
            colorClass("Declaration", {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}),
        };
        break;
    case Language::Css:
        classes = {
            colorClass("Valid Property", {6, 15, 17}),
            colorClass("Selector", {1, 2, 3, 10, 16, 18}),
            colorClass("Value", {8, 13, 14}),
            colorClass("Invalid Property", {4, 7}),
            colorClass("Comment", {9}),
            colorClass("Operator", {5, 11, 12, 22}),
            colorClass("Default", {0}),
        };
        break;
    case Language::JavaScript:
        classes = {
            colorClass("Keyword", {5, 16}),
            colorClass("Identifier", {11}),
            colorClass("String", {6, 7, 14}),
            colorClass("Unclosed String", {12}),
            colorClass("Comment", {1, 2, 3, 15}),
            colorClass("Number", {4}),
            colorClass("Operator", {10}),
            colorClass("Default", {0}),
        };
        break;
    case Language::VbScript:
        classes = {
            colorClass("Keyword", {3, 10, 11, 12}),
            colorClass("Identifier", {7}),
            colorClass("String", {4, 8}),
            colorClass("Unclosed String", {9}),
            colorClass("Comment", {1}),
            colorClass("Number", {2}),
            colorClass("Operator", {5, 6}),
            colorClass("Default", {0}),
        };
        break;
    }
    // A lexer with no parent, deleted when this function returns, supplies the default colours.
    // m_colors is still empty when the constructor calls this, so createLexer applies nothing to
    // it.
    std::unique_ptr<QsciLexer> probe(createLexer(nullptr));
    for (int i = 0; i < classes.size(); ++i) {
        SyntaxColorStyle &s = classes[i].style;
        s.mask = ColorMaskColor | ColorMaskEffects;
        // Validity classes start as paper colour 0xFFFFFF, and class 3 is also underlined.
        if (isValidityClass(i)) {
            s.color = 0xFFFFFF;
            s.effects = i == 3 ? quint32(EffectUnderline) : 0u;
        } else {
            // Uses the colour of the class's first style; value(0) yields style 0 for an empty
            // list.
            s.color = toColorRef(probe->defaultColor(classes[i].styles.value(0)));
            s.effects = 0;
        }
    }
    m_colors.setClasses(std::move(classes));
}

QsciLexer *LanguageExpert::createLexer(QObject *parent)
{
    QsciLexer *lexer = nullptr;
    switch (m_language) {
    case Language::Html:
    case Language::Asp: {
        QByteArray words;
        if (m_catalogue) {
            QStringList names;
            // Element names are lower-cased and attribute names kept as they are. Both go into one
            // space-separated, de-duplicated list.
            for (int i = 0; i < m_catalogue->elementCount(); ++i) {
                const CatalogueElement &e = m_catalogue->element(i);
                names.append(e.name.toLower());
                for (const CatalogueAttribute &a : e.attributes)
                    names.append(a.name);
            }
            names.removeDuplicates();
            words = names.join(QLatin1Char(' ')).toLatin1();
        }
        lexer = new HtmlLexer(words, parent);
        break;
    }
    case Language::Css: lexer = new QsciLexerCSS(parent); break;
    case Language::JavaScript: lexer = new QsciLexerJavaScript(parent); break;
    case Language::VbScript: lexer = new VbScriptLexer(parent); break;
    }
    // Colours are applied only once the classes exist.
    if (m_colors.count() > 0)
        applyColors(lexer);
    return lexer;
}

void LanguageExpert::applyColors(QsciLexer *lexer) const
{
    if (!lexer)
        return;
    for (int i = 0; i < m_colors.count(); ++i) {
        const SyntaxColorClass *c = m_colors.colorClass(i);
        for (int style : c->styles) {
            // The mask decides whether colour, effects or both are applied. Each class sets every
            // style it lists.
            if (c->style.mask & ColorMaskColor) {
                if (isValidityClass(i))
                    lexer->setPaper(fromColorRef(c->style.color), style);
                else
                    lexer->setColor(fromColorRef(c->style.color), style);
            }
            if (c->style.mask & ColorMaskEffects) {
                QFont f = lexer->defaultFont(style);
                // Either underline effect gives a plain underline. Bold and italic are only ever
                // switched on, never off.
                f.setUnderline(c->style.effects & (EffectUnderline | EffectCurlyUnderline));
                if (c->style.effects & EffectBold)
                    f.setBold(true);
                if (c->style.effects & EffectItalic)
                    f.setItalic(true);
                lexer->setFont(f, style);
            }
        }
    }
}

QVector<CompletionCandidate> LanguageExpert::completionCandidates(int position, int *start) const
{
    // The caller gets the position itself when there is nothing to complete.
    if (start)
        *start = position;
    if (!m_buffer || position < 0 || position > m_buffer->length())
        return {};
    // Looks back at most 2048 characters. Offsets within before are relative to from, which is
    // added back when setting start.
    const int from = qMax(0, position - 2048);
    const QString before = m_buffer->textRange(from, position - from);

    // Returns where the trailing run of word characters begins, or s.size() when the text ends in
    // a non-word character.
    auto wordStartIn = [&](const QString &s, auto isWordChar) {
        int k = int(s.size());
        while (k > 0 && isWordChar(s[k - 1]))
            --k;
        return k;
    };

    if (m_language == Language::Css) {
        // For "p { col", k points at "c" and p stops just after "{", so properties starting with
        // "col" are offered.
        const int k = wordStartIn(before, [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-'); });
        // Property names only where a declaration starts.
        int p = k;
        while (p > 0 && before[p - 1].isSpace())
            --p;
        // p at 0, the start of the window, is also accepted as the start of a declaration.
        if (p > 0 && before[p - 1] != QLatin1Char('{') && before[p - 1] != QLatin1Char(';'))
            return {};
        QStringList words;
        for (const char *w : kCssProperties)
            words.append(QString::fromLatin1(w));
        if (start)
            *start = from + k;
        return matching(words, before.mid(k));
    }
    if (m_language == Language::JavaScript) {
        const int k = wordStartIn(before, [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
        // At least one character must be typed before JavaScript words are offered.
        if (k == before.size())
            return {};
        QStringList words;
        for (const char *w : kJavaScriptWords)
            words.append(QString::fromLatin1(w));
        if (start)
            *start = from + k;
        return matching(words, before.mid(k));
    }
    if (!isHtmlFamily() || !m_catalogue)
        return {};

    // Completes only inside an unclosed tag: the last "<" must have no ">" after it.
    const int lt = int(before.lastIndexOf(QLatin1Char('<')));
    if (lt < 0 || before.indexOf(QLatin1Char('>'), lt) >= 0)
        return {};
    const QString inTag = before.mid(lt + 1);
    // "<%" and "<!" do not start an element, so no names are offered there.
    if (inTag.startsWith(QLatin1Char('%')) || inTag.startsWith(QLatin1Char('!')))
        return {};
    const bool endTag = inTag.startsWith(QLatin1Char('/'));
    const QString body = endTag ? inTag.mid(1) : inTag;
    const int space = int(body.indexOf(QRegularExpression(QStringLiteral("\\s"))));
    // For "<d", body is "d" and element names starting with d are offered. For "</d", elements
    // whose closing tag is forbidden are left out.
    if (space < 0) {
        // Typing the element name.
        QStringList names;
        for (int i = 0; i < m_catalogue->elementCount(); ++i) {
            const CatalogueElement &e = m_catalogue->element(i);
            if (!m_catalogue->isExcluded(e.flags) && (!endTag || e.closingKind != ClosingForbidden))
                names.append(caseLike(e.name, body));
        }
        // The replaced word starts after "<", or after "</".
        if (start)
            *start = from + lt + 1 + (endTag ? 1 : 0);
        return matching(names, body, [this](const QString &n) {
            const CatalogueElement *e = m_catalogue->findElement(n);
            return e ? e->description : QString();
        });
    }
    if (endTag)
        return {};
    const CatalogueElement *element = m_catalogue->findElement(body.left(space));
    if (!element)
        return {};
    const QString attrs = body.mid(space);
    // Inside a quoted value when an odd number of quotes follows the last "=".
    const int eq = int(attrs.lastIndexOf(QLatin1Char('=')));
    if (eq >= 0) {
        const QString afterEq = attrs.mid(eq + 1);
        const QString trimmed = afterEq.trimmed();
        // In attrs ' align="le', trimmed starts with one quote, so open is true; after '
        // align="left"' the count is 2. In 'align=le', the value is bare; in 'align=left ', the
        // space ends it and attribute names are offered instead.
        const bool open = trimmed.isEmpty() || ((trimmed.startsWith(QLatin1Char('"')) || trimmed.startsWith(QLatin1Char('\'')))
                                                && trimmed.count(trimmed[0]) == 1);
        const bool bare = !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('"'))
            && !trimmed.startsWith(QLatin1Char('\'')) && !afterEq.contains(QLatin1Char(' '));
        if (open || bare) {
            // n and m bracket the attribute name just before the "=", skipping spaces on either
            // side of it.
            int n = eq;
            while (n > 0 && attrs[n - 1].isSpace())
                --n;
            int m = n;
            while (m > 0 && !attrs[m - 1].isSpace())
                --m;
            const CatalogueAttribute *attribute = element->findAttribute(QStringView(attrs).mid(m, n - m));
            // An attribute the element does not have gets no value list.
            if (!attribute)
                return {};
            QStringList values;
            for (const CatalogueValue &v : attribute->values) {
                if (!m_catalogue->isExcluded(v.flags))
                    values.append(v.name);
            }
            // The value being typed starts after the last space, quote or "=".
            const int k = wordStartIn(before, [](QChar c) {
                return !c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('\'') && c != QLatin1Char('=');
            });
            if (start)
                *start = from + k;
            return matching(values, before.mid(k));
        }
    }
    const int k = wordStartIn(before, [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-'); });
    // An attribute name must follow whitespace. Text right after a closing quote gets nothing.
    if (k > 0 && !before[k - 1].isSpace())
        return {};
    QStringList names;
    for (const CatalogueAttribute &a : element->attributes) {
        if (!m_catalogue->isExcluded(a.flags))
            names.append(caseLike(a.name, before.mid(k)));
    }
    if (start)
        *start = from + k;
    return matching(names, before.mid(k), [element](const QString &n) {
        const CatalogueAttribute *a = element->findAttribute(n);
        return a ? a->description : QString();
    });
}

bool LanguageExpert::propertyGroup(int start, int length, PropertyGroup &group)
{
    Q_UNUSED(length);
    if (!isHtmlFamily() || !m_buffer || start < 0 || start >= m_buffer->length())
        return false;
    ensureTokens();
    int i = tokenIndexAt(m_tokens, start);
    // Back to the tag opening when the position lies inside a tag.
    while (i >= 0) {
        const int kind = m_tokens[i].kind;
        if (kind == TokenStartTagOpen || kind == TokenScriptTagOpen)
            break;
        // Walks back over tokens inside a tag. A closing token counts only when it starts at or
        // before start.
        if (kind == TokenAttributeName || kind == TokenTagSeparator || kind == TokenAttributeValue
            || kind == TokenTagJunk || ((kind == TokenTagClose || kind == TokenEmptyTagClose)
                                        && m_tokens[i].start <= start)) {
            if (kind == TokenTagClose || kind == TokenEmptyTagClose) {
                if (i > 0 && m_tokens[i].start == start) {
                    --i;
                    continue;
                }
            }
            --i;
            continue;
        }
        // Any other token means the position lies outside a tag.
        return false;
    }
    if (i < 0)
        return false;
    const HtmlToken &open = m_tokens[i];
    group = PropertyGroup();
    // An opening token "<div" gives element "DIV": the text after "<", upper-cased.
    group.element = m_buffer->textRange(open.start + 1, open.length - 1).toUpper();
    group.start = open.start;
    QString pending;
    int end = open.start + open.length;
    for (int k = i + 1; k < m_tokens.size(); ++k) {
        const HtmlToken &t = m_tokens[k];
        end = t.start + t.length;
        if (t.kind == TokenAttributeName) {
            // A name followed by another name, with no value between them, is stored with an empty
            // value.
            if (!pending.isEmpty())
                group.attributes.append({pending, QString()});
            pending = m_buffer->textRange(t.start, t.length);
        } else if (t.kind == TokenAttributeValue) {
            QString v = m_buffer->textRange(t.start, t.length);
            // Matching quotes around a value are removed, as in splitEntry's rule for INI values.
            if (v.size() >= 2 && (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\'')))
                && v.endsWith(v[0]))
                v = v.mid(1, v.size() - 2);
            group.attributes.append({pending, v});
            pending.clear();
        } else if (t.kind == TokenTagClose || t.kind == TokenEmptyTagClose) {
            break;
        } else if (t.kind != TokenTagSeparator && t.kind != TokenTagJunk) {
            // An unexpected token ends the group before it.
            end = t.start;
            break;
        }
    }
    if (!pending.isEmpty())
        group.attributes.append({pending, QString()});
    // The length runs through the closing ">" token when one is found.
    group.length = end - group.start;
    return true;
}

// ---- SyntaxColorRequest ----

SyntaxColorRequest::SyntaxColorRequest(LanguageExpert *expert, QsciScintilla *view)
    : m_expert(expert), m_view(view)
{
    // Every colour change from the expert is applied to this view.
    if (m_expert)
        connect(m_expert, &LanguageExpert::coloringChanged, this, &SyntaxColorRequest::refresh);
}

QsciScintilla *SyntaxColorRequest::view() const
{
    return m_view;
}

void SyntaxColorRequest::refresh()
{
    // A view without a lexer has nothing to recolour.
    if (!m_expert || !m_view || !m_view->lexer())
        return;
    m_expert->applyColors(m_view->lexer());
    // Applying colours changes only the lexer's styles; recolor makes the view restyle its text
    // with them.
    m_view->recolor();
}

} // namespace vantor
