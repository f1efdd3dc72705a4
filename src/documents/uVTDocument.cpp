/*
 * Implements one open document around its own text buffer, undo manager, buffer sink and
 * completion sink, which the constructor makes and links. Buffer edits come back through the sink
 * into TextChanged. TextChanged marks the document dirty and passes the edit on only while the
 * active-document binder shows this document. Text, line, word and undo calls go to the buffer or
 * undo manager, check for null, swallow exceptions and answer with neutral values. Loading and
 * saving report errors to the user and refuse to save over a file whose load failed. The colour,
 * completion and property-group calls do nothing until a language subclass sets the expert and its
 * agents.
 */
#include "uVTDocument.h"

#include "IGenericTextEditor.h"
#include "uDocumentHost.h"
#include "uMDI.h"
#include "uUiServices.h"
#include "uVTActiveDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// A function-local static is built on first use, so the expander exists whatever order the
// program's static objects are initialised in; every document shares this one.
TPublishFieldExpander &publishFieldExpander()
{
    static TPublishFieldExpander expander;
    return expander;
}

// Null while there is no MDI object, so each caller must check before using the binder.
TVTActiveDocument *activeDocument()
{
    return MDI ? MDI->ActiveDocument.get() : nullptr;
}

} // namespace

void SetPublishFieldExpander(TPublishFieldExpander Expander)
{
    // Replaces the expander for every document; an empty function makes ApplyPublishFields return
    // 0 without touching the text.
    publishFieldExpander() = std::move(Expander);
}

TVTDocument::TVTDocument()
{
    try {
        Shown = false;
        // BufferDocument owns the buffer and TextBuffer is the plain pointer the methods use; if a
        // step here throws, the later members stay null, and each method checks for that.
        BufferDocument = std::make_unique<vantor::TextBuffer>();
        BufferSink = std::make_unique<TVantorTextBufferSink>();
        CompletionSink = std::make_unique<TVantorCodeCompletionSink>();
        TextBuffer = BufferDocument.get();
        // The cookie is kept so the destructor can unadvise the same sink.
        SinkCookie = TextBuffer->advise(BufferSink.get());
        UndoManager = std::make_unique<vantor::UndoManager>();
        // Edits to this buffer are recorded in this document's own undo manager, which
        // GetUndoCount and UndoTo read.
        TextBuffer->setUndoManager(UndoManager.get());
        ViewState.clear();
        // The lambda captures this; the destructor unadvises the sink before freeing it, so the
        // handler cannot outlive the document.
        BufferSink->OnBufferEvent17 = [this](int a1, int a2, int a3, int a4) { TextChanged(a1, a2, a3, a4); };
    } catch (...) {
        // A document whose buffer could not be made still exists, without it.
    }
}

TVTDocument::~TVTDocument()
{
    try {
        // The buffer is unhooked first, so it can no longer call the sink or record into the undo
        // manager while those are freed.
        if (TextBuffer) {
            TextBuffer->setUndoManager(nullptr);
            TextBuffer->unadvise(SinkCookie);
        }
        ViewState.clear();
        ColorOptions = nullptr;
        ColorAgent = nullptr;
        PropertyGroupAgent = nullptr;
        // The expert's links to the undo manager and buffer are cut before it is destroyed, which
        // happens before those objects are freed below.
        if (Expert) {
            Expert->setUndoManager(nullptr);
            Expert->setTextBuffer(nullptr);
            Expert.reset();
        }
        CompletionSink.reset();
        CodeComplete = nullptr;
        CandidateList = nullptr;
        UndoManager.reset();
        TextBuffer = nullptr;
        BufferSink.reset();
        BufferDocument.reset();
    } catch (...) {
        // Nothing may leave a destructor: what could not be released is left.
    }
}

void TVTDocument::SetDirty(bool Value)
{
    // DirtyChanged fires only on a real change: the first edit after a save emits true, and later
    // edits emit nothing.
    if (m_dirty == Value)
        return;
    m_dirty = Value;
    emit DirtyChanged(Value);
}

void TVTDocument::TextChanged(int A1, int A2, int A3, int A4)
{
    SetDirty(true);
    TVTActiveDocument *active = activeDocument();
    // Edits to a document that is not the one shown, for example from SetText, still mark it dirty
    // but do not reach OnTextChanged.
    if (OnTextChanged && active && active->GetDocument() == this)
        OnTextChanged(A1, A2, A3, A4);
}

