/*
 * Rebuilds the Macros menu from a list of entries. Each macro becomes an action that passes its
 * caption to RunMacro when chosen.
 */
#include "uMacroMenu.h"

#include <QAction>
#include <QMenu>

void LoadMacroMenu(QMenu *mnuMacros, const QList<TMacroMenuEntry> &Entries, TRunMacro RunMacro)
{
    if (!mnuMacros)
        return;
    mnuMacros->clear();
    mnuMacros->menuAction()->setEnabled(false);
    if (Entries.isEmpty())
        return;
    // A group entry opens a submenu of the top menu, and later entries go there until the next
    // group, so groups never nest.
    QMenu *parent = mnuMacros;
    for (const TMacroMenuEntry &entry : Entries) {
        if (entry.Group) {
            parent = mnuMacros->addMenu(entry.Caption);
            continue;
        }
        const QString caption = entry.Caption;
        QAction *item = parent->addAction(caption);
        QObject::connect(item, &QAction::triggered, mnuMacros, [RunMacro, caption] {
            if (RunMacro)
                RunMacro(caption);
        });
    }
    mnuMacros->menuAction()->setEnabled(true);
}
