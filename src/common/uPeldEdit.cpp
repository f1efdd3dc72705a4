/*
 * Extends a line edit with key filtering, numeric bounds, an optional browse button and storage of
 * its text in one string registry value. Each key is checked by PeldEditKeyAllowed against the
 * numeric, decimal, Max and character rules, and saving happens on change, on Enter or on leaving
 * the box, depending on the Options flags and RegStore. Masked boxes pass the text through
 * ScrambleString before it is written and after it is read. The browse button belongs to the
 * parent widget, so this class places it just right of the edit, keeps its enabled state in step
 * and deletes it. Loaded should be called after the properties are set.
 */
#include "uPeldEdit.h"

#include "uControlRules.h"
#include "uGeneralHelpers.h"
#include "uRegistry.h"
#include "uUiServices.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

TPeldEdit::TPeldEdit(QWidget *Parent) : QLineEdit(Parent)
{
    // textChanged also fires for setText, so OnChange and a seOnChange write follow text filled in
    // by ReadFromRegistry or the file dialog as well as typed text.
    connect(this, &QLineEdit::textChanged, this, &TPeldEdit::textEdited);
}

// The button's parent is the parent widget, not this edit, so it would outlive the edit if it were
// not deleted here.
TPeldEdit::~TPeldEdit() { delete m_browse; }

void TPeldEdit::SetAllowDecimal(bool Value)
{
    m_allowDecimal = Value;
    // Turning decimals on with no places set gives 2 places; turning them off forces 0.
    if (Value && DecimalPlaces == 0)
        DecimalPlaces = 2;
    if (!Value)
        DecimalPlaces = 0;
}

void TPeldEdit::SetRegPath(const QString &Value)
{
    // An empty path stays empty, because an empty path stops ReadFromRegistry and makes
    // WriteToRegistry report an error.
    m_regPath = (Value.isEmpty() || Value.startsWith(u'\\')) ? Value : u'\\' + Value;
}

void TPeldEdit::SetFileBrowser(bool Value)
{
    if (Value == FileBrowser())
        return;
    if (!Value) {
        delete m_browse;
        m_browse = nullptr;
        return;
    }
    // The button is a sibling in the parent, so placeButton has to position it in the parent's
    // coordinates.
    m_browse = new QToolButton(parentWidget());
    m_browse->setIcon(style()->standardIcon(FileGlyph == sgSave ? QStyle::SP_DialogSaveButton
                                                                : QStyle::SP_DialogOpenButton));
    m_browse->setEnabled(isEnabled());
    connect(m_browse, &QToolButton::clicked, this, &TPeldEdit::BrowseButtonClick);
    placeButton();
    m_browse->setVisible(isVisible() || !testAttribute(Qt::WA_WState_Hidden));
}

void TPeldEdit::placeButton()
{
    // 24 pixels wide and as tall as the edit, placed just past its right edge, so it tracks each
    // resize and move.
    if (m_browse)
        m_browse->setGeometry(x() + width(), y(), 24, height());
}

void TPeldEdit::Loaded() { ReadFromRegistry(); }

void TPeldEdit::ReadFromRegistry()
{
    if (!RegStore || m_regPath.isEmpty())
        return;
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(m_regPath, true))
        return;
    const TRegDataType type = reg.GetDataType(m_regValue);
    if (type != rdString && type != rdExpandString)
        return;
    const QString stored = reg.ReadString(m_regValue);
    // An empty stored value leaves the current text unchanged.
    if (stored.isEmpty())
        return;
    // Plain boxes store their text as is; masked boxes store it scrambled, and "DEC" and "ENC"
    // select the two directions.
    setText(echoMode() == QLineEdit::Normal ? stored : ScrambleString(stored, QStringLiteral("DEC")));
}

void TPeldEdit::WriteToRegistry()
{
    if (m_regPath.isEmpty()) {
        UiServices().ShowError(
            QStringLiteral("TPeldEdit Internal Error : WriteToRegistry called while sRegPath was blank !"));
        return;
    }
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(m_regPath, true))
        return;
    reg.WriteString(m_regValue, echoMode() == QLineEdit::Normal ? text() : ScrambleString(text(), QStringLiteral("ENC")));
}

int TPeldEdit::GetIntValue() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    // Empty or non-integer text gives 0.
    return ok ? value : 0;
}

