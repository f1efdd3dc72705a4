#pragma once
// One CSS rule in memory: selector, context and one text per CSS property
// that the editor's pages edit, read from normalised rule text and written
// back in one fixed layout.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

class TStyle
{
public:
    static constexpr int PropertyCount = 48;

    // The property names in declaration order.
    static const std::array<QString, PropertyCount> &PropertyNames();
    // Index of a property name (any case) in PropertyNames(), -1 when none.
    static int PropertyIndex(const QString &name);

    // Marks a property the user explicitly cleared: never written out, but
    // a value like any other when styles are merged.
    static const QString Reset;

    TStyle() = default;

    void Parse(const QString &ruleText);
    QString GetRuleText() const;
    QString GetDeclarationText() const;
    void SetAll(const QString &text);
    void Intersect(const TStyle &other);
    void FillMissing(const TStyle &other);
    void Overlay(const TStyle &other);

    // The text of one property ("font-size", any case); empty for a name
    // that is none of the 48.
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &text);
    QString &property(int index) { return m_properties[index]; }
    const QString &property(int index) const { return m_properties[index]; }

    bool HasSelector = false;
    QString Selector;
    QString Align;
    QString Context;

    // Declarations of properties the record does not model (name, value),
    // kept in their order so that writing the rule back loses nothing.
    QList<QPair<QString, QString>> otherDeclarations;

private:
    std::array<QString, PropertyCount> m_properties;
};
