/*
 * Opens a target in a browser chosen in this order: the last browser recorded in the options, then
 * the first entry under the Options\Browsers registry key, which is then recorded as the last
 * browser. When neither gives a browser, the user is asked whether to open the Browsers
 * preferences page.
 */
#include "uDDE.h"
#include "uFailures.h"

#include "fDoc.h"
#include "uDocFiles.h"
#include "uFileCommands.h"
#include "uOptions.h"
#include "uVantorReg.h"

void ViewInLastBrowser(const QString &Target)
{
    try {
        const QString last = VantorOptions ? VantorOptions->LastBrowserUsed() : QString();
        // The text KeyNotExist counts the same as an empty setting.
        if (!last.isEmpty() && last != QLatin1String("KeyNotExist")) {
            docfiles::StartBrowser(last, Target);
            return;
        }
        QString first;
        TVantorReg *reg = EnsureVantorReg();
        if (OpenProductKey(reg, QStringLiteral("Options\\Browsers"), false)) {
            const QStringList names = reg->GetValueNames();
            if (!names.isEmpty())
                first = reg->ReadString(names.first());
        }
        if (!first.isEmpty()) {
            docfiles::StartBrowser(first, Target);
            if (VantorOptions)
                VantorOptions->SetLastBrowserUsed(first);
            return;
        }
        if (DocWindowPrompts().AskYesNo(QStringLiteral(
                "You need to select a browser before you can view this site.\r\nWould you like to select one now?")))
            ShowPreferencesPage(QStringLiteral("Browsers"));
    } catch (...) {
        // Any exception is reported under the function's name and does not propagate.
        ReportFailure(QStringLiteral("ViewInLastBrowser"), CurrentExceptionText());
    }
}
