/*
 * Holds one CSS rule as a selector, its context, a slot per known property, and any other
 * declarations as name and value pairs kept in order. Parse fills the slots from rule text through
 * the uCssText readers. GetRuleText writes them back in a fixed order, joining each border side's
 * width, style and color into one shorthand where their importance allows. Intersect, FillMissing
 * and Overlay combine two styles field by field: keep what both share, fill only empty fields, or
 * let the other style's non-empty fields win.
 */
#include "uStyle.h"

#include "uCssText.h"

#include <QSet>

namespace {

// Write-out order of the plain properties before and after the borders.
const char *const kLeadingOrder[] = {
    "font-style", "font-family", "font-variant", "font-weight", "font-size", "color",
    "background-image", "background-color", "background-repeat", "background-attachment",
    "background-position", "word-spacing", "letter-spacing", "text-decoration",
    "vertical-align", "text-transform", "text-align", "text-indent", "line-height",
    "margin-top", "margin-right", "margin-bottom", "margin-left", "padding-top",
    "padding-right", "padding-bottom", "padding-left"};
const char *const kTrailingOrder[] = {"width", "height", "float", "clear", "display",
                                      "white-space", "list-style-type", "list-style-image",
                                      "list-style-position"};
// With kLeadingOrder before and kTrailingOrder after, the twelve border slots built from these
// sides cover each name in PropertyNames once, so every known property has one place in the
// output.
const char *const kBorderSides[] = {"top", "bottom", "left", "right"};

// An empty slot is unset and a Reset slot is dropped on purpose; neither reaches the written rule.
bool writable(const QString &value)
{
    return !value.isEmpty() && value != TStyle::Reset;
}

// Strips a trailing "!important" in any case and spacing, e.g. "solid ! IMPORTANT" becomes "solid"
// and returns true; a value with no such tail is left untouched.
bool takeImportant(QString &value)
{
    const int bang = value.lastIndexOf(u'!');
    if (bang < 0 || AsciiLower(value.mid(bang + 1)).trimmed() != u"important")
        return false;
    value = value.left(bang).trimmed();
    return true;
}

// Values are read lower-cased, except those holding a url(), which keep
// their case.
QString readValue(const QString &name, const QString &rule)
{
    const QString raw = GetPropertyValueKeepCase(name, rule);
    // AsciiLower keeps positions and lets "URL(" match the test below as well.
    const QString lower = AsciiLower(raw);
    return lower.contains(QStringLiteral("url(")) ? raw : lower;
}

} // namespace

// Reset is an ordinary non-empty string, so Intersect, FillMissing and Overlay treat it like any
// real value; only output skips it.
const QString TStyle::Reset = QStringLiteral("*reset*");

// Slot order of m_properties: PropertyIndex returns positions in this list, and Intersect,
// FillMissing and Overlay pair slots by them.
const std::array<QString, TStyle::PropertyCount> &TStyle::PropertyNames()
{
    static const std::array<QString, PropertyCount> names = {
        "font-family", "font-style", "font-variant", "font-weight", "font-size", "color",
        "background-color", "background-image", "background-repeat", "background-attachment",
        "background-position", "word-spacing", "letter-spacing", "text-decoration",
        "vertical-align", "text-transform", "text-align", "text-indent", "line-height",
        "margin-top", "margin-right", "margin-bottom", "margin-left", "padding-top",
        "padding-right", "padding-bottom", "padding-left", "border-top-width",
        "border-right-width", "border-left-width", "border-bottom-width", "border-top-style",
        "border-right-style", "border-left-style", "border-bottom-style", "border-top-color",
        "border-right-color", "border-left-color", "border-bottom-color", "width", "height",
        "float", "clear", "display", "white-space", "list-style-type", "list-style-image",
        "list-style-position"};
    return names;
}

// Linear search after trimming and lower-casing, so " Font-Size " gives 4; an unknown name gives
// -1.
int TStyle::PropertyIndex(const QString &name)
{
    const QString lower = AsciiLower(name.trimmed());
    const auto &names = PropertyNames();
    for (int i = 0; i < PropertyCount; ++i)
        if (names[i] == lower)
            return i;
    return -1;
}