void TPeldEdit::BrowseButtonClick()
{
    QFileDialog dialog(window());
    dialog.setAcceptMode(FileGlyph == sgSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(FileGlyph == sgSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!FileFilter.isEmpty())
        dialog.setNameFilters(FileFilter.split(QStringLiteral(";;")));
    // A leading dot is dropped, so ".txt" becomes "txt".
    dialog.setDefaultSuffix(FileDefaultExt.startsWith(u'.') ? FileDefaultExt.mid(1) : FileDefaultExt);

    bool fromRegistry = false;
    // The folder of the current text is tried first; the registry folder is used only when the
    // text is empty or its folder does not exist.
    const QString current = QFileInfo(text()).absolutePath();
    if (!text().isEmpty() && QDir(current).exists()) {
        dialog.setDirectory(current);
    } else if (!FileBrowserInitDirRegPath.isEmpty() && !FileBrowserInitDirRegValue.isEmpty()) {
        TRegistry reg(HKEY_CURRENT_USER);
        if (reg.OpenKey(FileBrowserInitDirRegPath, true)) {
            if (reg.GetDataType(FileBrowserInitDirRegValue) == rdString)
                dialog.setDirectory(reg.ReadString(FileBrowserInitDirRegValue));
            // Set even when the stored value is missing or not a string, so the first use of the
            // dialog still writes a folder back.
            fromRegistry = true;
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    setText(chosen);
    // The chosen file's folder is written back only when the dialog did not start from the text's
    // folder.
    if (fromRegistry) {
        TRegistry reg(HKEY_CURRENT_USER);
        if (reg.OpenKey(FileBrowserInitDirRegPath, true))
            reg.WriteString(FileBrowserInitDirRegValue, QFileInfo(chosen).absolutePath());
    }
}

void TPeldEdit::textEdited()
{
    emit OnChange();
    if (RegStore && (Options & seOnChange))
        WriteToRegistry();
}

void TPeldEdit::keyPressEvent(QKeyEvent *Event)
{
    const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    QChar key;
    // Backspace is mapped to the backspace character so the rules can treat it like any other key.
    if (Event->key() == Qt::Key_Backspace)
        key = QChar(KeyBackspace);
    else if (Event->text().size() == 1 && Event->text().at(0).isPrint())
        key = Event->text().at(0);
    if (!key.isNull()) {
        emit OnKeyPress(key);
        TPeldEditKeyRules rules;
        rules.NumericOnly = NumericOnly;
        rules.AllowDecimal = m_allowDecimal;
        rules.DecimalPlaces = DecimalPlaces;
        rules.Max = Max;
        rules.BlockChars = BlockChars;
        rules.AllowChars = AllowChars;
        TPeldEditKeyState state;
        state.Text = text();
        // The check needs the span that the key would replace, which is the selection or an empty
        // span at the cursor.
        state.SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
        state.SelLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
        const bool hadSelection = state.SelLength > 0;
        if (!PeldEditKeyAllowed(rules, state, key)) {
            Event->accept();
            return;
        }
        // When the rule check clears a selection it was given, the box takes the text and cursor
        // position the check left.
        if (hadSelection && state.SelLength == 0) {
            setText(state.Text);
            setCursorPosition(state.SelStart);
        }
    }
    // The text is saved before the base edit handles Enter.
    if (enter && RegStore && (Options & seOnCarriageReturn))
        WriteToRegistry();
    QLineEdit::keyPressEvent(Event);
}

void TPeldEdit::focusOutEvent(QFocusEvent *Event)
{
    // Only the lower bound is enforced here: with Min 5, "3" becomes "5", while text that is not
    // an integer only raises an error and stays.
    if (Min > 0 && !text().isEmpty()) {
        bool ok = false;
        const int value = text().toInt(&ok);
        if (!ok)
            UiServices().ShowError(QStringLiteral("'%1' is not a valid integer value").arg(text()));
        else if (value < Min)
            setText(QString::number(Min));
    }
    if (RegStore && (Options & seOnExit))
        WriteToRegistry();
    QLineEdit::focusOutEvent(Event);
    // OnExit fires last, after any correction and save.
    emit OnExit();
}

void TPeldEdit::resizeEvent(QResizeEvent *Event)
{
    QLineEdit::resizeEvent(Event);
    placeButton();
}

void TPeldEdit::moveEvent(QMoveEvent *Event)
{
    QLineEdit::moveEvent(Event);
    placeButton();
}

void TPeldEdit::changeEvent(QEvent *Event)
{
    QLineEdit::changeEvent(Event);
    // Keeps the browse button's enabled state the same as the edit's.
    if (Event->type() == QEvent::EnabledChange && m_browse)
        m_browse->setEnabled(isEnabled());
}
