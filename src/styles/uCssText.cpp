/*
 * Normalises CSS rule text for the style pages. NormaliseRule cleans characters and spacing,
 * expands the six shorthand families (border, font, background, margin, padding, list-style) into
 * longhands, and collapses blank runs. Every reader depends on the spacing the cleaning gives, a
 * declaration written as "name : value;", because GetPropertyValue finds a property by that key.
 * Other helpers split style sheets into rules, selectors and blocks, order rules, and turn values
 * and font lists into display forms. The installed-font list set by SetInstalledFontList is shared
 * state that ExpandFont consults to tell an unquoted family before the size, so it is set before
 * rules are normalised.
 */
#include "uCssText.h"

#include "uCssColors.h"

#include <QRegularExpression>

namespace {

// Value lists. A word belongs to a list when it equals one of the list's
// items; a plain substring test would make "small" a font variant and "1"
// a font weight.
const QStringList kFontStyles = {"normal", "italic", "oblique"};
const QStringList kFontVariants = {"normal", "small-caps"};
const QStringList kFontWeights = {"normal", "bold", "bolder", "lighter", "100", "200", "300",
                                  "400", "500", "600", "700", "800", "900"};
const QStringList kFontSizes = {"xx-small", "x-small", "small", "medium", "large",
                                "x-large", "xx-large", "larger", "smaller"};
const QStringList kGenericFamilies = {"serif", "sans-serif", "monospace", "cursive", "fantasy"};
const QStringList kBorderWidths = {"thin", "medium", "thick"};
const QStringList kUnits = {"em", "ex", "px", "%", "in", "cm", "mm", "pt", "pc"};
const QStringList kBorderStyles = {"none", "dotted", "dashed", "solid", "double",
                                   "groove", "ridge", "inset", "outset"};
const QStringList kListTypes = {"disc", "circle", "square", "decimal", "lower-roman",
                                "upper-roman", "lower-alpha", "upper-alpha", "none"};
const QStringList kListPositions = {"inside", "outside"};
const QStringList kBackgroundRepeats = {"repeat", "repeat-x", "repeat-y", "no-repeat"};
const QStringList kBackgroundAttachments = {"scroll", "fixed"};
const QStringList kBackgroundPositions = {"top", "center", "bottom", "left", "right"};

// Side order is top, right, bottom, left, as in CSS box values, and matches the Side enum, so the
// items ExpandBoxValues gives index this array directly.
const char *const kSides[4] = {"top", "right", "bottom", "left"};
enum Side { Top, Right, Bottom, Left };

// Declarations that the six expansions rebuild; only these leave the rule
// during expansion. Other properties of the same families (font-stretch,
// border-collapse, left, top, ...) stay as they were written.
const QStringList &expandedProperties()
{
    // Built once, on the first call: the listed names plus six per-side names for each of the four
    // sides.
    static const QStringList names = [] {
        QStringList n = {"font", "font-family", "font-style", "font-variant", "font-weight",
                         "font-size", "background", "background-color", "background-image",
                         "background-repeat", "background-attachment", "background-position",
                         "margin", "padding", "list-style", "list-style-type",
                         "list-style-position", "list-style-image", "border", "border-width",
                         "border-style", "border-color"};
        for (const char *side : kSides) {
            const QString s = QString::fromLatin1(side);
            n << "margin-" + s << "padding-" + s << "border-" + s << "border-" + s + "-width"
              << "border-" + s + "-style" << "border-" + s + "-color";
        }
        return n;
    }();
    return names;
}

bool inList(const QString &word, const QStringList &list)
{
    // An empty word is never a member, even of a list that holds an empty item.
    return !word.isEmpty() && list.contains(word);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isAllowedChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    // Any character outside ASCII letters, digits and these marks is dropped by CleanRuleText,
    // non-ASCII letters included.
    static const QString others = QStringLiteral("\"'\\|`@{}:<>,./?[]=-+_~!#$%^&*();");
    return others.contains(c);
}

bool isFontWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    // Characters that may end a word of a font value; NextFontToken uses them to tell where a
    // blank in a family list ends the token.
    return QStringLiteral("\"/%.+-").contains(c);
}

