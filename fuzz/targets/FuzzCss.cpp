// CSS text: style-sheet text split into rules, each rule cleaned, expanded,
// split and read into a TStyle record and written back.
#include "FuzzTargets.h"

#include "uCssColors.h"
#include "uCssText.h"
#include "uStyle.h"

namespace vantorfuzz {

void FuzzCss(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 in the input turns into replacement characters rather than stopping the
    // target.
    QString sheet = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList rules;
    while (!sheet.isEmpty()) {
        const qsizetype before = sheet.size();
        const QString rule = TakeNextRule(sheet);
        if (!rule.isEmpty())
            rules << rule;
        // TakeNextRule must shorten the sheet on every call. Without this check, a call that left
        // the size unchanged would spin the loop forever, so it fails at once.
        if (sheet.size() >= before)
            Fail("css", QStringLiteral("TakeNextRule makes no progress at %1 characters").arg(before));
    }
    // Grouped selectors are split and the rules reordered in place before each rule is read below.
    SplitGroupedSelectors(rules);
    OrderRules(rules);
    for (const QString &rule : std::as_const(rules)) {
        const QString normal = NormaliseRule(rule);
        QStringList parts;
        SplitRule(normal, parts);
        for (const QString &part : std::as_const(parts))
            DeclarationGroup(part);
        QStringList words;
        SelectorWords(GetSelectorText(normal), words);
        GetBlockText(normal);
        GetPropertyValue(QStringLiteral("font-family"), normal);
        GetPropertyValueKeepCase(QStringLiteral("background-image"), normal);
        NormalizeCssColor(GetPropertyValue(QStringLiteral("color"), normal));
        FontFamilyListText(GetPropertyValue(QStringLiteral("font-family"), normal));

        // The rule is parsed, written back as rule text and parsed again, so the writer's output
        // goes through the reader. The merges then combine the two parses and the first parse's
        // declaration text.
        TStyle style;
        style.Parse(rule);
        TStyle again;
        again.Parse(style.GetRuleText());
        again.GetDeclarationText();
        TStyle merged;
        merged.SetAll(style.GetDeclarationText());
        merged.Intersect(again);
        merged.FillMissing(style);
        merged.Overlay(again);
    }
    // The whole input is also fed, undivided, to the single-value helpers.
    const QString whole = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    CommaTextItems(whole);
    HexToColor(whole);
    QStringList boxes = whole.split(QLatin1Char(' '));
    // ExpandBoxValues is given at most eight space-separated values; longer inputs skip it.
    if (boxes.size() <= 8)
        ExpandBoxValues(boxes);
}

} // namespace vantorfuzz