QString TStyle::value(const QString &name) const
{
    const int i = PropertyIndex(name);
    // Unknown names read as empty, the same as an unset slot.
    return i < 0 ? QString() : m_properties[i];
}

void TStyle::setValue(const QString &name, const QString &text)
{
    const int i = PropertyIndex(name);
    // Unknown names are ignored rather than stored in otherDeclarations.
    if (i >= 0)
        m_properties[i] = text;
}

void TStyle::Parse(const QString &ruleText)
{
    const QString selector = GetSelectorText(ruleText);
    if (!selector.isEmpty())
        HasSelector = true;
    // Split at the last blank: "div p.note" gives Selector "p.note" and Context "div"; "div > p"
    // gives Context "div >".
    const int blank = selector.lastIndexOf(u' ');
    if (blank >= 0) {
        Selector = selector.mid(blank).trimmed();
        Context = selector.left(blank).trimmed();
    } else {
        Selector = selector;
    }
    const auto &names = PropertyNames();
    // Every known slot is overwritten, so a property absent from the rule leaves its slot empty.
    for (int i = 0; i < PropertyCount; ++i)
        m_properties[i] = readValue(names[i], ruleText);

    otherDeclarations.clear();
    QStringList items;
    SplitRule(ruleText, items);
    // SplitRule puts the selector and the text after the block in items 0 and 1; declarations
    // start at 2.
    for (int i = 2; i < items.size(); ++i) {
        const QString &declaration = items.at(i);
        const int colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString name = AsciiLower(declaration.left(colon).trimmed());
        // Known properties already sit in slots and expanded shorthands were turned into
        // longhands, so only the rest is kept here, with names lower-cased and values in their own
        // case.
        if (name.isEmpty() || PropertyIndex(name) >= 0 || IsExpandedProperty(name))
            continue;
        QString value = declaration.mid(colon + 1).trimmed();
        // Each declaration item runs through its ";".
        if (value.endsWith(u';'))
            value.chop(1);
        otherDeclarations.append({name, value.trimmed()});
    }
}

QString TStyle::GetRuleText() const
{
    if (!HasSelector)
        return QString();
    QString out = Context.isEmpty() ? QString() : Context + u' ';
    out += Selector + QStringLiteral(" {");
    // Each declaration is written as " name : value;" only when the value is writable.
    auto put = [&](const QString &name, const QString &value) {
        if (writable(value))
            out += u' ' + name + QStringLiteral(" : ") + value + u';';
    };
    for (const char *name : kLeadingOrder)
        put(QLatin1String(name), value(QLatin1String(name)));

    for (const char *sideName : kBorderSides) {
        const QString side = QStringLiteral("border-") + QLatin1String(sideName);
        const QString kinds[3] = {QStringLiteral("-width"), QStringLiteral("-style"),
                                  QStringLiteral("-color")};
        QString sideText;
        QStringList importantParts;
        int parts = 0;
        // Non-important parts collect into sideText in width, style, color order; important ones
        // become full longhands.
        for (const QString &kind : kinds) {
            QString part = value(side + kind);
            if (!writable(part))
                continue;
            ++parts;
            if (takeImportant(part))
                importantParts << side + kind + QStringLiteral(" : ") + part
                        + QStringLiteral(" !important;");
            else
                sideText += u' ' + part;
        }
        // "!important" belongs after the whole shorthand; parts with mixed
        // importance are written as longhands so none changes its weight.
        if (parts > 0 && importantParts.size() == parts) {
            // sideText holds only non-important parts, which is none here, so the parts are read
            // again with their "!important" stripped.
            sideText.clear();
            for (const QString &kind : kinds) {
                QString part = value(side + kind);
                if (writable(part) && takeImportant(part))
                    sideText += u' ' + part;
            }
            out += u' ' + side + QStringLiteral(" :") + sideText + QStringLiteral(" !important;");
            continue;
        }
        // Mixed case, e.g. width "1px", style "solid !important", color "red": writes "border-top
        // : 1px red;" and then "border-top-style : solid !important;".
        if (!sideText.isEmpty())
            out += u' ' + side + QStringLiteral(" :") + sideText + u';';
        for (const QString &longhand : std::as_const(importantParts))
            out += u' ' + longhand;
    }

    for (const char *name : kTrailingOrder)
        put(QLatin1String(name), value(QLatin1String(name)));
    // Unknown declarations come last, in the order they were read or merged.
    for (const auto &declaration : otherDeclarations)
        put(declaration.first, declaration.second);
    out += u'}';
    return out.trimmed();
}