int TVTDocument::GetTokenAt(int Pos, int &Start, int &Length)
{
    Start = Pos;
    Length = 0;
    try {
        // Start and Length keep Pos and 0 when there is no word. The result is 1 for a word whose
        // character at Pos is not whitespace, and 0 otherwise. It is never negative, so
        // ConvertTagCase walks a plain document to its end.
        if (!TextBuffer || !TextBuffer->wordRange(Pos, &Start, &Length))
            return 0;
        return TextBuffer->charAt(Pos).isSpace() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

int TVTDocument::GetColorClassCount()
{
    // A plain document has no colour classes; the language subclass overrides both.
    return -1;
}

const vantor::SyntaxColorClass *TVTDocument::GetColorClass(int)
{
    return nullptr;
}

void TVTDocument::LoadColorSettings() {}

bool TVTDocument::LoadFromFile(const QString &FileName)
{
    bool Result = true;
    TBusyCursor hourGlass;
    // The busy cursor stays for the whole call; processing events first lets the window repaint
    // with it before a long load blocks.
    QCoreApplication::processEvents();
    QString message = QStringLiteral("An error occurred while trying to open the file %1.");
    vantor::FileResult r;
    try {
        if (TextBuffer)
            r = TextBuffer->load(FileName);
        else
            r.error = QStringLiteral("No text buffer");
    } catch (...) {
        r.ok = false;
    }
    if (!r.ok) {
        Result = false;
        // The absolute path is stored, so a later save under another spelling of the same path is
        // also refused.
        m_failedLoadPath = QFileInfo(FileName).absoluteFilePath();
        // Only an out-of-memory failure changes the wording; %1 is filled with the file name as
        // the caller gave it.
        if (r.outOfMemory)
            message = QStringLiteral("There was insufficient memory available to open the file %1.");
        DocumentMessages().ShowError(message.arg(FileName));
    } else {
        // A successful load lifts the save block for the path that failed.
        m_failedLoadPath.clear();
    }
    return Result;
}

bool TVTDocument::SaveToFile(const QString &FileName, bool *EncodingChanged)
{
    if (EncodingChanged)
        *EncodingChanged = false;
    bool Result = true;
    TBusyCursor hourGlass;
    const QFileInfo info(FileName);
    // Read-only only when the file exists and its owner write bit is clear; a new file is never
    // read-only.
    const bool readOnly = info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
    bool ok = false;
    try {
        // A file whose load failed is not what this buffer holds: never
        // write over it.
        if (TextBuffer && !readOnly && info.absoluteFilePath() != m_failedLoadPath) {
            // EncodingChanged is only set when a save is actually attempted; otherwise it keeps
            // the false written above.
            const vantor::FileResult r = TextBuffer->save(FileName);
            ok = r.ok;
            if (EncodingChanged)
                *EncodingChanged = r.encodingChanged;
        }
    } catch (...) {
        ok = false;
    }
    // The same error covers a refused save and a failed one. For example, a save to a path whose
    // load failed shows the plain message, and a save to a read-only file adds the read-only
    // sentence.
    if (!ok) {
        Result = false;
        QString message = QStringLiteral("An error occurred while trying to save the file %1.").arg(FileName);
        if (readOnly)
            message += QStringLiteral(" It is currently marked as read only.");
        DocumentMessages().ShowError(message);
    }
    return Result;
}

int TVTDocument::GetLength()
{
    try {
        // Without a buffer the length is 0, so GetText yields an empty string and AppendText
        // inserts at 0.
        return TextBuffer ? TextBuffer->length() : 0;
    } catch (...) {
        return 0;
    }
}

QString TVTDocument::GetText()
{
    return GetTextRange(0, GetLength());
}

void TVTDocument::SetText(const QString &Text)
{
    // The whole text is replaced in one replace call marked UndoReplace, not deleted and inserted
    // in two steps.
    ReplaceText(0, GetLength(), Text);
}

QString TVTDocument::GetTextRange(int Start, int Count)
{
    try {
        return TextBuffer ? TextBuffer->textRange(Start, Count) : QString();
    } catch (...) {
        return {};
    }
}

void TVTDocument::ReplaceText(int Start, int Count, const QString &Text)
{
    try {
        if (TextBuffer)
            TextBuffer->replace(Start, Count, Text, 1, vantor::UndoReplace);
    } catch (...) {
        // A failing buffer or language object leaves the document as it was; callers go on.
    }
}

void TVTDocument::InsertText(int Pos, const QString &Text)
{
    try {
        if (TextBuffer)
            TextBuffer->insert(Pos, Text, 1, vantor::UndoInsert);
    } catch (...) {
        // A failing buffer or language object leaves the document as it was; callers go on.
    }
}

void TVTDocument::AppendText(const QString &Text)
{
    InsertText(GetLength(), Text);
}

int TVTDocument::GetLineCount()
{
    try {
        // One line is reported without a buffer, matching an empty text.
        return TextBuffer ? TextBuffer->lineCount() : 1;
    } catch (...) {
        return 1;
    }
}

int TVTDocument::GetLineFromPosition(int Pos)
{
    try {
        return TextBuffer ? TextBuffer->lineFromPosition(Pos) : 0;
    } catch (...) {
        return 0;
    }
}

int TVTDocument::GetLineStart(int Line)
{
    try {
        return TextBuffer ? TextBuffer->lineStart(Line) : 0;
    } catch (...) {
        return 0;
    }
}

int TVTDocument::GetLineLength(int Line)
{
    try {
        return TextBuffer ? TextBuffer->lineLength(Line) : 0;
    } catch (...) {
        return 0;
    }
}

bool TVTDocument::GetWordRange(int Pos, int &Start, int &Length)
{
    try {
        return TextBuffer && TextBuffer->wordRange(Pos, &Start, &Length);
    } catch (...) {
        return false;
    }
}

bool TVTDocument::FindWordEnd(int Pos, int &EndPos)
{
    try {
        return TextBuffer && TextBuffer->wordEnd(Pos, &EndPos);
    } catch (...) {
        return false;
    }
}

bool TVTDocument::FindWordStart(int Pos, int &StartPos)
{
    try {
        return TextBuffer && TextBuffer->wordStart(Pos, &StartPos);
    } catch (...) {
        return false;
    }
}

int TVTDocument::GetUndoCount()
{
    // Counts are 0 and descriptions empty without an undo manager.
    return UndoManager ? UndoManager->undoCount() : 0;
}

int TVTDocument::GetRedoCount()
{
    return UndoManager ? UndoManager->redoCount() : 0;
}

QString TVTDocument::GetUndoDescription(int Index)
{
    return UndoManager ? UndoManager->undoDescription(Index) : QString();
}

QString TVTDocument::GetRedoDescription(int Index)
{
    return UndoManager ? UndoManager->redoDescription(Index) : QString();
}

void TVTDocument::UndoTo(int Index)
{
    try {
        if (UndoManager)
            UndoManager->undoTo(Index);
    } catch (...) {
        // A failing buffer or language object leaves the document as it was; callers go on.
    }
}

void TVTDocument::RedoTo(int Index)
{
    try {
        if (UndoManager)
            UndoManager->redoTo(Index);
    } catch (...) {
        // A failing buffer or language object leaves the document as it was; callers go on.
    }
}

void TVTDocument::SaveSelection()
{
    // The values come from the binder's current editor, so the caller must make sure that the
    // binder shows this document.
    if (TVTActiveDocument *active = activeDocument()) {
        SavedSelLength = active->GetSelLength();
        SavedSelStart = active->GetSelStart();
    }
}

void TVTDocument::AddColorRequest(IGenericTextEditor *Formatter, vantor::SyntaxColorRequest *&Request)
{
    // Nothing happens when a request already exists (no second request is made), when no colour
    // agent is set (plain documents), or when there is no formatter.
    if (Request || !ColorAgent || !Formatter)
        return;
    Request = Formatter->NewColorRequest(ColorAgent);
}

void TVTDocument::RemoveColorRequest(vantor::SyntaxColorRequest *&Request)
{
    // The editor holds its request by a guarded pointer: deleting the
    // request uninstalls it there.
    delete Request;
    // The caller's pointer is nulled, so a second call deletes nothing and a later AddColorRequest
    // can make a new request.
    Request = nullptr;
}

bool TVTDocument::GetColorStyle(int Index, vantor::SyntaxColorStyle &Style)
{
    return ColorOptions && ColorOptions->getStyle(Index, Style);
}

void TVTDocument::SetColorStyle(int Index, vantor::SyntaxColorStyle Style)
{
    if (ColorOptions)
        ColorOptions->setStyle(Index, Style);
}

void TVTDocument::ApplyColorStyles()
{
    if (ColorOptions)
        ColorOptions->apply();
}

void TVTDocument::RefreshLanguage(bool Flag)
{
    if (Expert)
        Expert->refresh(Flag);
}

void TVTDocument::Refresh()
{
    // The same as RefreshLanguage(true).
    if (Expert)
        RefreshLanguage(true);
}

bool TVTDocument::GetSelectionPropertyGroup(vantor::PropertyGroup &Group)
{
    TVTActiveDocument *active = activeDocument();
    // The selection is read from the binder, not from this document. The result is false without
    // an agent (plain documents), without a binder, or when the binder shows no document.
    if (!PropertyGroupAgent || !active || !active->HasDocument())
        return false;
    try {
        return PropertyGroupAgent->propertyGroup(active->GetSelStart(), active->GetSelLength(), Group);
    } catch (...) {
        return false;
    }
}

void TVTDocument::CancelCodeCompletion()
{
    if (CodeComplete)
        CodeComplete->stop();
}

void TVTDocument::StartCodeCompletion(int Start, int Length)
{
    try {
        // The candidate list is passed as SetCandidateList left it, which may still be null.
        if (CodeComplete)
            CodeComplete->start(CandidateList, Start, Length, true);
    } catch (...) {
        // A failing buffer or language object leaves the document as it was; callers go on.
    }
}

void TVTDocument::UpdateCodeCompletion()
{
    try {
        if (CodeComplete)
            CodeComplete->update();
    } catch (...) {
        // A failing buffer or language object leaves the document as it was; callers go on.
    }
}

bool TVTDocument::GetCodeCompletionRange(TCompletionRange &Range)
{
    if (!CodeComplete)
        return false;
    int start = 0, length = 0;
    // Range is left untouched whenever false is returned.
    if (!CodeComplete->range(&start, &length))
        return false;
    Range.Start = start;
    Range.Length = length;
    return true;
}

int TVTDocument::ConvertTagCase(bool Upper)
{
    // The language is refreshed first, so the tokens match the current text.
    RefreshLanguage(true);
    const QString text = GetText();
    QString converted;
    converted.reserve(text.size());
    int count = 0;
    int Pos = 0;
    const int length = int(text.size());
    while (Pos < length) {
        int Start = Pos, Len = 0;
        const int Kind = GetTokenAt(Pos, Start, Len);
        // A negative kind ends the walk, for example when the HTML tokenizer reaches the end; the
        // untouched rest is copied after the loop.
        if (Kind < 0)
            break;
        // A token must move the walk on; anything else ends it.
        if (Start > Pos || Start + Len <= Pos) {
            // For example, at Pos 5 a token with Start 8 does not cover Pos, so it becomes the
            // single character at 5 and the walk moves to 6. A token with Start 3 and Len 4 covers
            // Pos and is kept.
            Start = Pos;
            Len = 1;
        }
        // The slice runs from Pos to the token's end, because text before Pos was emitted on an
        // earlier pass.
        const QString token = text.mid(Pos, Start + Len - Pos);
        if (vantor::isTagNameToken(Kind)) {
            converted += Upper ? token.toUpper() : token.toLower();
            ++count;
        } else {
            converted += token;
        }
        Pos = Start + Len;
    }
    if (Pos < length)
        converted += text.mid(Pos);
    // An unchanged text is not set again, so the document is not marked dirty. The count still
    // includes tag names that were already in the target case.
    if (converted != text)
        SetText(converted);
    return count;
}

int TVTDocument::ApplyPublishFields()
{
    try {
        const TPublishFieldExpander &expand = publishFieldExpander();
        // With no expander installed, the text stays and 0 is returned.
        if (!expand)
            return 0;
        int count = 0;
        const QString text = GetText();
        const QString result = expand(text, FileName, count);
        // An empty result never wipes the text, but the expander's count is still returned.
        if (!result.isEmpty() && result != text)
            SetText(result);
        return count;
    } catch (...) {
        return 0;
    }
}

void TVTDocument::SetOnBufferChange(TBufferEvent3 Handler)
{
    // Each setter replaces the previous handler; it is ignored when the sink was never made.
    if (BufferSink)
        BufferSink->OnBufferEvent15 = std::move(Handler);
}

void TVTDocument::SetOnBufferChange2(TBufferEvent3 Handler)
{
    if (BufferSink)
        BufferSink->OnBufferEvent19 = std::move(Handler);
}

void TVTDocument::SetOnBufferChange3(TNotifyEvent Handler)
{
    if (BufferSink)
        BufferSink->OnBufferEvent18 = std::move(Handler);
}

void TVTDocument::SetOnBufferChange4(TBufferEvent2 Handler)
{
    if (BufferSink)
        BufferSink->OnBufferEvent16 = std::move(Handler);
}

void TVTDocument::SetOnCompletion1(TNotifyEvent Handler)
{
    // These handlers run when the completion service reports through its sink; each setter
    // replaces any earlier handler.
    if (CompletionSink)
        CompletionSink->OnCompletionEvent1 = std::move(Handler);
}

void TVTDocument::SetOnCompletion2(TNotifyEvent Handler)
{
    if (CompletionSink)
        CompletionSink->OnCompletionEvent2 = std::move(Handler);
}

void TVTDocument::SetOnCompletion3(TNotifyEvent Handler)
{
    if (CompletionSink)
        CompletionSink->OnCompletionEvent3 = std::move(Handler);
}
