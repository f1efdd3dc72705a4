#pragma once
// The editor control as the documents and the active-document adapter call
// it: its Document property, its colouring, its selection interface and its
// scroll state. The editor widget (TGenericTextEditor) implements both
// interfaces; the document model never sees the widget itself.
namespace vantor {
class LanguageExpert;
class SyntaxColorRequest;
class TextBuffer;
} // namespace vantor

// The editor's selection interface. Positions are characters; with Select
// a move extends the selection from its anchor instead of collapsing it.
class ITextEditorSelection
{
public:
    virtual ~ITextEditorSelection() = default;

    virtual void MoveLeft(int Count, bool Select, bool Flag) = 0;
    virtual void MoveRight(int Count, bool Select, bool Flag) = 0;
    virtual void MoveUp(int Count, bool Select, bool Flag) = 0;
    virtual void MoveDown(int Count, bool Select, bool Flag) = 0;
    virtual void PageUp(int Count, bool Select, bool Flag) = 0;
    virtual void PageDown(int Count, bool Select, bool Flag) = 0;
    virtual void WordLeft(int Count, bool Select, bool Flag) = 0;
    virtual void WordRight(int Count, bool Select, bool Flag) = 0;
    virtual void LineStart(bool Select, bool Flag) = 0;
    virtual void LineEnd(bool Select, bool Flag) = 0;
    virtual void DocStart(bool Select, bool Flag) = 0;
    virtual void DocEnd(bool Select, bool Flag) = 0;
    virtual void SelectAll(bool Flag) = 0;
    virtual void SetSelection(int Start, int End, bool Flag) = 0;
    // Scrolls the selection into view.
    virtual void ShowSelection() = 0;
    virtual int GetStart() const = 0;
    virtual int GetLength() const = 0;
    // Where the caret is (the moving end of the selection).
    virtual int GetCaret() const = 0;
};

class IGenericTextEditor
{
public:
    virtual ~IGenericTextEditor() = default;

    // The Document property: the buffer shown; nullptr shows an empty text.
    virtual void SetDocument(vantor::TextBuffer *Buffer) = 0;
    virtual vantor::TextBuffer *GetDocument() const = 0;

    // Installs the colouring of a language expert; nullptr installs none.
    virtual void SetColoring(vantor::LanguageExpert *Expert) = 0;

    // The formatter: a new colour request that keeps this editor coloured
    // by Agent, installed as the editor's request. The caller takes
    // ownership; deleting the request uninstalls it.
    virtual vantor::SyntaxColorRequest *NewColorRequest(vantor::LanguageExpert *Agent) = 0;
    virtual void SetColorRequest(vantor::SyntaxColorRequest *Request) = 0;
    virtual vantor::SyntaxColorRequest *GetColorRequest() const = 0;

    // Owned by the editor, valid as long as the editor.
    virtual ITextEditorSelection *GetSelectionInterface() = 0;

    virtual void GetScrollPosition(int &H, int &V) const = 0;
    virtual void SetScrollPosition(int H, int V) = 0;
    virtual void GetScrollRange(int &H, int &V) const = 0;
    virtual void GetPageSize(int &H, int &V) const = 0;
    virtual void GetLineSize(int &H, int &V) const = 0;
};
