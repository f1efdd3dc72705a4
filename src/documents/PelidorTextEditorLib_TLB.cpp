/*
 * Adapts a QScintilla view to the editor control's interface. It attaches a text buffer's
 * document, installs a language expert's lexer, converts between the buffer's character positions
 * and Scintilla's byte positions, and turns Qt input into the control's events. Keys, input
 * methods, drops, cut, paste and mouse releases each run inside a group of the buffer's undo
 * journal, and the buffer's pending changes are flushed before the group closes. Wrapping is
 * paused while a document or lexer is switched, and large texts are coloured in view first.
 * TTextEditorSelection turns its caret moves into repeated Scintilla messages sent to the editor.
 */
#include "PelidorTextEditorLib_TLB.h"

#include <QApplication>
#include <QDateTime>
#include <QScrollBar>

#include <cstring>

#include <Qsci/qscilexer.h>

namespace {

using Base = QsciScintillaBase;

// Texts up to this size are coloured whole at once; that takes a few
// milliseconds. Larger ones are coloured in view first, the rest when idle.
constexpr long ColourAtOnceBytes = 512 * 1024;

// Scintilla wraps every line of a text at once when it is shown or
// restyled with wrapping on: seconds in a large text. Wrapping switched
// off for the change and on again after it wraps the lines in view first
// and the rest while idle.
class WrapPaused
{
public:
    // Reads the current wrap mode before turning wrapping off, so the destructor can put back
    // exactly that mode. A view whose wrapping is already off is left untouched on both ends.
    explicit WrapPaused(QsciScintillaBase *editor)
        : m_editor(editor), m_mode(editor->SendScintilla(Base::SCI_GETWRAPMODE))
    {
        if (m_mode != Base::SC_WRAP_NONE)
            m_editor->SendScintilla(Base::SCI_SETWRAPMODE, long(Base::SC_WRAP_NONE));
    }
    // Restoring at the end of the scope switches wrapping back on even when the guarded code
    // returns early.
    ~WrapPaused()
    {
        if (m_mode != Base::SC_WRAP_NONE)
            m_editor->SendScintilla(Base::SCI_SETWRAPMODE, m_mode);
    }
    // Not copyable: two copies would each restore the mode.
    WrapPaused(const WrapPaused &) = delete;
    WrapPaused &operator=(const WrapPaused &) = delete;

private:
    QsciScintillaBase *m_editor;
    long m_mode;
};

// Unpacks a colour with red in the low byte, green in the next byte and blue in the third; the top
// byte is ignored. Example: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
QColor fromColorRef(int c)
{
    const auto v = quint32(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Packs Qt buttons into a bit set: left 1, right 2, middle 4. Left and right held together give 3;
// any other button gives 0.
int buttonCode(Qt::MouseButtons b)
{
    int code = 0;
    if (b & Qt::LeftButton)
        code |= 1;
    if (b & Qt::RightButton)
        code |= 2;
    if (b & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Packs modifiers the same way: Shift 1, Ctrl 2, Alt 4. Meta and keypad flags are dropped, so
// Ctrl+Shift gives 3.
int shiftCode(Qt::KeyboardModifiers m)
{
    int code = 0;
    if (m & Qt::ShiftModifier)
        code |= 1;
    if (m & Qt::ControlModifier)
        code |= 2;
    if (m & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

// ---- TTextEditorSelection ----

void TTextEditorSelection::repeat(unsigned int message, unsigned int extendMessage, int count, bool select)
{
    // Sends the plain message, or its EXTEND variant when select is set, count times; a count of
    // zero or less moves nothing. The EXTEND variants move the caret and keep the anchor where it
    // is, which grows the selection.
    for (int i = 0; i < count; ++i)
        m_editor->SendScintilla(select ? extendMessage : message);
}

void TTextEditorSelection::MoveLeft(int Count, bool Select, bool)
{
    repeat(Base::SCI_CHARLEFT, Base::SCI_CHARLEFTEXTEND, Count, Select);
}

void TTextEditorSelection::MoveRight(int Count, bool Select, bool)
{
    repeat(Base::SCI_CHARRIGHT, Base::SCI_CHARRIGHTEXTEND, Count, Select);
}

void TTextEditorSelection::MoveUp(int Count, bool Select, bool)
{
    repeat(Base::SCI_LINEUP, Base::SCI_LINEUPEXTEND, Count, Select);
}

void TTextEditorSelection::MoveDown(int Count, bool Select, bool)
{
    repeat(Base::SCI_LINEDOWN, Base::SCI_LINEDOWNEXTEND, Count, Select);
}

void TTextEditorSelection::PageUp(int Count, bool Select, bool)
{
    repeat(Base::SCI_PAGEUP, Base::SCI_PAGEUPEXTEND, Count, Select);
}

void TTextEditorSelection::PageDown(int Count, bool Select, bool)
{
    repeat(Base::SCI_PAGEDOWN, Base::SCI_PAGEDOWNEXTEND, Count, Select);
}

void TTextEditorSelection::WordLeft(int Count, bool Select, bool)
{
    repeat(Base::SCI_WORDLEFT, Base::SCI_WORDLEFTEXTEND, Count, Select);
}

void TTextEditorSelection::WordRight(int Count, bool Select, bool)
{
    repeat(Base::SCI_WORDRIGHT, Base::SCI_WORDRIGHTEXTEND, Count, Select);
}

// One SCI_HOME step, or its extending variant; the count is always 1 for the line and document
// moves.
void TTextEditorSelection::LineStart(bool Select, bool)
{
    repeat(Base::SCI_HOME, Base::SCI_HOMEEXTEND, 1, Select);
}

void TTextEditorSelection::LineEnd(bool Select, bool)
{
    repeat(Base::SCI_LINEEND, Base::SCI_LINEENDEXTEND, 1, Select);
}

void TTextEditorSelection::DocStart(bool Select, bool)
{
    repeat(Base::SCI_DOCUMENTSTART, Base::SCI_DOCUMENTSTARTEXTEND, 1, Select);
}

void TTextEditorSelection::DocEnd(bool Select, bool)
{
    repeat(Base::SCI_DOCUMENTEND, Base::SCI_DOCUMENTENDEXTEND, 1, Select);
}

void TTextEditorSelection::SelectAll(bool)
{
    m_editor->SendScintilla(Base::SCI_SELECTALL);
}

// Start and End arrive as character positions and are converted to the byte positions Scintilla
// uses. Start becomes the anchor and End the caret, so End below Start gives a backward selection.
void TTextEditorSelection::SetSelection(int Start, int End, bool)
{
    m_editor->SendScintilla(Base::SCI_SETSEL, m_editor->bytePosition(Start),
                            long(m_editor->bytePosition(End)));
}

void TTextEditorSelection::ShowSelection()
{
    m_editor->SendScintilla(Base::SCI_SCROLLCARET);
}

int TTextEditorSelection::GetStart() const
{
    // Scintilla reports bytes; charPosition turns them back into characters through the buffer.
    // Without a buffer the byte value is returned as it is.
    return m_editor->charPosition(int(m_editor->SendScintilla(Base::SCI_GETSELECTIONSTART)));
}

int TTextEditorSelection::GetLength() const
{
    // Both ends are converted to characters separately before subtracting; subtracting byte
    // positions would count a two-byte character twice.
    const int end = m_editor->charPosition(int(m_editor->SendScintilla(Base::SCI_GETSELECTIONEND)));
    return end - GetStart();
}

int TTextEditorSelection::GetCaret() const
{
    return m_editor->charPosition(int(m_editor->SendScintilla(Base::SCI_GETCURRENTPOS)));
}

// ---- TGenericTextEditor ----

TGenericTextEditor::TGenericTextEditor(QWidget *parent) : TPeldOleControl(parent)
{
    // UTF-8 mode makes Scintilla's positions byte offsets into UTF-8 text, which is what
    // bytePosition and charPosition translate to and from.
    setUtf8(true);
    // Undo and redo belong to the buffer's journal: the keys reach our own
    // handler (or the window's commands) instead of Scintilla's.
    const int ctrl = Base::SCMOD_CTRL << 16, shift = Base::SCMOD_SHIFT << 16, alt = Base::SCMOD_ALT << 16;
    // Removes Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Alt+Backspace and Alt+Shift+Backspace from Scintilla's
    // key map. SCI_CLEARCMDKEY takes the modifiers in the high 16 bits of the key code, hence the
    // shifts by 16 above.
    for (int key : {int('Z') | ctrl, int('Y') | ctrl, int('Z') | ctrl | shift,
                    int(Base::SCK_BACK) | alt, int(Base::SCK_BACK) | alt | shift})
        SendScintilla(Base::SCI_CLEARCMDKEY, key);
    // Margin 1 starts at zero width; dispGutterWidth opens it later.
    setMarginWidth(1, 0);
    quietModifications();
    // Idle styling of the whole text lets Scintilla colour text outside the view while idle. The
    // large-text path in recolor depends on this.
    SendScintilla(Base::SCI_SETIDLESTYLING, Base::SC_IDLESTYLING_ALL);

    // Both signals report the caret as OnSelectionChange, so a move that also changes the
    // selection can report twice.
    connect(this, &QsciScintilla::selectionChanged, this, &TGenericTextEditor::reportSelection);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &TGenericTextEditor::reportSelection);
    // A move of either scroll bar reports both offsets.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TGenericTextEditor::reportScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TGenericTextEditor::reportScroll);
}

TGenericTextEditor::~TGenericTextEditor() = default;

void TGenericTextEditor::quietModifications()
{
    // The buffer reports changes; the view's own change notifications only
    // cost time (QScintilla counts characters from the start for each).
    SendScintilla(Base::SCI_SETMODEVENTMASK, 0);
}

void TGenericTextEditor::SetDocument(vantor::TextBuffer *Buffer)
{
    // Drops the old buffer's textChanged connection first, so the old buffer no longer raises
    // OnDocumentSizeChange for this view.
    if (m_bufferConnection)
        disconnect(m_bufferConnection);
    m_buffer = Buffer;
    WrapPaused wrap(this);
    // A null buffer gives the view a fresh empty QsciDocument, which detaches it from any buffer's
    // document.
    setDocument(Buffer ? Buffer->document() : QsciDocument());
    // Attaching hands the document this view's last line-end mode; the
    // buffer's own goes back, so Enter and pastes keep the file's kind.
    if (Buffer)
        Buffer->setLineEnd(Buffer->lineEnd());
    // UTF-8 mode and the empty change mask are set again after the document switch.
    setUtf8(true);
    quietModifications();
    if (Buffer) {
        // Only changes that add or remove lines raise OnDocumentSizeChange; edits that stay within
        // a line do not.
        m_bufferConnection = connect(Buffer, &vantor::TextBuffer::textChanged, this,
                                     [this](int, int, int, int linesDelta) {
                                         if (linesDelta != 0)
                                             emit OnDocumentSizeChange();
                                     });
    }
}

namespace {

// True when two experts colour alike: same language, same element
// catalogue, same colour classes.
bool sameColouring(vantor::LanguageExpert *a, vantor::LanguageExpert *b)
{
    // A null expert on either side, a different language or element catalogue, or a different
    // number of colour options means the two do not colour alike.
    if (!a || !b || a->language() != b->language() || a->elementCatalogue() != b->elementCatalogue()
        || a->colorOptions().count() != b->colorOptions().count())
        return false;
    for (int i = 0; i < a->colorOptions().count(); ++i) {
        // Each pair of styles is compared byte for byte. If either expert cannot supply a style at
        // some index, the two count as different.
        vantor::SyntaxColorStyle x, y;
        if (!a->colorOptions().getStyle(i, x) || !b->colorOptions().getStyle(i, y)
            || std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

} // namespace

void TGenericTextEditor::SetColoring(vantor::LanguageExpert *Expert)
{
    // The old lexer is kept so that a lexer owned by this view can be deleted once its replacement
    // is installed.
    QsciLexer *old = lexer();
    // Installing a lexer restyles the view: tens of milliseconds. A document
    // that its lexer already colours keeps the view's lexer when the new
    // expert colours alike, so switching between pages costs nothing here.
    if (old && Expert && m_installedLexer >= 0 && SendScintilla(Base::SCI_GETLEXER) == m_installedLexer
        && (Expert == m_expert || sameColouring(Expert, m_expert))) {
        // This shortcut needs three things: the view already has a lexer, an expert is given, and
        // Scintilla's lexer is still the one this view installed. When they hold, only the expert
        // is recorded and the view is not restyled.
        m_expert = Expert;
        return;
    }
    m_expert = Expert;
    // The colouring lives in the shown document: when it is already coloured
    // by the same lexer (a document shown again), the new lexer keeps it.
    m_lexerBefore = SendScintilla(Base::SCI_GETLEXER);
    WrapPaused wrap(this);
    // While setLexer runs, m_lexerBefore holds the document's previous lexer id. Any recolor call
    // made during the install can then skip a document that the same lexer has already coloured.
    // The value is reset to -1 straight after, so later recolors run normally.
    setLexer(Expert ? Expert->createLexer(this) : nullptr);
    m_lexerBefore = -1;
    // Records the lexer id that this expert's lexer installed, the value the shortcut above
    // compares against; -1 when there is no expert.
    m_installedLexer = Expert ? SendScintilla(Base::SCI_GETLEXER) : -1;
    // Only a lexer parented to this view is deleted; a lexer parented elsewhere is left to its
    // parent.
    if (old && old->parent() == this)
        delete old;
}

vantor::SyntaxColorRequest *TGenericTextEditor::NewColorRequest(vantor::LanguageExpert *Agent)
{
    // The request is parented to this view and also kept in m_request. m_request is a QPointer, so
    // it becomes null if the request is deleted.
    auto *request = new vantor::SyntaxColorRequest(Agent, this);
    m_request = request;
    return request;
}

void TGenericTextEditor::recolor(int start, int end)
{
    const long length = SendScintilla(Base::SCI_GETLENGTH);
    const long styled = SendScintilla(Base::SCI_GETENDSTYLED);
    // Skips colouring while setLexer installs a lexer with the same id as the document's previous
    // one and some text is already styled: the document keeps the styles it has.
    if (m_lexerBefore >= 0 && m_lexerBefore == SendScintilla(Base::SCI_GETLEXER) && styled > 0)
        return;
    // A negative end, or one past the text, means the end of the text.
    if (end < 0 || end > length)
        end = int(length);
    // Up to 512 KiB, the base class colours the whole range at once.
    if (length <= ColourAtOnceBytes) {
        QsciScintilla::recolor(start, end);
        return;
    }
    // Colouring restarts where the valid colouring ends at the latest;
    // Scintilla colours on from the end of this range when it paints and
    // when it is idle.
    const long from = qBound(0L, long(start), styled);
    // The range starts at the lesser of start and the end of valid styling. Example: start
    // 2,000,000 with styling valid up to 800,000 gives from = 800,000. The view spans from the
    // first visible display line, turned into a document line, to the lines on screen plus one
    // more, capped at the last line.
    const long firstLine = SendScintilla(Base::SCI_DOCLINEFROMVISIBLE, SendScintilla(Base::SCI_GETFIRSTVISIBLELINE));
    const long lastLine = qMin(firstLine + SendScintilla(Base::SCI_LINESONSCREEN) + 1,
                               SendScintilla(Base::SCI_GETLINECOUNT) - 1);
    // inView is the byte position at the end of that last line. Colouring stops at the lesser of
    // it and end, but never before from.
    const long inView = SendScintilla(Base::SCI_GETLINEENDPOSITION, lastLine);
    // Only from..inView is coloured now; Scintilla colours the rest up to end as it paints and
    // while it is idle.
    SendScintilla(Base::SCI_COLOURISE, from, qBound(from, inView, long(end)));
    // A repaint shows the new colours at once.
    viewport()->update();
}

int TGenericTextEditor::bytePosition(int charPos) const
{
    // Without a buffer there is no conversion: the position is used as it is, with negative values
    // raised to 0.
    return m_buffer ? m_buffer->bytePosition(charPos) : qMax(0, charPos);
}

int TGenericTextEditor::charPosition(int bytePos) const
{
    return m_buffer ? m_buffer->charPosition(bytePos) : qMax(0, bytePos);
}

void TGenericTextEditor::GetScrollPosition(int &H, int &V) const
{
    // H is Scintilla's horizontal offset in pixels. V is the first visible display line, which can
    // differ from the document line when lines are wrapped or folded.
    H = int(SendScintilla(Base::SCI_GETXOFFSET));
    V = int(SendScintilla(Base::SCI_GETFIRSTVISIBLELINE));
}

void TGenericTextEditor::SetScrollPosition(int H, int V)
{
    SendScintilla(Base::SCI_SETXOFFSET, qMax(0, H));
    SendScintilla(Base::SCI_SETFIRSTVISIBLELINE, qMax(0, V));
}

void TGenericTextEditor::GetScrollRange(int &H, int &V) const
{
    H = int(SendScintilla(Base::SCI_GETSCROLLWIDTH));
    // The vertical range counts document lines, while V in GetScrollPosition counts display lines.
    V = int(SendScintilla(Base::SCI_GETLINECOUNT));
}

void TGenericTextEditor::GetPageSize(int &H, int &V) const
{
    // A page is the viewport's width in pixels across and the number of lines that fit on screen
    // down.
    H = viewport()->width();
    V = int(SendScintilla(Base::SCI_LINESONSCREEN));
}

void TGenericTextEditor::GetLineSize(int &H, int &V) const
{
    // One horizontal step is the average character width, at least 1 pixel; one vertical step is
    // one line.
    H = qMax(1, fontMetrics().averageCharWidth());
    V = 1;
}

void TGenericTextEditor::SetDispatchProperty(int DispId, const QVariant &Value)
{
    // Every value is stored first. Ids with no case below, such as dispShowHidden or
    // dispGutterPattern, still read back through GetDispatchProperty's default.
    m_props.insert(DispId, Value);
    // Every property is read as an integer. A value that is not numeric becomes 0, which turns a
    // boolean property off.
    const int v = Value.toInt();
    switch (DispId) {
    case dispBackColor: setPaper(fromColorRef(v)); break;
    case dispForeColor: setColor(fromColorRef(v)); break;
    case dispEnabled: setEnabled(v != 0); break;
    case dispRedraw: setUpdatesEnabled(v != 0); break;
    case dispScrollbarHorizontal: SendScintilla(Base::SCI_SETHSCROLLBAR, v != 0); break;
    case dispScrollbarVertical: SendScintilla(Base::SCI_SETVSCROLLBAR, v != 0); break;
    case dispAutoIndent: setAutoIndent(v != 0); break;
    // Overtype is the only property here that raises an event when it is set.
    case dispOverType:
        setOverwriteMode(v != 0);
        emit OnOverTypeChange(v != 0);
        break;
    // dispRightMarginVisible and dispShowRightMargin switch the same edge line, so whichever was
    // set last wins.
    case dispRightMarginVisible:
    case dispShowRightMargin: setEdgeMode(v ? EdgeLine : EdgeNone); break;
    case dispReadOnly: setReadOnly(v != 0); break;
    case dispDragDropEdit: setAcceptDrops(v != 0); break;
    case dispWordWrap: setWrapMode(v ? WrapWord : WrapNone); break;
    case dispHideSelection: SendScintilla(Base::SCI_HIDESELECTION, v != 0); break;
    // A tab size below 1 is raised to 1.
    case dispTabSize: setTabWidth(qMax(1, v)); break;
    case dispSelectionTextColor: setSelectionForegroundColor(fromColorRef(v)); break;
    case dispSelectionBackColor: setSelectionBackgroundColor(fromColorRef(v)); break;
    case dispViewWhitespace: setWhitespaceVisibility(v ? WsVisible : WsInvisible); break;
    case dispRightMargin: setEdgeColumn(qMax(0, v)); break;
    // When shown, the line-number margin is sized to fit six digits; when hidden, its width is set
    // to 0.
    case dispShowLineNumber:
        setMarginLineNumbers(0, v != 0);
        setMarginWidth(0, v ? QStringLiteral("000000") : QString());
        if (!v)
            setMarginWidth(0, 0);
        break;
    case dispGutterWidth: setMarginWidth(1, qMax(0, v)); break;
    // This is the inverse of Scintilla's use-tabs flag: 1 means indent with spaces.
    case dispTabAsSpaces: setIndentationsUseTabs(v == 0); break;
    default: break; // kept for the getter only
    }
}

QVariant TGenericTextEditor::GetDispatchProperty(int DispId) const
{
    // These ids are read from the view's live state, so a change made inside the view, such as
    // Insert toggling overtype, is seen. Every other id returns its stored value, or 0 if it was
    // never set.
    switch (DispId) {
    case dispReadOnly: return int(isReadOnly());
    case dispWordWrap: return int(wrapMode() != WrapNone);
    case dispOverType: return int(overwriteMode());
    case dispTabSize: return tabWidth();
    case dispGutterWidth: return marginWidth(1);
    case dispShowLineNumber: return int(marginLineNumbers(0));
    case dispAutoIndent: return int(autoIndent());
    case dispTabAsSpaces: return int(!indentationsUseTabs());
    case dispRightMargin: return edgeColumn();
    default: return m_props.value(DispId, 0);
    }
}

void TGenericTextEditor::undo()
{
    // Undo goes to the buffer's journal, not to Scintilla's own undo. Without a buffer or a
    // journal it does nothing.
    if (m_buffer && m_buffer->undoManager())
        m_buffer->undoManager()->undo();
}

void TGenericTextEditor::redo()
{
    if (m_buffer && m_buffer->undoManager())
        m_buffer->undoManager()->redo();
}

void TGenericTextEditor::cut()
{
    editGroup(vantor::UndoCut, false, [this] { QsciScintilla::cut(); });
}

void TGenericTextEditor::paste()
{
    editGroup(vantor::UndoPaste, false, [this] { QsciScintilla::paste(); });
}

// Runs one edit inside a journal group named by description; mergeable lets the journal join the
// group to the one before it. flushChanges must come before endGroup so the edit's buffer changes
// are recorded in this group and not in the next. Without a buffer the edit runs ungrouped.
void TGenericTextEditor::editGroup(int description, bool mergeable, const std::function<void()> &edit)
{
    vantor::UndoManager *undo = m_buffer ? m_buffer->undoManager() : nullptr;
    if (undo)
        undo->beginGroup(vantor::undoDescriptionText(description), mergeable);
    edit();
    // The edit's changes are recorded (and reported) inside its group.
    if (m_buffer)
        m_buffer->flushChanges();
    if (undo)
        undo->endGroup();
}

void TGenericTextEditor::keyPressEvent(QKeyEvent *e)
{
    // Only Shift, Ctrl and Alt are kept; keypad and Meta flags are masked out, so the comparisons
    // below match exact combinations of these three.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    // The undo and redo keys go to the journal and never reach Scintilla, whose bindings for them
    // were cleared in the constructor.
    if (mods == Qt::ControlModifier && key == Qt::Key_Z) {
        undo();
        e->accept();
        return;
    }
    if ((mods == Qt::ControlModifier && key == Qt::Key_Y)
        || (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z)) {
        redo();
        e->accept();
        return;
    }
    int description = vantor::UndoTyping;
    bool mergeable = false;
    // Picks the group's name: Ctrl+V or Shift+Insert is a paste, Ctrl+X or Shift+Delete a cut,
    // Backspace or Delete a deletion, and anything else typing.
    if ((mods == Qt::ControlModifier && key == Qt::Key_V) || (mods == Qt::ShiftModifier && key == Qt::Key_Insert)) {
        description = vantor::UndoPaste;
    } else if ((mods == Qt::ControlModifier && key == Qt::Key_X) || (mods == Qt::ShiftModifier && key == Qt::Key_Delete)) {
        description = vantor::UndoCut;
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        description = vantor::UndoDelete;
        // Only plain Backspace or Delete merge with the deletion before them, so a run of
        // deletions undoes in one step. With a modifier held, each deletion undoes on its own.
        mergeable = mods == Qt::NoModifier;
    } else {
        // Typing merges when the key produces text and neither Ctrl nor Alt is held, so
        // consecutive characters undo together. Navigation keys and Ctrl or Alt shortcuts each
        // form their own group.
        mergeable = !e->text().isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    }
    editGroup(description, mergeable, [this, e] { TPeldOleControl::keyPressEvent(e); });
    // A plain Insert toggles overwrite inside Scintilla; the new mode is announced after the key
    // has been handled.
    if (key == Qt::Key_Insert && mods == Qt::NoModifier)
        emit OnOverTypeChange(overwriteMode());
}

void TGenericTextEditor::inputMethodEvent(QInputMethodEvent *e)
{
    // Composed input from an input method counts as mergeable typing.
    editGroup(vantor::UndoTyping, true, [this, e] { TPeldOleControl::inputMethodEvent(e); });
}

void TGenericTextEditor::dropEvent(QDropEvent *e)
{
    editGroup(vantor::UndoDragDrop, false, [this, e] { TPeldOleControl::dropEvent(e); });
}

void TGenericTextEditor::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A press within the double-click interval after a double click counts as a triple click. The
    // timestamp is then cleared, so a fourth press does not raise another. Example: with a 400 ms
    // interval, a double click at t=1000 and a press at t=1300 raise OnMouseTriClk.
    if (m_lastDoubleClick && now - m_lastDoubleClick <= QApplication::doubleClickInterval()) {
        m_lastDoubleClick = 0;
        emit OnMouseTriClk(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
    }
    // MouseDown comes after any triple-click event, and both are raised before Scintilla handles
    // the press.
    emit On_IGenericTextEditorEvents_MouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
    TPeldOleControl::mousePressEvent(e);
}

void TGenericTextEditor::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // The release is reported before Scintilla acts on it; the release itself runs inside a paste
    // group.
    emit On_IGenericTextEditorEvents_MouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
    // A middle-button paste edits on release.
    editGroup(vantor::UndoPaste, false, [this, e] { TPeldOleControl::mouseReleaseEvent(e); });
}

void TGenericTextEditor::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // A move reports buttons(), all buttons held, because button() is none during a move.
    emit On_IGenericTextEditorEvents_MouseMove(buttonCode(e->buttons()), shiftCode(e->modifiers()), p.x(), p.y());
    TPeldOleControl::mouseMoveEvent(e);
}

void TGenericTextEditor::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // mousePressEvent compares against this time to detect a triple click.
    m_lastDoubleClick = QDateTime::currentMSecsSinceEpoch();
    emit OnMouseDblClk(buttonCode(e->button()), shiftCode(e->modifiers()), p.x(), p.y());
    TPeldOleControl::mouseDoubleClickEvent(e);
}

void TGenericTextEditor::reportSelection()
{
    // Reports the caret only, as a character position.
    emit OnSelectionChange(m_selection.GetCaret());
}

void TGenericTextEditor::reportScroll()
{
    // Both offsets are read again, whichever scroll bar moved.
    int h = 0, v = 0;
    GetScrollPosition(h, v);
    emit OnScrollPositionChange(h, v);
}
