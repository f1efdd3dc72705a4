#pragma once
// CSS rule text: cleaning and normalising rule text, reading property
// values, expanding shorthand groups into longhands, splitting style-sheet
// text into rules and ordering them for the styles tree.
//
// Positions are 1-based where a routine reports one. Name matching is ASCII
// case-insensitive; values read from rules come back lower-cased, except
// url(...) values, whose case is kept (file names on a web server are
// case-sensitive).
#include <QString>
#include <QStringList>

// The normalised form: CleanRuleText, ExpandShorthands, CollapseBlanks.
QString NormaliseRule(const QString &rule);
QString CleanRuleText(const QString &text);
QString ExpandShorthands(const QString &rule);
QString CollapseBlanks(const QString &text);

// Selector, text after the block, then each declaration through its ";".
void SplitRule(const QString &rule, QStringList &list);
QString DeclarationGroup(const QString &declaration);
// True for the shorthands and longhands that ExpandShorthands rebuilds
// (font, border-top-width, margin, list-style-image, ...); name in any case.
bool IsExpandedProperty(const QString &name);

// Lower-cased value of the first declaration of exactly that property in a
// normalised rule text; empty when the rule has none.
QString GetPropertyValue(const QString &name, const QString &rule);
// The same value with its case kept.
QString GetPropertyValueKeepCase(const QString &name, const QString &rule);

QString ExpandFont(const QString &rule);
QString ExpandBorder(const QString &rule);
QString ExpandMargin(const QString &rule);
QString ExpandPadding(const QString &rule);
QString ExpandBackground(const QString &rule);
QString ExpandListStyle(const QString &rule);
void ExpandBoxValues(QStringList &items);

QString NextFontToken(QString &value);
bool IsBorderWidth(const QString &token);
bool IsColorValue(const QString &token);
bool IsBorderStyle(const QString &token);
QString UnitSuffix(const QString &token);

QString TakeNextRule(QString &text);
QString GetSelectorText(const QString &rule);
QString GetBlockText(const QString &rule);
void SplitGroupedSelectors(QStringList &rules);
void OrderRules(QStringList &rules);
void SelectorWords(const QString &selector, QStringList &list);

QString ValueWithoutUnit(const QString &value);
QString FontFamilyListText(const QString &text);

// The installed screen fonts in comma-text form; the font expansion looks
// unquoted family names up in it. Empty until the styles tree sets it.
void SetInstalledFontList(const QString &commaText);
QString InstalledFontList();

// Comma-text splitting: items separated by commas or runs of blanks, a
// double-quoted item taken whole without its quotes, a trailing comma
// giving an empty last item.
QStringList CommaTextItems(const QString &text);

// ASCII-only lower-casing: keeps every position of the text in place, so
// positions found in the lower-cased copy can cut the original.
QString AsciiLower(const QString &text);
