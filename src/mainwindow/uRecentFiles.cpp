/*
 * Keeps the File menu's recent-document list as a plain QStringList. Pure helpers add, promote and
 * caption entries, and two registry routines load and store the list. The stored form has one
 * value per entry, named by the path. WriteRecentFileList deletes and recreates the key so the
 * values follow list order.
 */
#include "uRecentFiles.h"
#include "uFailures.h"

#include "uRegistry.h"
#include "uVantorReg.h"

void AddRecentFile(QStringList &List, const QString &FileName)
{
    if (FileName.isEmpty() || List.contains(FileName))
        return;
    List.prepend(FileName);
    // Prepending can push the list to eleven entries; the loop trims it back from the oldest end.
    while (List.size() > MaxRecentFiles)
        List.removeLast();
}

void PromoteRecentFile(QStringList &List, int Index)
{
    if (Index <= 0 || Index >= List.size())
        return;
    List.move(Index, 0);
}

QString RecentFileCaption(int Index, const QString &Path)
{
    return QLatin1Char('&') + QString::number(Index + 1) + QLatin1Char(' ') + Path;
}

QString RecentFilePathFromCaption(const QString &Caption)
{
    // Splits at the first blank only, so a path with blanks survives: "&3 /a b/c.doc" gives "/a
    // b/c.doc".
    const qsizetype blank = Caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : Caption.mid(blank + 1);
}

void ReadRecentFileList(TRegistry &Reg, QStringList &List)
{
    List.clear();
    try {
        if (!OpenProductKey(&Reg, RecentFilesKey, false))
            return;
        const QStringList names = Reg.GetValueNames();
        for (const QString &name : names) {
            if (List.size() >= MaxRecentFiles)
                break;
            // Empty and repeated value names are skipped, so a stored key never yields duplicates.
            if (!name.isEmpty() && !List.contains(name))
                List.append(name);
        }
        Reg.CloseKey();
    } catch (...) {
        ReportFailure(QStringLiteral("ReadRecentFileList"), CurrentExceptionText());
    }
}

bool WriteRecentFileList(TRegistry &Reg, const QStringList &List)
{
    try {
        // The key is rebuilt so that the stored order is the list order.
        if (!OpenProductKey(&Reg, QString(), true))
            return false;
        Reg.DeleteKey(RecentFilesKey);
        if (!OpenProductKey(&Reg, RecentFilesKey, true))
            return false;
        for (int i = 0; i < List.size() && i < MaxRecentFiles; ++i)
            Reg.WriteString(List[i], QString());
        Reg.CloseKey();
        return true;
    } catch (...) {
        return false;
    }
}