// Returns the declarations between the first "{" and the first "}" of GetRuleText; empty when
// there is no selector.
QString TStyle::GetDeclarationText() const
{
    const QString rule = GetRuleText();
    const int open = rule.indexOf(u'{');
    const int close = rule.indexOf(u'}');
    if (open < 0 || close < open)
        return QString();
    QString text = rule.mid(open + 1, close - open - 1).trimmed();
    // Double quotes become single, e.g. "Times New Roman" turns into 'Times New Roman'.
    text.replace(u'"', u'\'');
    return text;
}

void TStyle::SetAll(const QString &text)
{
    // With HasSelector false, GetRuleText returns empty until a Parse or Overlay raises it again.
    HasSelector = false;
    Selector = Align = Context = text;
    m_properties.fill(text);
    otherDeclarations.clear();
}

// Any field that differs from other becomes empty; an unknown declaration survives only when other
// holds the same name with the same value. HasSelector is left as it is.
void TStyle::Intersect(const TStyle &other)
{
    auto meet = [](QString &mine, const QString &theirs) {
        if (mine != theirs)
            mine.clear();
    };
    meet(Selector, other.Selector);
    meet(Align, other.Align);
    meet(Context, other.Context);
    for (int i = 0; i < PropertyCount; ++i)
        meet(m_properties[i], other.m_properties[i]);
    QList<QPair<QString, QString>> common;
    for (const auto &declaration : std::as_const(otherDeclarations))
        if (other.otherDeclarations.contains(declaration))
            common.append(declaration);
    otherDeclarations = common;
}

// Only empty fields take other's value, and other's unknown declarations are added only for names
// this style lacks, so existing values are never replaced.
void TStyle::FillMissing(const TStyle &other)
{
    if (!HasSelector)
        HasSelector = other.HasSelector;
    auto fill = [](QString &mine, const QString &theirs) {
        if (mine.isEmpty())
            mine = theirs;
    };
    fill(Selector, other.Selector);
    fill(Align, other.Align);
    fill(Context, other.Context);
    for (int i = 0; i < PropertyCount; ++i)
        fill(m_properties[i], other.m_properties[i]);
    QSet<QString> present;
    for (const auto &declaration : std::as_const(otherDeclarations))
        present.insert(declaration.first);
    for (const auto &declaration : other.otherDeclarations)
        if (!present.contains(declaration.first))
            otherDeclarations.append(declaration);
}

// Other's non-empty fields win, Reset included. An unknown declaration named in other is dropped
// here, and all of other's are appended after the kept ones.
void TStyle::Overlay(const TStyle &other)
{
    HasSelector = true;
    auto over = [](QString &mine, const QString &theirs) {
        if (!theirs.isEmpty())
            mine = theirs;
    };
    over(Selector, other.Selector);
    over(Align, other.Align);
    over(Context, other.Context);
    for (int i = 0; i < PropertyCount; ++i)
        over(m_properties[i], other.m_properties[i]);
    QSet<QString> replaced;
    for (const auto &declaration : other.otherDeclarations)
        replaced.insert(declaration.first);
    QList<QPair<QString, QString>> merged;
    for (const auto &declaration : std::as_const(otherDeclarations))
        if (!replaced.contains(declaration.first))
            merged.append(declaration);
    merged += other.otherDeclarations;
    otherDeclarations = merged;
}