// Removes a trailing "!important" from a shorthand value; the flag goes onto
// every longhand the shorthand gives, so it is neither lost nor taken for a
// value item.
bool takeImportant(QString &value)
{
    const int bang = value.lastIndexOf(u'!');
    // Case and blanks after the "!" are ignored: "bold ! IMPORTANT" gives "bold" and true; a "!"
    // followed by other text leaves the value alone.
    if (bang < 0 || AsciiLower(value.mid(bang + 1)).trimmed() != u"important")
        return false;
    value = value.left(bang).trimmed();
    return true;
}

QString withImportant(const QString &value, bool important)
{
    // An empty part stays empty, so no declaration holding only "!important" is produced.
    return important && !value.isEmpty() ? value + QStringLiteral(" !important") : value;
}

QString valueWithoutImportant(QString value)
{
    takeImportant(value);
    return value;
}

// A value that holds a url() keeps its case; every other value is read
// lower-cased.
QString valueKeepingUrlCase(const QString &name, const QString &rule)
{
    const QString raw = GetPropertyValueKeepCase(name, rule);
    const QString lower = AsciiLower(raw);
    return lower.contains(QStringLiteral("url(")) ? raw : lower;
}

QString propertyNameOf(const QString &declaration)
{
    const int colon = declaration.indexOf(u':');
    return (colon < 0 ? declaration : declaration.left(colon)).trimmed();
}

void appendDeclaration(QString &out, const QString &name, const QString &value)
{
    // Empty values produce nothing; the "name : value; " form is the key form GetPropertyValue
    // finds, so expanded output can be read again.
    if (!value.isEmpty())
        out += name + QStringLiteral(" : ") + value + QStringLiteral("; ");
}

// A length or bare number: 12pt, 1.2em, -1px, 50%, 0.
bool isFontSizeNumber(const QString &token)
{
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)(em|ex|px|%|in|cm|mm|pt|pc)?$"));
    // Weights are excluded, so "700" reads as a weight while "12" or ".5em" is a size; a unit
    // outside the pattern, such as "12rem", makes no size.
    return !inList(token, kFontWeights) && re.match(token).hasMatch();
}

bool isInstalledFont(const QString &name);

QString expandBox(const QString &prefix, const QString &rule)
{
    QString value = GetPropertyValue(prefix, rule);
    const bool important = takeImportant(value);
    // Items split at blanks are filled out to four sides: "margin : 1px 2px" gives top 1px, right
    // 2px, bottom 1px, left 2px; items past the fourth are ignored.
    QStringList items = CommaTextItems(value);
    ExpandBoxValues(items);
    QString sides[4];
    for (int k = 0; k < 4 && k < items.size(); ++k)
        sides[k] = withImportant(items.at(k), important);
    for (int k = 0; k < 4; ++k) {
        const QString longhand = GetPropertyValue(prefix + u'-' + QLatin1String(kSides[k]), rule);
        // A written longhand wins over the shorthand, whatever their order in the rule, and keeps
        // its own "!important": "margin : 1px; margin-left : 5px" gives left 5px and 1px
        // elsewhere.
        if (!longhand.isEmpty())
            sides[k] = longhand;
    }
    QString out;
    for (int k = 0; k < 4; ++k)
        appendDeclaration(out, prefix + u'-' + QLatin1String(kSides[k]), sides[k]);
    return out.trimmed();
}

// The text as it was set, for InstalledFontList, and its items, for case-insensitive lookups.
QString g_installedFonts;
QStringList g_installedFontNames;

