#pragma once
// The editor control: shows and edits one text buffer (its Document
// property), coloured by the language expert installed in it. Its
// selection interface moves the caret and the selection in character
// positions; its events follow the control's nine events.
#include "IGenericTextEditor.h"
#include "uPeldOleCtrls.h"

#include "uLanguageExpert.h"
#include "uTextBuffer.h"

#include <QHash>
#include <QPointer>

class TGenericTextEditor;

// Dispatch ids of the editor's properties.
enum TGenericTextEditorDispId {
    dispAppearance = -520,
    dispBackColor = -501,
    dispBorderStyle = -504,
    dispForeColor = -513,
    dispFont = -512,
    dispEnabled = -514,
    dispDocument = 1,
    dispRedraw = 2,
    dispScrollbarHorizontal = 3,
    dispScrollbarVertical = 4,
    dispShowHidden = 5,
    dispAutoIndent = 6,
    dispOverType = 7,
    dispRightMarginVisible = 8,
    dispReadOnly = 9,
    dispDragDropEdit = 10,
    dispWordWrap = 11,
    dispHideSelection = 12,
    dispTabSize = 18,
    dispSelectionTextColor = 19,
    dispSelectionBackColor = 20,
    dispViewWhitespace = 21,
    dispRightMargin = 22,
    dispShowRightMargin = 23,
    dispShowLineNumber = 24,
    dispWhitespaceCharacter = 25,
    dispLineCharacterSize = 29,
    dispInactiveSelectionTextColor = 35,
    dispInactiveSelectionBackColor = 36,
    dispGutterWidth = 37,
    dispGutterGapWidth = 38,
    dispGutterPattern = 39,
    dispDimWhitespace = 44,
    dispDirectionLTR = 45,
    dispMultilangual = 46,
    dispTabAsSpaces = 50,
};

// The editor's selection interface over Scintilla's caret messages.
class TTextEditorSelection : public ITextEditorSelection
{
public:
    explicit TTextEditorSelection(TGenericTextEditor *editor) : m_editor(editor) {}

    void MoveLeft(int Count, bool Select, bool Flag) override;
    void MoveRight(int Count, bool Select, bool Flag) override;
    void MoveUp(int Count, bool Select, bool Flag) override;
    void MoveDown(int Count, bool Select, bool Flag) override;
    void PageUp(int Count, bool Select, bool Flag) override;
    void PageDown(int Count, bool Select, bool Flag) override;
    void WordLeft(int Count, bool Select, bool Flag) override;
    void WordRight(int Count, bool Select, bool Flag) override;
    void LineStart(bool Select, bool Flag) override;
    void LineEnd(bool Select, bool Flag) override;
    void DocStart(bool Select, bool Flag) override;
    void DocEnd(bool Select, bool Flag) override;
    void SelectAll(bool Flag) override;
    void SetSelection(int Start, int End, bool Flag) override;
    void ShowSelection() override;
    int GetStart() const override;
    int GetLength() const override;
    int GetCaret() const override;

private:
    void repeat(unsigned int message, unsigned int extendMessage, int count, bool select);
    TGenericTextEditor *m_editor;
};

class TGenericTextEditor : public TPeldOleControl, public IGenericTextEditor
{
    Q_OBJECT
public:
    explicit TGenericTextEditor(QWidget *parent = nullptr);
    ~TGenericTextEditor() override;

    void SetDocument(vantor::TextBuffer *Buffer) override;
    vantor::TextBuffer *GetDocument() const override { return m_buffer; }

    void SetColoring(vantor::LanguageExpert *Expert) override;
    vantor::LanguageExpert *GetColoring() const { return m_expert; }

    // The formatter's colour request (kept, not owned).
    vantor::SyntaxColorRequest *NewColorRequest(vantor::LanguageExpert *Agent) override;
    void SetColorRequest(vantor::SyntaxColorRequest *Request) override { m_request = Request; }
    vantor::SyntaxColorRequest *GetColorRequest() const override { return m_request; }

    TTextEditorSelection *GetSelectionInterface() override { return &m_selection; }

    void GetScrollPosition(int &H, int &V) const override;
    void SetScrollPosition(int H, int V) override;
    void GetScrollRange(int &H, int &V) const override;
    void GetPageSize(int &H, int &V) const override;
    void GetLineSize(int &H, int &V) const override;

    void SetDispatchProperty(int DispId, const QVariant &Value) override;
    QVariant GetDispatchProperty(int DispId) const override;

    // Undo and redo through the buffer's journal.
    void undo() override;
    void redo() override;
    void cut() override;
    void paste() override;

    int bytePosition(int charPosition) const;
    int charPosition(int bytePosition) const;

    // Colours the text in view at once and, in a large text, the rest while
    // the program is idle, so a big document shows and takes keys at once.
    void recolor(int start = 0, int end = -1) override;

signals:
    void On_IGenericTextEditorEvents_MouseMove(int Button, int Shift, int X, int Y);
    void On_IGenericTextEditorEvents_MouseDown(int Button, int Shift, int X, int Y);
    void On_IGenericTextEditorEvents_MouseUp(int Button, int Shift, int X, int Y);
    void OnMouseDblClk(int Button, int Shift, int X, int Y);
    void OnMouseTriClk(int Button, int Shift, int X, int Y);
    void OnDocumentSizeChange();
    void OnScrollPositionChange(int H, int V);
    void OnSelectionChange(int Position);
    void OnOverTypeChange(bool OverType);

protected:
    bool IsInPlaceActive() const override { return m_buffer != nullptr; }
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void editGroup(int description, bool mergeable, const std::function<void()> &edit);
    void reportSelection();
    void reportScroll();
    void quietModifications();

    QPointer<vantor::TextBuffer> m_buffer;
    QPointer<vantor::LanguageExpert> m_expert;
    QPointer<vantor::SyntaxColorRequest> m_request;
    TTextEditorSelection m_selection{this};
    QHash<int, QVariant> m_props;
    QMetaObject::Connection m_bufferConnection;
    qint64 m_lastDoubleClick = 0;
    // The document's lexer before SetColoring installs one (-1: none pending).
    long m_lexerBefore = -1;
    // The Scintilla lexer the view's own lexer installs (-1: none).
    long m_installedLexer = -1;
};
