#pragma once
// The decisions of the main frame's deferred start-up that need no window:
// the crash flags under Config\Main, the command line's first argument and
// which documents open first.
//
// Crash flags: "Loaded" (VantorLoaded) is false while a start is under way,
// "EarlryEnd" (VantorCrashed) is true while the program runs and until it
// closes normally. So the next start tells an unfinished start (Loaded
// false) from a run that ended without its close step (Loaded true,
// EarlryEnd true).
#include <QString>
#include <QStringList>

#include <functional>

class TVantorOptions;

enum class TCrashCheck {
    Normal,           // the last run started and closed normally
    ShowCrashNotice,  // the last run ended without its close step
    AskRepair,        // the last start did not finish
};

TCrashCheck CheckCrashFlags(bool Loaded, bool Crashed, bool ShowCrashed, bool SecondCopy);

// Reads the flags and marks this start as under way (Loaded false,
// EarlryEnd true). Returns what the last run left behind.
TCrashCheck BeginStartupCrashCheck(TVantorOptions &Options, bool SecondCopy);
// The start has finished: Loaded true.
void MarkStartupFinished(TVantorOptions &Options);
// The close step has run: EarlryEnd false.
void MarkClosedNormally(TVantorOptions &Options);
// The user accepted the repair question: no new document and no reopened
// session on the next starts.
void ApplyStartupRepair(TVantorOptions &Options);

inline const QString StartupRepairQuestion = QStringLiteral(
    "Vantor did not complete it's start up procedure last time it was run.  This may be because of the "
    "document(s) it was trying to load. If you would like, Vantor can change the following program options "
    "to help start the program normally : \r\n\r\n"
    "\t - Turn \"[Edit][Preferences][Open new document on startup]\" OFF \r\n"
    "\t - Turn \"[Edit][Preferences][Restore last session on startup]\" OFF \r\n"
    "\t - Close any Website that may be opened. \r\n\r\n"
    "Do you want these changes to be made?");

enum class TCommandLineAction { None, OpenDocument, OpenWebSite };

// What argument 1 asks for: an existing file with a document extension
// opens as a document, one ending exactly in ".vws" as a web site; anything
// else (and a missing file) opens nothing. Arguments are the program's
// arguments after the program name.
TCommandLineAction CommandLineAction(const QStringList &Arguments,
                                     const std::function<bool(const QString &Ext)> &IsDocumentExtension);

// The documents the deferred start-up opens after the command line.
struct TFirstDocuments
{
    bool ReadMe = false;         // ProgramFolder + "HTMLHelp/ReadMe.htm"
    bool NewFromNormal = false;  // a new document from the Normal template
    QStringList Reopen;          // the last session's documents, in order
};

TFirstDocuments PlanFirstDocuments(bool ShowReadMe, bool StartWithNewDoc, bool ReopenFiles,
                                   const QString &FilesToReopen);

// Reads and clears the installation's read-me marker: true when the product
// key's string "Version" reads exactly "New" (the value is then deleted).
bool TakeReadMeMarker();
// Writes "VantorPath" and the program version under the product key's "Main".
void WriteVersionValues(const QString &ProgramFolder, const QString &Version, const QString &Revision);