bool isInstalledFont(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QString &font : g_installedFontNames)
        if (font.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString AsciiLower(const QString &text)
{
    QString out = text;
    // Only A-Z change, one character for one, so an index found in the lowered text holds in the
    // original; GetPropertyValueKeepCase relies on this.
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

QStringList CommaTextItems(const QString &text)
{
    QStringList items;
    const int n = text.size();
    // Any character at or below the blank counts as a separator.
    auto isSpace = [&](int i) { return i < n && text.at(i).unicode() <= ' '; };
    int i = 0;
    while (isSpace(i))
        ++i;
    while (i < n) {
        QString item;
        // A quoted item loses its quotes, and two quote marks in a row inside it give one quote
        // mark.
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // Blanks and commas inside parentheses belong to the item, so
            // rgb(1, 2, 3) and url(a b.gif) stay whole.
            int depth = 0;
            while (i < n) {
                const QChar c = text.at(i);
                if (depth == 0 && (c.unicode() <= ' ' || c == u','))
                    break;
                if (c == u'(')
                    ++depth;
                else if (c == u')' && depth > 0)
                    --depth;
                item += c;
                ++i;
            }
        }
        items << item;
        while (isSpace(i))
            ++i;
        // One comma, with blanks around it, is skipped after an item; a comma at the end adds an
        // empty last item, and "a,,b" gives a, an empty item, b.
        if (i < n && text.at(i) == u',') {
            if (i + 1 == n)
                items << QString();
            ++i;
            while (isSpace(i))
                ++i;
        }
    }
    return items;
}

void SetInstalledFontList(const QString &commaText)
{
    // Called before normalising, since ExpandFont looks names up here.
    g_installedFonts = commaText;
    g_installedFontNames = CommaTextItems(commaText);
}

QString InstalledFontList()
{
    return g_installedFonts;
}

QString NormaliseRule(const QString &rule)
{
    // Blanks are collapsed last because ExpandShorthands joins groups that may be empty with
    // blanks.
    return CollapseBlanks(ExpandShorthands(CleanRuleText(rule)));
}

QString CleanRuleText(const QString &s)
{
    QString r;
    r.reserve(s.size() + 16);
    // depth and quote tell whether the scan is inside parentheses or a quoted text;
    // afterSpacedColon asks for a blank after a separating colon.
    int depth = 0;
    QChar quote;
    bool afterSpacedColon = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Tabs and line breaks separate words like blanks do.
        if (isBlank(c)) {
            // A line break ends an open quote, so an unclosed quote cannot take in the rest of the
            // sheet.
            if (c == u'\r' || c == u'\n')
                quote = QChar();
            // At most one blank in a row is kept, and none at the start.
            if (i > 0 && !r.isEmpty() && !r.endsWith(u' '))
                r += u' ';
            afterSpacedColon = false;
            continue;
        }
        // Colons inside url(...), rgb(...) or a quoted text are part of the
        // value ("http://"), not declaration separators.
        const bool inside = depth > 0 || !quote.isNull();
        // A block's last declaration gets its ";" before "}", replacing a trailing blank: "color :
        // red }" becomes "color : red;}", so SplitRule sees every declaration end with ";".
        if (c == u'}' && !r.isEmpty() && !r.endsWith(u';')) {
            if (r.endsWith(u' '))
                r[r.size() - 1] = u';';
            else
                r += u';';
        }
        // A blank before ";" is dropped: "red ;" becomes "red;".
        if (c == u';' && r.size() > 1 && r.endsWith(u' '))
            r.chop(1);
        if (i > 0 && afterSpacedColon)
            r += u' ';
        const bool spacedColon = c == u':' && !inside;
        // A colon outside parentheses and quotes gets a blank on each side: "color:red" becomes
        // "color : red", the key form GetPropertyValue searches for, and a selector's "a:hover"
        // becomes "a : hover", which GetSelectorText undoes.
        if (spacedColon && r.size() > 1 && !r.endsWith(u' '))
            r += u' ';
        if (isAllowedChar(c))
            r += c;

        // Quote and depth change after the character is written, so an opening "(" or quote is
        // itself treated as outside.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        }
        if (c == u'{' || c == u'}') {
            // Braces reset both, so an unbalanced parenthesis or quote stays within its block.
            depth = 0;
            quote = QChar();
        }
        afterSpacedColon = spacedColon;
    }
    return r;
}

QString CollapseBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // Only plain blanks are collapsed; CleanRuleText has already turned tabs and line breaks
        // into blanks.
        if (i > 0 && text.at(i) == u' ' && text.at(i - 1) == u' ')
            continue;
        out += text.at(i);
    }
    return out;
}

void SplitRule(const QString &rule, QStringList &list)
{
    list.clear();
    const int open = rule.indexOf(u'{');
    // list[0] is the selector (empty without "{"), list[1] the text after "}", and the
    // declarations follow from index 2 with their ";". Text after the last ";" is not added, which
    // is why CleanRuleText ends every block's last declaration with one.
    list << (open < 0 ? QString() : rule.left(open).trimmed());
    const QString after = open < 0 ? rule : rule.mid(open + 1);
    const int close = after.indexOf(u'}');
    list << (close < 0 ? QString() : after.mid(close + 1).trimmed());
    const QString body = close < 0 ? after : after.left(close);
    // A ";" inside parentheses (a data: URL) does not end a declaration.
    int depth = 0;
    int start = 0;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (c == u';' && depth == 0) {
            list << body.mid(start, i + 1 - start).trimmed();
            start = i + 1;
        }
    }
}

