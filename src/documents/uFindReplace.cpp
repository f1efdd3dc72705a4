/*
 * Runs find and replace over a search buffer for a host window, through two modeless dialogs built
 * from one class. Each dialog button first copies that dialog's text and options into the public
 * fields, then calls FindNext, ReplaceOne or ReplaceAll. A run is kept in SearchStart, Position
 * and Wrapped: showing a dialog or FindAgain seeds them from the host selection, and FindNext
 * moves Position past each hit and may wrap once to the start. Buffer must be set through
 * SetTextBuffer, or no search ever hits.
 */
#include "uFindReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Non-owning; set by CreateFindReplace and cleared by the destructor of the instance it points at.
TFindReplace *FindReplace = nullptr;

namespace {

const char *const FinishedText = "Finished Searching Document.";
const char *const ContinueText =
    "The end of the document has been reached. Do you wish to continue searching from the beginning?";

// Lowers only ASCII A to Z (code plus 32), so "AbC" becomes "abc" while a non-ASCII letter such as
// "Ä" stays as it is; ReplaceOne compares through it when case does not matter.
QString foldAscii(QString s)
{
    for (QChar &c : s) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(char16_t(c.unicode() + 32));
    }
    return s;
}

// Restores the cursor on every way out.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Without withReplace the replace field and its two buttons are never made, so those pointers stay
// null and ReplaceText returns an empty string.
TFindDialog::TFindDialog(bool withReplace, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(withReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    auto *grid = new QGridLayout;
    // Each label names its field as buddy, so its letter is a mnemonic
    // (Alt+N moves to "Find what") instead of a literal ampersand.
    txtFind = new QLineEdit(this);
    auto *lblFind = new QLabel(QStringLiteral("Fi&nd what:"), this);
    lblFind->setBuddy(txtFind);
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    if (withReplace) {
        txtReplace = new QLineEdit(this);
        auto *lblReplace = new QLabel(QStringLiteral("Re&place with:"), this);
        lblReplace->setBuddy(txtReplace);
        grid->addWidget(lblReplace, 1, 0);
        grid->addWidget(txtReplace, 1, 1);
    }
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    grid->addWidget(chkWholeWord, 2, 0, 1, 2);
    grid->addWidget(chkMatchCase, 3, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setDefault(true);
    buttons->addWidget(btnFindNext);
    if (withReplace) {
        btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
        btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
        buttons->addWidget(btnReplace);
        buttons->addWidget(btnReplaceAll);
        // Both buttons share one signal; the flag tells Replace (false) from Replace All (true).
        connect(btnReplace, &QPushButton::clicked, this, [this] { emit OnReplace(false); });
        connect(btnReplaceAll, &QPushButton::clicked, this, [this] { emit OnReplace(true); });
    }
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    connect(btnFindNext, &QPushButton::clicked, this, &TFindDialog::OnFind);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

    auto *row = new QHBoxLayout(this);
    row->addLayout(grid, 1);
    row->addLayout(buttons);
}

QString TFindDialog::FindText() const
{
    return txtFind->text();
}

void TFindDialog::SetFindText(const QString &text)
{
    txtFind->setText(text);
    txtFind->selectAll();
}

QString TFindDialog::ReplaceText() const
{
    return txtReplace ? txtReplace->text() : QString();
}

bool TFindDialog::MatchCase() const
{
    return chkMatchCase->isChecked();
}

bool TFindDialog::WholeWord() const
{
    return chkWholeWord->isChecked();
}

TFindReplace::TFindReplace(IFindReplaceHost *host, QWidget *dialogParent) : m_host(host)
{
    m_findDialog = new TFindDialog(false, dialogParent);
    m_replaceDialog = new TReplaceDialog(true, dialogParent);
    // Options come from the dialog whose button was pressed, so the two dialogs may hold different
    // settings without mixing.
    connect(m_findDialog, &TFindDialog::OnFind, this, [this] {
        takeOptions(m_findDialog);
        FindNext();
    });
    connect(m_replaceDialog, &TFindDialog::OnFind, this, [this] {
        takeOptions(m_replaceDialog);
        FindNext();
    });
    connect(m_replaceDialog, &TFindDialog::OnReplace, this, [this](bool all) {
        takeOptions(m_replaceDialog);
        ReplaceText = m_replaceDialog->ReplaceText();
        if (all) {
            m_replaceDialog->close();
            ReplaceAll();
        } else {
            ReplaceOne();
        }
    });
}

TFindReplace::~TFindReplace()
{
    // The dialogs are parented to dialogParent, not to this object, so they are deleted here; a
    // QPointer reads null if the parent already destroyed one, and deleting null does nothing.
    delete m_findDialog;
    delete m_replaceDialog;
    if (FindReplace == this)
        FindReplace = nullptr;
}

std::unique_ptr<TFindReplace> CreateFindReplace(IFindReplaceHost *Host, QWidget *DialogParent)
{
    auto findReplace = std::make_unique<TFindReplace>(Host, DialogParent);
    FindReplace = findReplace.get();
    return findReplace;
}

void TFindReplace::takeOptions(const TFindDialog *dialog)
{
    FindText = dialog->FindText();
    MatchCase = dialog->MatchCase();
    WholeWord = dialog->WholeWord();
}

// Both start at the selection start, so the first FindNext can match the selected text itself.
void TFindReplace::startRun()
{
    SearchStart = Position = m_host->GetSelStart();
    Wrapped = false;
}

void TFindReplace::ShowFind()
{
    if (!m_host->HasDocument())
        return;
    startRun();
    QString seed = m_host->GetSelText();
    // Only the first line of a multi-line selection seeds the field; the cut is at the first CRLF
    // pair, so a lone LF is kept.
    const int lineBreak = int(seed.indexOf(QStringLiteral("\r\n")));
    if (lineBreak >= 0)
        seed.truncate(lineBreak);
    m_findDialog->SetFindText(seed);
    m_findDialog->show();
    m_findDialog->raise();
}

void TFindReplace::ShowReplace()
{
    if (!m_host->HasDocument())
        return;
    startRun();
    m_replaceDialog->show();
    m_replaceDialog->raise();
}

void TFindReplace::FindAgain()
{
    Wrapped = false;
    if (FindText.isEmpty()) {
        ShowFind();
        return;
    }
    // Starting at the selection end skips the match that is selected now, so repeated Find Again
    // moves forward.
    SearchStart = Position = m_host->GetSelEnd();
    FindNext();
}

bool TFindReplace::CloseFindIfOpen()
{
    if (!m_findDialog || !m_findDialog->isVisible())
        return false;
    m_findDialog->close();
    return true;
}

bool TFindReplace::CloseReplaceIfOpen()
{
    if (!m_replaceDialog || !m_replaceDialog->isVisible())
        return false;
    m_replaceDialog->close();
    return true;
}

void TFindReplace::FindNext()
{
    // After a wrap, reaching the run's start again ends it. Example: a run starts at 50 with the
    // only match at 10; the pass from 50 finds nothing, the user agrees to wrap, the match at 10
    // is selected, and the next call fails from there and, being wrapped, ends.
    if (Wrapped && Position >= SearchStart) {
        m_host->Inform(QString::fromLatin1(FinishedText));
        CloseFindIfOpen();
        return;
    }
    TTextBufferSearch search;
    search.SetTextBuffer(Buffer);
    search.MatchCase = MatchCase;
    search.WholeWord = WholeWord;
    search.SetRange(Position, Buffer ? Buffer->Length() : 0);
    search.SetSearchText(FindText);
    TSearchObj hit;
    if (Buffer && search.FindNext(hit)) {
        // The selection length is that of FindText, and Position moves to the hit's end for the
        // next call.
        m_host->SelectRange(hit.Start, int(FindText.size()));
        Position = hit.End;
        return;
    }
    // A run that began at 0 has already covered the whole text, and a wrapped run has no second
    // wrap, so either way the run ends and Position goes back to 0.
    if (SearchStart < 1 || Wrapped) {
        CloseFindIfOpen();
        m_host->Inform(QString::fromLatin1(FinishedText));
        Position = 0;
        return;
    }
    if (m_host->Confirm(QString::fromLatin1(ContinueText))) {
        Wrapped = true;
        Position = 0;
        FindNext();
    }
}

void TFindReplace::ReplaceOne()
{
    if (Wrapped && Position >= SearchStart) {
        m_host->Inform(QString::fromLatin1(FinishedText));
        CloseReplaceIfOpen();
        return;
    }
    const QString selected = m_host->GetSelText();
    // The selection is replaced only when it equals FindText, exactly or with ASCII letters folded
    // when MatchCase is off; whole-word is not checked here. Otherwise the call just finds the
    // next match.
    if (!selected.isEmpty()) {
        const bool same = MatchCase ? selected == FindText : foldAscii(selected) == foldAscii(FindText);
        if (same) {
            const int start = m_host->GetSelStart();
            m_host->SetSelText(ReplaceText);
            // Position moves past the inserted text so it is not searched again: replacing "Foo"
            // at 20 with "bar" sets Position to 23.
            Position = start + int(ReplaceText.size());
        }
    }
    FindNext();
}

void TFindReplace::ReplaceAll()
{
    const WaitCursor wait;
    Count = 0;
    // Count is the number of hits FindNext reports once the replace text is set; the loop sits
    // inside one undo group so Replace All undoes in one step.
    if (Buffer && !FindText.isEmpty()) {
        TTextBufferSearch search;
        search.SetTextBuffer(Buffer);
        search.MatchCase = MatchCase;
        search.WholeWord = WholeWord;
        search.SetSearchText(FindText);
        search.SetReplaceText(ReplaceText);
        m_host->BeginUndoGroup(QStringLiteral("Replace All"));
        TSearchObj hit;
        while (search.FindNext(hit))
            ++Count;
        m_host->EndUndoGroup();
    }
    m_host->ClearStatus();
    // The count is always reported, as "0 replacements made." when there is no buffer or no find
    // text.
    m_host->Inform(QString::number(Count) + QStringLiteral(" replacements made."));
}
