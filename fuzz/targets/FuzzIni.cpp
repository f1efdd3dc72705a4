// The INI reader: every section, key and value of the file, then one value
// written and read back, which must survive whatever the file held.
#include "FuzzTargets.h"

#include "uIniFile.h"

namespace vantorfuzz {

void FuzzIni(const uint8_t *data, size_t size)
{
    TIniFile ini(ScratchFile(QStringLiteral("site.ini"), data, size));
    try {
        const QStringList sections = ini.ReadSections();
        for (const QString &section : sections) {
            ini.SectionExists(section);
            ini.ReadSectionValues(section);
            for (const QString &key : ini.ReadSection(section)) {
                ini.ReadString(section, key, QString());
                ini.ReadInteger(section, key, 0);
                ini.ReadBool(section, key, false);
            }
        }
        const QString value = QStringLiteral("written value");
        ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Key"), value);
        const QString back = ini.ReadString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString());
        if (back != value)
            Fail("ini", QStringLiteral("a written value reads back as \"%1\"").arg(back));
    } catch (const EIniFileException &) {
        // A file that cannot be read or written is reported with this error.
    }
}

} // namespace vantorfuzz
