/*
 * A list of the open documents' names in document order. Pressing OK or double-clicking a row
 * selects that row's tab in the main frame; Cancel closes the dialog without change.
 */
#include "fWindowList.h"
#include "uFailures.h"

#include "fMain.h"
#include "uFrameServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWindowList::TfrmWindowList(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWindowList"));
    setWindowTitle(QStringLiteral("Select Window"));
    lstWindows = new QListWidget(this);
    lstWindows->setObjectName(QStringLiteral("lstWindows"));
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstWindows);
    layout->addLayout(buttons);
    resize(360, 300);

    IFrameDocuments &documents = FrameDocuments();
    // When a frame exists, the rows are capped at its tab count so that every row index is a valid
    // tab. For example, 5 documents and 4 tabs give 4 rows.
    const int count = frmMain ? qMin(frmMain->TabCount(), documents.GetCount()) : documents.GetCount();
    for (int i = 0; i < count; ++i) {
        const QString name = documents.GetDocumentName(i);
        lstWindows->addItem(name.isEmpty() ? QStringLiteral("Untitled") : name);
    }
    // The first row is preselected, so pressing OK alone shows document 0.
    if (lstWindows->count() > 0)
        lstWindows->setCurrentRow(0);

    connect(btnOk, &QPushButton::clicked, this, [this] {
        showChosen();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstWindows, &QListWidget::itemDoubleClicked, this, [this] {
        showChosen();
        accept();
    });
}

void TfrmWindowList::showChosen()
{
    const QList<QListWidgetItem *> selected = lstWindows->selectedItems();
    // Row i is tab i because the rows follow document order. With nothing selected or no frame
    // nothing happens, and a failure is reported while the dialog still closes.
    if (selected.isEmpty() || !frmMain)
        return;
    try {
        frmMain->SelectDocumentTab(lstWindows->row(selected.first()));
    } catch (...) {
        ReportFailure(QStringLiteral("showChosen"), CurrentExceptionText());
    }
}