bool IsExpandedProperty(const QString &name)
{
    return expandedProperties().contains(AsciiLower(name.trimmed()));
}

QString DeclarationGroup(const QString &declaration)
{
    // "border-left-width : 1px;" gives "border"; "color : red;" gives "color".
    QString name = propertyNameOf(declaration);
    const int dash = name.indexOf(u'-');
    if (dash >= 0)
        name = name.left(dash);
    return name.trimmed();
}

QString ExpandShorthands(const QString &rule)
{
    // Each expansion reads the rule as given, so their order here does not matter; together they
    // replace every declaration IsExpandedProperty names.
    const QString border = ExpandBorder(rule);
    const QString font = ExpandFont(rule);
    const QString background = ExpandBackground(rule);
    const QString margin = ExpandMargin(rule);
    const QString padding = ExpandPadding(rule);
    const QString listStyle = ExpandListStyle(rule);

    QStringList items;
    SplitRule(rule, items);
    QString out = items.at(0) + QStringLiteral(" { ");
    for (int i = 2; i < items.size(); ++i) {
        const QString &declaration = items.at(i);
        // An empty declaration (";;" of an already normalised rule) is dropped,
        // so that normalising twice gives the same text.
        if (declaration == u";")
            continue;
        // Declarations of the expanded families are left out here; their values come back through
        // the group texts, longhands included.
        if (!IsExpandedProperty(propertyNameOf(declaration)))
            out += declaration + u' ';
    }
    // The groups follow the other declarations in a fixed order, so the written order of these
    // families does not change the result.
    for (const QString *group : {&border, &font, &background, &padding, &margin, &listStyle})
        out += *group + u' ';
    out += items.at(1) + QStringLiteral(" }");
    return out.trimmed();
}

QString GetPropertyValueKeepCase(const QString &name, const QString &rule)
{
    const QString lowerRule = AsciiLower(rule);
    const QString key = AsciiLower(name) + QStringLiteral(" :");
    // The search starts at the "{", so the selector is never taken for a declaration; without a
    // "{" it starts at 0.
    const int blockStart = qMax(0, lowerRule.indexOf(u'{'));
    int from = blockStart;
    for (;;) {
        const int at = lowerRule.indexOf(key, from);
        if (at < 0)
            return QString();
        // A match after "-" belongs to a longer name, such as "color :" inside "background-color
        // :", and the search goes on.
        if (at > blockStart && lowerRule.at(at - 1) == u'-') {
            from = at + 1;
            continue;
        }
        // The value starts after the blank that CleanRuleText puts after the colon.
        const int valueStart = at + key.size() + 1;
        int depth = 0;
        int i = valueStart;
        for (; i < rule.size(); ++i) {
            const QChar c = rule.at(i);
            // The value ends at "}" or at a ";" outside parentheses, so a ";" inside url(...)
            // stays in it.
            if (c == u'}')
                break;
            if (c == u'(')
                ++depth;
            else if (c == u')' && depth > 0)
                --depth;
            else if (c == u';' && depth == 0)
                break;
        }
        // A key at the very end of the rule gives an empty value.
        return valueStart < rule.size() ? rule.mid(valueStart, i - valueStart).trimmed() : QString();
    }
}

QString GetPropertyValue(const QString &name, const QString &rule)
{
    return AsciiLower(GetPropertyValueKeepCase(name, rule));
}

void ExpandBoxValues(QStringList &items)
{
    // Fills CSS box values out to four, in top, right, bottom, left order: one value for all, two
    // as vertical and horizontal, three as top, horizontal, bottom. "1px 2px 3px" gives 1px 2px
    // 3px 2px; an empty list or one of four or more items stays as it is.
    switch (items.size()) {
    case 1:
        items << items.at(0) << items.at(0) << items.at(0);
        break;
    case 2:
        items << items.at(0) << items.at(1);
        break;
    case 3:
        items << items.at(1);
        break;
    default:
        break;
    }
}

bool IsBorderWidth(const QString &token)
{
    // "1px" and "50%" pass, "0" and "px" do not: a unit needs at least one character before it.
    return inList(token, kBorderWidths) || token.endsWith(u'%')
        || (token.size() > 2 && inList(token.right(2), kUnits));
}

