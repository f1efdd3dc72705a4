#pragma once
// Binds the shown document to the editor control of the document window,
// and is the only place that does: holds the editor's interfaces, attaches
// and detaches documents (buffer, colouring, saved selection) and forwards
// caret, selection, text and scroll calls. Every forwarded call swallows
// failures.
#include <QString>

class IGenericTextEditor;
class ITextEditorSelection;
class TVTDocument;
namespace vantor {
class SyntaxColorRequest;
}

class TVTActiveDocument
{
public:
    TVTActiveDocument() = default;
    ~TVTActiveDocument();
    TVTActiveDocument(const TVTActiveDocument &) = delete;
    TVTActiveDocument &operator=(const TVTActiveDocument &) = delete;

    void SetEditor(IGenericTextEditor *E) { Editor = E; }
    IGenericTextEditor *GetEditor() const { return Editor; }
    void SetSelectionInterface(ITextEditorSelection *S) { Selection = S; }
    void SetDocument(TVTDocument *Doc) { Document = Doc; }
    TVTDocument *GetDocument() const { return Document; }
    bool HasDocument() const { return Document != nullptr; }
    // Binds Doc to the editor: the editor shows its buffer and colouring,
    // the selection interface becomes the editor's, the saved selection
    // comes back when asked; then the document window hears of it.
    void AttachDocument(TVTDocument *Doc, bool RestoreSel);
    // Shows Doc in another pane: keeps the shown document's selection,
    // makes Pane the editor and binds Doc to it (Doc null: only the pane).
    void ShowInEditor(IGenericTextEditor *Pane, TVTDocument *Doc, bool RestoreSel);
    void DetachDocument();
    void SaveSelection();
    void DropColorRequest();
    void ReleaseFormatter() { Formatter = nullptr; }
    void RefreshColoring();

    void CursorLeft(bool Select);
    void CursorRight(bool Select);
    void CursorUp(bool Select);
    void CursorDown(bool Select);
    void CursorPageUp(bool Select);
    void CursorPageDown(bool Select);
    void CursorWordLeft(bool Select);
    void CursorWordRight(bool Select);
    void CursorLineStart(bool Select);
    void CursorLineEnd(bool Select);
    void CursorDocStart(bool Select);
    void CursorDocEnd(bool Select);
    void SelectAll();
    void SelectRange(int Start, int Length);
    void ShowSelection();
    int GetSelStart();
    int GetSelLength();

    QString GetSelText();
    void SetSelText(const QString &Text);
    void InsertText(const QString &Text, bool OverwriteSelection);
    void InsertContainer(const QString &StartBlock, const QString &EndBlock, bool OverwriteSelection);
    void SelectLine(int Line);
    void SelectCurrentLine();

    void GetScrollPosition(int &H, int &V);
    void SetScrollPosition(int H, int V);
    void GetScrollRange(int &H, int &V);
    void GetPageSize(int &H, int &V);
    void GetLineSize(int &H, int &V);

private:
    // The text operations act only while a document is open.
    TVTDocument *textDocument() const;
    template<typename F>
    void onSelection(F f);

    IGenericTextEditor *Editor = nullptr;
    ITextEditorSelection *Selection = nullptr;
    IGenericTextEditor *Formatter = nullptr;
    vantor::SyntaxColorRequest *ColorRequest = nullptr;
    TVTDocument *Document = nullptr;
};
