/*
 * Stores named font lists as string values under the product key's Config\Fonts. Each call opens
 * its own registry object. Names come from the key's value names. Values that are not string-typed
 * read as empty and never match in FindFontSet.
 */
#include "uFontSets.h"

#include "uRegistry.h"
#include "uVantorReg.h"

namespace {
const QString kFontsKey = QStringLiteral("Config\\Fonts");

QString readSet(TRegistry &reg, const QString &name)
{
    // Any other value type gives an empty text instead of being read.
    if (reg.GetDataType(name) != rdString && reg.GetDataType(name) != rdExpandString)
        return QString();
    return reg.ReadString(name);
}

// Only A to Z fold; other letters compare as they are.
QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}
}

void GetFontSetNames(QStringList &List)
{
    TRegistry reg;
    // If the key cannot be opened, List is left as it was. Otherwise it is replaced.
    if (!OpenProductKey(&reg, kFontsKey, true))
        return;
    List = reg.GetValueNames();
}

QString ReadFontSet(const QString &Name)
{
    TRegistry reg;
    if (!OpenProductKey(&reg, kFontsKey, true))
        return QString();
    return readSet(reg, Name);
}

void WriteFontSet(const QString &Name, const QString &FontList)
{
    TRegistry reg;
    if (OpenProductKey(&reg, kFontsKey, true))
        reg.WriteString(Name, FontList);
}

int FindFontSet(const QStringList &Names, const QString &FontList)
{
    // One leading "_" is dropped before comparing, and case is folded for A to Z only. Example:
    // "_Arial" and "arial" match.
    const QString wanted = asciiLower(FontList.startsWith(u'_') ? FontList.mid(1) : FontList);
    TRegistry reg;
    if (!OpenProductKey(&reg, kFontsKey, true))
        return -1;
    int found = -1;
    for (int i = 0; i < Names.size(); ++i) {
        const TRegDataType type = reg.GetDataType(Names.at(i));
        if ((type == rdString || type == rdExpandString) && asciiLower(reg.ReadString(Names.at(i))) == wanted)
            found = i;
    }
    return found;
}