bool IsColorValue(const QString &token)
{
    const QString lower = AsciiLower(token);
    // Any text holding "#" or "rgb" counts; the extra colour identifiers do not.
    return HtmlColorByName(lower) || lower.contains(u'#') || lower.contains(QStringLiteral("rgb"));
}

bool IsBorderStyle(const QString &token)
{
    return inList(token, kBorderStyles);
}

QString UnitSuffix(const QString &token)
{
    // "10px" gives "px", "50%" gives "%", "top" gives "op", which is no unit, and texts of two
    // characters or fewer give nothing.
    if (token.endsWith(u'%'))
        return QStringLiteral("%");
    if (token.size() > 2)
        return token.right(2);
    return QString();
}

QString ExpandBorder(const QString &rule)
{
    QString width[4], style[4], colour[4];
    // Per-side longhands are read first and later steps overwrite them, so the last source read
    // wins whatever the rule's order: longhands, then border-width, -color and -style, then
    // border, then border-left, -top, -right and -bottom.
    for (int k = 0; k < 4; ++k) {
        const QString side = QStringLiteral("border-") + QLatin1String(kSides[k]);
        width[k] = GetPropertyValue(side + QStringLiteral("-width"), rule);
        style[k] = GetPropertyValue(side + QStringLiteral("-style"), rule);
        colour[k] = GetPropertyValue(side + QStringLiteral("-color"), rule);
    }

    const struct {
        const char *name;
        QString *texts;
    } boxKinds[] = {{"border-width", width}, {"border-color", colour}, {"border-style", style}};
    for (const auto &kind : boxKinds) {
        QString value = GetPropertyValue(QLatin1String(kind.name), rule);
        if (value.isEmpty())
            continue;
        const bool important = takeImportant(value);
        QStringList items = CommaTextItems(value);
        ExpandBoxValues(items);
        // "border-width : thin thick" gives thin at top and bottom and thick at left and right.
        for (int k = 0; k < 4 && k < items.size(); ++k)
            kind.texts[k] = withImportant(items.at(k), important);
    }

    // An item of a border shorthand sets whichever kinds it passes for.
    auto applyItems = [&](const QString &name, int firstSide, int lastSide) {
        QString value = GetPropertyValue(name, rule);
        const bool important = takeImportant(value);
        for (const QString &item : CommaTextItems(value)) {
            const QString text = withImportant(item, important);
            for (int k = firstSide; k <= lastSide; ++k) {
                // An item sets every kind whose test it passes: "border : 1px solid red" sets
                // width 1px, style solid and colour red on all four sides.
                if (IsBorderWidth(item))
                    width[k] = text;
                if (IsColorValue(item))
                    colour[k] = text;
                if (IsBorderStyle(item))
                    style[k] = text;
            }
        }
    };
    // The plain border comes first, so a per-side shorthand overrides it for its own side.
    applyItems(QStringLiteral("border"), Top, Left);
    for (int k : {Left, Top, Right, Bottom})
        applyItems(QStringLiteral("border-") + QLatin1String(kSides[k]), k, k);

    QString out;
    auto put = [&](int k, const char *kind, const QString &value) {
        if (!value.isEmpty())
            out += QStringLiteral(" border-") + QLatin1String(kSides[k]) + u'-' + QLatin1String(kind)
                + QStringLiteral(" : ") + value + u';';
    };
    // Each kind is written in its own fixed side order as " border-<side>-<kind> : value;", and
    // the whole text is trimmed at the end.
    for (int k : {Left, Right, Bottom, Top})
        put(k, "width", width[k]);
    for (int k : {Left, Right, Top, Bottom})
        put(k, "style", style[k]);
    for (int k : {Left, Right, Top, Bottom})
        put(k, "color", colour[k]);
    return out.trimmed();
}

QString NextFontToken(QString &value)
{
    // Takes one token off the front of value and leaves the rest there.
    value = value.trimmed();
    QString token;
    bool inQuotes = false;
    bool familyList = false;
    int i = 0;
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Blanks inside quotes never end a token.
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == u',') {
            familyList = true;
        } else if (!inQuotes && c == u' ') {
            // Once a comma has been seen, a blank ends the token only after a word character:
            // "arial, helvetica bold" gives "arial, helvetica" and leaves "bold", while "12pt
            // arial" gives "12pt".
            if (!familyList || (i > 0 && isFontWordChar(value.at(i - 1)))) {
                // The blank ends the token (and a family list it closes).
                token += c;
                ++i;
                break;
            }
        }
        token += c;
    }
    value = value.mid(i);
    return token.trimmed();
}

