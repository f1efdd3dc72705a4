/*
 * Makes the deferred start-up's decisions without touching a window. CheckCrashFlags classifies
 * what the last run left behind. BeginStartupCrashCheck, MarkStartupFinished and
 * MarkClosedNormally then set the flags in the order a run passes through them. CommandLineAction
 * and PlanFirstDocuments choose what opens first. Two registry routines take the read-me marker
 * and store the program version, reporting any exception instead of letting it escape.
 */
#include "uStartupState.h"
#include "uFailures.h"

#include "uDocFiles.h"
#include "uOptions.h"
#include "uVantorReg.h"

#include <QFileInfo>

TCrashCheck CheckCrashFlags(bool Loaded, bool Crashed, bool ShowCrashed, bool SecondCopy)
{
    // An unfinished start outranks every other flag, even in a second copy of the program.
    if (!Loaded)
        return TCrashCheck::AskRepair;
    if (Crashed && ShowCrashed && !SecondCopy)
        return TCrashCheck::ShowCrashNotice;
    return TCrashCheck::Normal;
}

TCrashCheck BeginStartupCrashCheck(TVantorOptions &Options, bool SecondCopy)
{
    const TCrashCheck check = CheckCrashFlags(Options.VantorLoaded(), Options.VantorCrashed(),
                                              Options.ShowVantorCrashed(), SecondCopy);
    // The flags must be read before these writes. The writes mark this start as under way until
    // MarkStartupFinished, and this run as crashed until MarkClosedNormally.
    Options.SetVantorLoaded(false);
    Options.SetVantorCrashed(true);
    return check;
}

void MarkStartupFinished(TVantorOptions &Options)
{
    Options.SetVantorLoaded(true);
}

void MarkClosedNormally(TVantorOptions &Options)
{
    Options.SetVantorCrashed(false);
}

void ApplyStartupRepair(TVantorOptions &Options)
{
    Options.SetStartWithNewDoc(false);
    Options.SetReopenFiles(false);
}

TCommandLineAction CommandLineAction(const QStringList &Arguments,
                                     const std::function<bool(const QString &Ext)> &IsDocumentExtension)
{
    if (Arguments.isEmpty() || Arguments.first().isEmpty())
        return TCommandLineAction::None;
    const QFileInfo file(Arguments.first());
    if (!file.isFile())
        return TCommandLineAction::None;
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension keeps its dot and is taken after the last one: "Report.final.doc" gives
    // ".doc", and a name without a dot gives an empty extension.
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    if (IsDocumentExtension && IsDocumentExtension(ext))
        return TCommandLineAction::OpenDocument;
    if (ext == QLatin1String(".vws"))
        return TCommandLineAction::OpenWebSite;
    return TCommandLineAction::None;
}

TFirstDocuments PlanFirstDocuments(bool ShowReadMe, bool StartWithNewDoc, bool ReopenFiles,
                                   const QString &FilesToReopen)
{
    TFirstDocuments plan;
    const QStringList reopen = docfiles::SplitReopenList(FilesToReopen);
    if (ShowReadMe)
        plan.ReadMe = true;
    else if (StartWithNewDoc && (!ReopenFiles || reopen.isEmpty())) {
        plan.NewFromNormal = true;
        return plan;
    }
    if (ReopenFiles)
        plan.Reopen = reopen;
    return plan;
}

bool TakeReadMeMarker()
{
    bool readMe = false;
    try {
        TVantorReg *reg = EnsureVantorReg();
        // Drops whatever key the shared registry object has open, then opens the product key by
        // its path from the root.
        reg->CloseKey();
        if (reg->OpenKey(QStringLiteral("\\") + QString(VantorProductKey), false)) {
            const QString version = QStringLiteral("Version");
            if (reg->ValueExists(version) && reg->GetDataType(version) == rdString
                && reg->ReadString(version) == QLatin1String("New")) {
                readMe = true;
                reg->DeleteValue(version);
            }
            reg->CloseKey();
        }
    } catch (...) {
        ReportFailure(QStringLiteral("TakeReadMeMarker"), CurrentExceptionText());
    }
    return readMe;
}

void WriteVersionValues(const QString &ProgramFolder, const QString &Version, const QString &Revision)
{
    try {
        TVantorReg *reg = EnsureVantorReg();
        if (OpenProductKey(reg, QStringLiteral("Main"), true)) {
            reg->WriteString(QStringLiteral("VantorPath"), ProgramFolder);
            reg->WriteString(QStringLiteral("Version"),
                             Revision.isEmpty() ? Version : Version + QLatin1Char('.') + Revision);
        }
        // Runs whether or not the open succeeded.
        reg->CloseKey();
    } catch (...) {
        ReportFailure(QStringLiteral("WriteVersionValues"), CurrentExceptionText());
    }
}
