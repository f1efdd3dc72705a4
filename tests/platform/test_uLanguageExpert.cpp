/*
 * Checks the per-language expert: completion candidates at a caret, tokens that follow buffer
 * edits, saving and loading colour settings, and a lexer for every language. Completion reads text
 * from a TextBuffer attached to the expert and element data from the shipped catalogue. That
 * catalogue is loaded once and shared by every case.
 */
#include "uLanguageExpert.h"

#include "TestSupport.h"
#include "uTextBuffer.h"

#include <QColor>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

using namespace vantor;

namespace {

std::shared_ptr<ElementCatalogue> shippedCatalogue()
{
    // Built on the first call only. The load result is not checked, so a failed load would show up
    // only as missing candidates.
    static std::shared_ptr<ElementCatalogue> catalogue = [] {
        auto c = std::make_shared<ElementCatalogue>();
        loadElementCatalogue(*c, testsupport::sourceDir() + QStringLiteral("/data"));
        return c;
    }();
    return catalogue;
}

struct CompletionCase
{
    const char *name;
    Language language;
    const char *text; // "|" marks the caret
    const char *prefix; // the text a candidate replaces
    std::vector<const char *> expected; // all in the list
    std::vector<const char *> absent;
};

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, CandidatesFollowTheContext)
{
    const CompletionCase &c = GetParam();
    TextBuffer buffer;
    QString text = QString::fromUtf8(c.text);
    // The caret is the index of "|", which is removed before the text goes into the buffer; in
    // "<TA|" the caret is 3.
    const int caret = int(text.indexOf(QLatin1Char('|')));
    text.remove(caret, 1);
    buffer.resetText(text);
    LanguageExpert expert(c.language);
    expert.setElementCatalogue(shippedCatalogue());
    expert.setTextBuffer(&buffer);
    int start = -1;
    // start receives where the replaced text begins, so text.mid(start, caret - start) is the
    // prefix compared below.
    const QVector<CompletionCandidate> candidates = expert.completionCandidates(caret, &start);
    QStringList names;
    for (const CompletionCandidate &k : candidates)
        names.append(k.text);
    for (const char *e : c.expected)
        EXPECT_TRUE(names.contains(QString::fromUtf8(e))) << e << " in " << names.join(',').toStdString();
    for (const char *a : c.absent)
        EXPECT_FALSE(names.contains(QString::fromUtf8(a))) << a;
    // Cases that expect no candidates are not checked for a prefix.
    if (!c.expected.empty()) {
        EXPECT_EQ(text.mid(start, caret - start).toStdString(), c.prefix);
    }
}

// Typing in upper case gives upper-case names, and br is absent after "</" because its closing tag
// is forbidden. After "color:" no property names are offered, and outside tags nothing is offered.
INSTANTIATE_TEST_SUITE_P(
    Contexts, Completion,
    ::testing::Values(
        CompletionCase{"element_name", Language::Html, "<p>x</p><ta|", "ta", {"table"}, {"tr", "a"}},
        CompletionCase{"element_upper", Language::Html, "<TA|", "TA", {"TABLE"}, {"table"}},
        CompletionCase{"end_tag_no_empty", Language::Html, "</b|", "b", {"body", "b"}, {"br"}},
        CompletionCase{"attribute", Language::Html, "<img s|", "s", {"src", "style"}, {"href", "alt"}},
        CompletionCase{"attribute_value", Language::Html, "<input type=\"ch|", "ch", {"checkbox"}, {"text"}},
        CompletionCase{"outside_tags", Language::Asp, "<p>text|", "", {}, {"p"}},
        CompletionCase{"css_property", Language::Css, "p { col|", "col", {"color"}, {"border"}},
        CompletionCase{"css_value_not_property", Language::Css, "p { color: re|", "", {}, {"color"}},
        CompletionCase{"javascript", Language::JavaScript, "var d = doc|", "doc", {"document"}, {"window"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LanguageExpert, TokenAtFollowsEdits)
{
    TextBuffer buffer;
    buffer.resetText(QStringLiteral("<b>x</b>"));
    LanguageExpert expert(Language::Html);
    expert.setTextBuffer(&buffer);
    int start = 0, length = 0;
    // Position 1 lies inside "<b", a start-tag-open token two characters long.
    EXPECT_EQ(expert.tokenAt(1, &start, &length), TokenStartTagOpen);
    EXPECT_EQ(length, 2);
    buffer.replace(0, 0, QStringLiteral("text "));
    // After "text " is inserted at the front, position 1 lies in text, so the expert must see the
    // edit through the buffer alone.
    EXPECT_EQ(expert.tokenAt(1, &start, &length), TokenText);
    // The end of the buffer has no token.
    EXPECT_EQ(expert.tokenAt(buffer.length(), &start, &length), -1);
}

TEST(LanguageExpert, ColourSettingsFileRoundTrip)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("htmlsyntax.col"));
    LanguageExpert a(Language::Html);
    SyntaxColorStyle style;
    ASSERT_TRUE(a.colorOptions().getStyle(3, style));
    // Class 3 starts with a colour-and-effects mask. It is given 0x0000FF and a curly underline,
    // saved, and read back by a second expert.
    EXPECT_EQ(style.mask, ColorMaskColor | ColorMaskEffects);
    style.color = 0x0000FF;
    style.effects = EffectCurlyUnderline;
    ASSERT_TRUE(a.colorOptions().setStyle(3, style));
    ASSERT_TRUE(a.colorOptions().save(file));

    LanguageExpert b(Language::Html);
    ASSERT_TRUE(b.colorOptions().load(file));
    SyntaxColorStyle loaded;
    ASSERT_TRUE(b.colorOptions().getStyle(3, loaded));
    EXPECT_EQ(loaded.color, 0x0000FFu);
    EXPECT_EQ(loaded.effects, quint32(EffectCurlyUnderline));

    // "oops" stands where a number is expected, so the load fails and the stored values stay as
    // they were.
    testsupport::writeFile(file, "3 9 oops 0\n");
    EXPECT_FALSE(b.colorOptions().load(file));
    ASSERT_TRUE(b.colorOptions().getStyle(3, loaded));
    EXPECT_EQ(loaded.color, 0x0000FFu); // a bad file changes nothing

    // The lexer of a view takes the class colours: class 3 is the background.
    std::unique_ptr<QsciLexer> lexer(b.createLexer(nullptr));
    // Class 3 maps to lexer style 2, and the stored 0x0000FF comes out as QColor(255, 0, 0), so
    // the low byte of the value is red.
    EXPECT_EQ(lexer->paper(2), QColor(255, 0, 0));
}

TEST(LanguageExpert, EveryLanguageHasALexerAndValidityClasses)
{
    // Each of the five languages must give a lexer and at least four colour classes.
    for (Language l : {Language::Html, Language::Css, Language::Asp, Language::JavaScript, Language::VbScript}) {
        LanguageExpert expert(l);
        std::unique_ptr<QsciLexer> lexer(expert.createLexer(nullptr));
        ASSERT_NE(lexer, nullptr);
        EXPECT_GE(expert.colorOptions().count(), 4);
    }
    QsciScintilla view;
    LanguageExpert vb(Language::VbScript);
    view.setLexer(vb.createLexer(&view));
    view.setText(QStringLiteral("Dim x ' note"));
    view.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // After the whole text is coloured, "Dim" at 0 must have style 3 and the comment starting at 7
    // must have style 1.
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 0), 3);  // keyword
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 7), 1);  // comment
}

} // namespace