QString ExpandFont(const QString &rule)
{
    QString value = GetPropertyValue(QStringLiteral("font"), rule);
    const bool important = takeImportant(value);
    QString family, style, variant, weight, size, lineHeight;
    bool sizeFromEarlierToken = false;
    bool familyIsWords = false; // an unquoted family of several words
    while (!value.trimmed().isEmpty()) {
        const QString token = NextFontToken(value);
        if (token.isEmpty())
            break;
        // One token can fill several parts: "normal" is a style, a variant and a weight at once.
        bool keyword = false;
        const int slash = token.indexOf(u'/');
        // "12pt/1.5" sets size 12pt and line height 1.5.
        if (slash >= 0) {
            size = token.left(slash);
            lineHeight = token.mid(slash + 1).trimmed();
            keyword = true;
        }
        if (token.contains(u'"')) {
            family = token;
            familyIsWords = false;
            keyword = true;
        }
        if (inList(token, kFontStyles)) {
            style = token;
            keyword = true;
        }
        if (inList(token, kFontVariants)) {
            variant = token;
            keyword = true;
        }
        if (inList(token, kFontWeights)) {
            weight = token;
            keyword = true;
        }
        // Only the first size counts; later size-like tokens go on to the family test.
        if (size.isEmpty() && (inList(token, kFontSizes) || isFontSizeNumber(token))) {
            size = token;
            keyword = true;
        }
        if (!keyword) {
            // In the shorthand everything after the size is the family; before
            // it a family must be known by name.
            if (family.isEmpty()) {
                const QString first = token.section(u',', 0, 0).trimmed();
                // Before the size a bare word is a family only when it is installed, generic, or
                // holds a comma: in "bold arial 12pt", arial is taken only if it is an installed
                // font.
                if (sizeFromEarlierToken || token.contains(u',') || isInstalledFont(first)
                    || inList(first, kGenericFamilies)) {
                    family = token;
                    // A single unquoted word after the size starts a family of several words:
                    // "bold 12pt times new roman" gives "times new roman"; a token with a comma
                    // closes it.
                    familyIsWords = sizeFromEarlierToken && !token.contains(u',');
                }
            } else if (familyIsWords) {
                family += u' ' + token;
                familyIsWords = !token.contains(u',');
            }
        }
        // Set after the token is classified, so only tokens after the one giving the size count as
        // coming after it.
        if (!size.isEmpty())
            sizeFromEarlierToken = true;
    }

    // "!important" goes onto every part, line height included.
    QString *kinds[] = {&family, &style, &variant, &weight, &size, &lineHeight};
    for (QString *text : kinds)
        *text = withImportant(*text, important);

    const struct {
        const char *name;
        QString *text;
    } longhands[] = {{"font-family", &family}, {"font-variant", &variant}, {"font-weight", &weight},
                     {"font-size", &size}, {"font-style", &style}};
    // Written longhands replace the shorthand's parts; line-height is none of them, since it is no
    // expanded property and stays in the rule as written.
    for (const auto &longhand : longhands) {
        const QString v = GetPropertyValue(QLatin1String(longhand.name), rule);
        if (!v.isEmpty())
            *longhand.text = v;
    }

    QString out;
    appendDeclaration(out, QStringLiteral("font-family"), family);
    appendDeclaration(out, QStringLiteral("font-style"), style);
    appendDeclaration(out, QStringLiteral("font-variant"), variant);
    appendDeclaration(out, QStringLiteral("font-weight"), weight);
    appendDeclaration(out, QStringLiteral("font-size"), size);
    appendDeclaration(out, QStringLiteral("line-height"), lineHeight);
    // The whole output is lower-cased, quoted family names included.
    return AsciiLower(out.trimmed());
}

QString ExpandMargin(const QString &rule)
{
    return expandBox(QStringLiteral("margin"), rule);
}

QString ExpandPadding(const QString &rule)
{
    return expandBox(QStringLiteral("padding"), rule);
}

