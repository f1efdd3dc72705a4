#include "uVTActiveDocument.h"

#include "IGenericTextEditor.h"
#include "uDocumentHost.h"
#include "uFailures.h"
#include "uMDI.h"
#include "uVTDocument.h"

TVTActiveDocument::~TVTActiveDocument()
{
    // The bound document may already be gone: drop the request directly.
    delete ColorRequest;
}

void TVTActiveDocument::AttachDocument(TVTDocument *Doc, bool RestoreSel)
{
    if (!Doc) {
        DetachDocument();
        return;
    }
    DropColorRequest();
    if (!Formatter)
        Formatter = Editor;
    Document = Doc;
    // The one place a document meets an editor pane: the pane shows the
    // document's buffer with its colouring, and the adapter works through
    // the pane's selection.
    if (Editor) {
        Editor->SetDocument(Doc->GetTextBuffer());
        if (!ReportFailures(QStringLiteral("colouring the document"), [&] { Editor->SetColoring(Doc->GetExpert()); }))
            Editor->SetColoring(nullptr);
        Selection = Editor->GetSelectionInterface();
        if (RestoreSel)
            SelectRange(Doc->SavedSelStart, Doc->SavedSelLength);
    }
    // The window brings its own view up to date (pane titles and the like).
    if (MDI) {
        if (IDocumentWindow *window = MDI->GetActiveWindow())
            window->AttachActiveDocument(RestoreSel);
    }
    if (Formatter) {
        Formatter->SetColorRequest(nullptr);
        Document->AddColorRequest(Formatter, ColorRequest);
    }
}

void TVTActiveDocument::ShowInEditor(IGenericTextEditor *Pane, TVTDocument *Doc, bool RestoreSel)
{
    if (Document)
        SaveSelection();
    Editor = Pane;
    if (!Doc)
        return;
    ReleaseFormatter();
    AttachDocument(Doc, RestoreSel);
}

void TVTActiveDocument::DetachDocument()
{
    DropColorRequest();
    Document = nullptr;
    if (Formatter)
        Formatter->SetColorRequest(nullptr);
    Selection = nullptr;
    Formatter = nullptr;
}

void TVTActiveDocument::SaveSelection()
{
    if (Document)
        Document->SaveSelection();
}

void TVTActiveDocument::DropColorRequest()
{
    if (!ColorRequest)
        return;
    if (Document) {
        Document->RemoveColorRequest(ColorRequest);
    } else {
        delete ColorRequest;
        ColorRequest = nullptr;
    }
}

void TVTActiveDocument::RefreshColoring()
{
    try {
        if (ColorRequest)
            ColorRequest->refresh();
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

template<typename F>
void TVTActiveDocument::onSelection(F f)
{
    try {
        if (Selection)
            f(Selection);
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::CursorLeft(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->MoveLeft(1, Select, true); });
}

void TVTActiveDocument::CursorRight(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->MoveRight(1, Select, true); });
}

void TVTActiveDocument::CursorUp(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->MoveUp(1, Select, true); });
}

void TVTActiveDocument::CursorDown(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->MoveDown(1, Select, true); });
}

void TVTActiveDocument::CursorPageUp(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->PageUp(1, Select, true); });
}

void TVTActiveDocument::CursorPageDown(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->PageDown(1, Select, true); });
}

void TVTActiveDocument::CursorWordLeft(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->WordLeft(1, Select, true); });
}

void TVTActiveDocument::CursorWordRight(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->WordRight(1, Select, true); });
}

void TVTActiveDocument::CursorLineStart(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->LineStart(Select, true); });
}

void TVTActiveDocument::CursorLineEnd(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->LineEnd(Select, true); });
}

void TVTActiveDocument::CursorDocStart(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->DocStart(Select, true); });
}

void TVTActiveDocument::CursorDocEnd(bool Select)
{
    onSelection([&](ITextEditorSelection *s) { s->DocEnd(Select, true); });
}

void TVTActiveDocument::SelectAll()
{
    onSelection([&](ITextEditorSelection *s) { s->SelectAll(true); });
}

void TVTActiveDocument::SelectRange(int Start, int Length)
{
    onSelection([&](ITextEditorSelection *s) { s->SetSelection(Start, Start + Length, true); });
}

void TVTActiveDocument::ShowSelection()
{
    onSelection([&](ITextEditorSelection *s) { s->ShowSelection(); });
}

int TVTActiveDocument::GetSelStart()
{
    int result = 0;
    onSelection([&](ITextEditorSelection *s) { result = s->GetStart(); });
    return result;
}

int TVTActiveDocument::GetSelLength()
{
    int result = 0;
    onSelection([&](ITextEditorSelection *s) { result = s->GetLength(); });
    return result;
}

TVTDocument *TVTActiveDocument::textDocument() const
{
    if (!MDI || MDI->GetCount() < 1)
        return nullptr;
    return Document;
}

QString TVTActiveDocument::GetSelText()
{
    try {
        if (TVTDocument *doc = textDocument())
            return doc->GetTextRange(GetSelStart(), GetSelLength());
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
    return {};
}

void TVTActiveDocument::SetSelText(const QString &Text)
{
    try {
        if (TVTDocument *doc = textDocument())
            doc->ReplaceText(GetSelStart(), GetSelLength(), Text);
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::InsertText(const QString &Text, bool OverwriteSelection)
{
    try {
        if (TVTDocument *doc = textDocument())
            doc->ReplaceText(GetSelStart(), OverwriteSelection ? GetSelLength() : 0, Text);
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::InsertContainer(const QString &StartBlock, const QString &EndBlock, bool OverwriteSelection)
{
    try {
        if (!textDocument())
            return;
        const int S = GetSelStart();
        const int L = GetSelLength();
        const QString T = GetSelText();
        const QString text = StartBlock + T + EndBlock;
        InsertText(text, true);
        if (!OverwriteSelection)
            SelectRange(S + int(StartBlock.size()), L);
        else if (L > 0)
            SelectRange(S, int(text.size()));
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::SelectLine(int Line)
{
    try {
        if (TVTDocument *doc = textDocument())
            SelectRange(doc->GetLineStart(Line), doc->GetLineLength(Line));
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::SelectCurrentLine()
{
    try {
        if (TVTDocument *doc = textDocument())
            SelectLine(doc->GetLineFromPosition(GetSelStart()));
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::GetScrollPosition(int &H, int &V)
{
    H = V = 0;
    try {
        if (Editor)
            Editor->GetScrollPosition(H, V);
    } catch (...) {
        H = V = 0;
    }
}

void TVTActiveDocument::SetScrollPosition(int H, int V)
{
    try {
        if (Editor)
            Editor->SetScrollPosition(H, V);
    } catch (...) {
        // A failing editor call does nothing: a forwarded call never breaks the command that made it.
    }
}

void TVTActiveDocument::GetScrollRange(int &H, int &V)
{
    H = V = 0;
    try {
        if (Editor)
            Editor->GetScrollRange(H, V);
    } catch (...) {
        H = V = 0;
    }
}

void TVTActiveDocument::GetPageSize(int &H, int &V)
{
    H = V = 0;
    try {
        if (Editor)
            Editor->GetPageSize(H, V);
    } catch (...) {
        H = V = 0;
    }
}

void TVTActiveDocument::GetLineSize(int &H, int &V)
{
    H = V = 0;
    try {
        if (Editor)
            Editor->GetLineSize(H, V);
    } catch (...) {
        H = V = 0;
    }
}