QString ExpandBackground(const QString &rule)
{
    // Read with its case so that a url() keeps it; each item is tested on a lower-cased copy.
    QString value = GetPropertyValueKeepCase(QStringLiteral("background"), rule);
    const bool important = takeImportant(value);
    QString colour, image, repeat, attachment, position;
    for (const QString &item : CommaTextItems(value)) {
        const QString lower = AsciiLower(item);
        // Items are tested in this order and each sets one part; positions collect, so "top left"
        // stays "top left".
        if (HtmlColorByName(lower) || lower == u"transparent" || item.contains(u'#')
            || lower.contains(QStringLiteral("rgb"))) {
            colour = lower;
        } else if (lower.contains(QStringLiteral("url(")) || lower.contains(QStringLiteral(".jpeg"))
                   || lower.contains(QStringLiteral(".jpg")) || lower.contains(QStringLiteral(".gif"))) {
            // Any url() is an image, whatever its file type; its case is kept.
            image = lower.contains(QStringLiteral("url(")) ? item : lower;
        } else if (inList(lower, kBackgroundRepeats)) {
            repeat = lower;
        } else if (inList(lower, kBackgroundAttachments)) {
            attachment = lower;
        } else if (inList(lower, kBackgroundPositions) || inList(UnitSuffix(lower), kUnits)) {
            position += lower + u' ';
        }
    }
    position = position.trimmed();

    const struct {
        const char *name;
        QString *text;
    } kinds[] = {{"background-color", &colour}, {"background-image", &image},
                 {"background-repeat", &repeat}, {"background-attachment", &attachment},
                 {"background-position", &position}};
    // "!important" is added before the longhands are read, so a written longhand replaces the part
    // with its own text and flag, and a url() in it keeps its case.
    for (const auto &kind : kinds)
        *kind.text = withImportant(*kind.text, important);
    for (const auto &kind : kinds) {
        const QString v = valueKeepingUrlCase(QLatin1String(kind.name), rule);
        if (!v.isEmpty())
            *kind.text = v;
    }
    QString out;
    for (const auto &kind : kinds)
        appendDeclaration(out, QLatin1String(kind.name), *kind.text);
    return out.trimmed();
}

QString ExpandListStyle(const QString &rule)
{
    QString value = GetPropertyValueKeepCase(QStringLiteral("list-style"), rule);
    const bool important = takeImportant(value);
    QString type, position, image;
    for (const QString &item : CommaTextItems(value)) {
        const QString lower = AsciiLower(item);
        // Items are checked as type, then position, then image; an item holding "url" in any case
        // is the image and keeps its case.
        if (inList(lower, kListTypes))
            type = lower;
        else if (inList(lower, kListPositions))
            position = lower;
        else if (lower.contains(QStringLiteral("url")))
            image = item;
    }
    type = withImportant(type, important);
    position = withImportant(position, important);
    image = withImportant(image, important);

    // A longhand replaces the shorthand's part only when its value, without "!important", is one
    // of the list's words; the image longhand only when it holds "url".
    const QString typeValue = GetPropertyValue(QStringLiteral("list-style-type"), rule);
    if (inList(valueWithoutImportant(typeValue), kListTypes))
        type = typeValue;
    const QString positionValue = GetPropertyValue(QStringLiteral("list-style-position"), rule);
    if (inList(valueWithoutImportant(positionValue), kListPositions))
        position = positionValue;
    const QString imageValue = GetPropertyValueKeepCase(QStringLiteral("list-style-image"), rule);
    if (AsciiLower(imageValue).contains(QStringLiteral("url")))
        image = imageValue;

    QString out;
    appendDeclaration(out, QStringLiteral("list-style-type"), type);
    appendDeclaration(out, QStringLiteral("list-style-position"), position);
    appendDeclaration(out, QStringLiteral("list-style-image"), image);
    return out.trimmed();
}

QString TakeNextRule(QString &text)
{
    // Cuts text up to and including the first "}": "a{x}b{y}" gives "a{x}", then "b{y}"; text with
    // no "}" is cleared and gives an empty rule, so repeated calls end with text empty.
    const int close = text.indexOf(u'}');
    if (close < 0) {
        text.clear();
        return QString();
    }
    const QString rule = text.left(close + 1);
    text.remove(0, close + 1);
    return rule;
}

QString GetSelectorText(const QString &rule)
{
    QString counts = rule;
    // Everything up to the end of the first comment is dropped, so a comment before the rule does
    // not become part of the selector.
    const int commentEnd = counts.indexOf(QStringLiteral("*/"));
    if (commentEnd >= 0)
        counts = counts.mid(commentEnd + 2);
    const int open = counts.indexOf(u'{');
    if (open < 0)
        return QString();
    QString selector = counts.left(open).trimmed();
    // The blanks CleanRuleText puts around a colon are removed again, for the first colon only: "a
    // : hover" gives "a:hover".
    const int colon = selector.indexOf(u':');
    if (colon >= 0) {
        int before = colon;
        while (before > 0 && selector.at(before - 1) == u' ')
            --before;
        int after = colon + 1;
        while (after < selector.size() && selector.at(after) == u' ')
            ++after;
        selector = selector.left(before) + u':' + selector.mid(after);
    }
    return selector;
}

QString GetBlockText(const QString &rule)
{
    const int open = rule.indexOf(u'{');
    const int close = rule.indexOf(u'}');
    // The block with its braces, from the first "{" to the first "}"; empty when either is missing
    // or they are out of order.
    if (open < 0 || close < 0 || close < open)
        return QString();
    return rule.mid(open, close - open + 1);
}

void SplitGroupedSelectors(QStringList &rules)
{
    QStringList out;
    for (const QString &rule : std::as_const(rules)) {
        const QString selector = GetSelectorText(rule);
        const QString block = GetBlockText(rule);
        // Every rule is rebuilt as selector, blank and block, so text outside the block is dropped
        // even when there is no comma.
        if (!selector.contains(u',')) {
            out << selector + u' ' + block;
            continue;
        }
        // "h1, h2 { x }" becomes "h1 { x }" and "h2 { x }"; empty parts, such as one after a
        // trailing comma, are skipped.
        for (const QString &part : selector.split(u',')) {
            if (!part.trimmed().isEmpty())
                out << part.trimmed() + u' ' + block;
        }
    }
    rules = out;
}

void OrderRules(QStringList &rules)
{
    // Simple element rules first, each group in its order of appearance, so
    // that of two rules for one selector the later one stays later.
    QStringList simple, others;
    for (const QString &rule : std::as_const(rules)) {
        const QString selector = GetSelectorText(rule);
        // A selector with a blank, "." or ":" is not simple: "p" is simple, while "p.note",
        // "a:hover" and "div p" are not.
        if (selector.contains(u' ') || selector.contains(u'.') || selector.contains(u':'))
            others << rule;
        else
            simple << rule;
    }
    rules = simple + others;
}

void SelectorWords(const QString &selector, QStringList &list)
{
    // Words are appended to list, which is not cleared first.
    QString rest = selector.trimmed();
    // A class selector without an element gets the word "Selectors" first: ".note" gives
    // "Selectors" and "note".
    if (rest.startsWith(u'.'))
        rest.prepend(QStringLiteral("Selectors"));
    while (!rest.isEmpty()) {
        int end = 0;
        // Words end at ":" or ".": "a:hover" gives "a" and "hover"; an empty word, as in "a..b",
        // ends the loop after "a".
        while (end < rest.size() && rest.at(end) != u':' && rest.at(end) != u'.')
            ++end;
        const QString word = rest.left(end);
        if (word.isEmpty())
            break;
        list << word;
        rest.remove(0, end + 1);
    }
}

QString ValueWithoutUnit(const QString &value)
{
    // An empty value gives the display text "not specified".
    if (value.isEmpty())
        return QStringLiteral("not specified");
    if (value.endsWith(u'%'))
        return value.left(value.size() - 1);
    // "50%" gives "50" and "12pt" gives "12"; "auto" and texts under three characters are kept as
    // they are.
    if (value.size() < 3)
        return value;
    if (inList(value.right(2), kUnits))
        return value.left(value.size() - 2).trimmed();
    return value;
}

QString FontFamilyListText(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(u',')) {
        int a = 0;
        int b = part.size();
        // Blanks and commas are trimmed from each part, empty parts are skipped, names are
        // lower-cased, and a name of several words gets quotes: "Arial, Times New Roman" gives
        // arial,"times new roman".
        while (a < b && (part.at(a) == u' ' || part.at(a) == u','))
            ++a;
        while (b > a && (part.at(b - 1) == u' ' || part.at(b - 1) == u','))
            --b;
        QString item = AsciiLower(part.mid(a, b - a));
        if (item.isEmpty())
            continue;
        if (item.contains(u' ') && !item.startsWith(u'"'))
            item = u'"' + item + u'"';
        out << item;
    }
    return out.join(u',');
}
