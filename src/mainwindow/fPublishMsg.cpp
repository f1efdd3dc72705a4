/*
 * A fixed-width notice shown before a document is published in place: six wrapped paragraphs, a
 * "don't show again" box, and OK and Cancel buttons. However the dialog closes, done() stores the
 * box's state in the options and then lets the base class end the dialog, so the caller still gets
 * the usual accept or reject result.
 */
#include "fPublishMsg.h"
#include "uFailures.h"

#include "uOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The customize hint, paired with only the title hint, gives a title bar without its close and
// system buttons, so the dialog can only be ended with OK, Cancel or the Escape key.
TfrmPublishMsg::TfrmPublishMsg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPublishMsg"));
    setWindowTitle(QStringLiteral("Publish Document"));
    auto *layout = new QVBoxLayout(this);
    const QString texts[] = {
        QStringLiteral("You are about to publish the current document, and have not specified a directory to "
                       "publish to. Once published, the current document will be changed."),
        QStringLiteral("Depending on the options you have set in Preferences, the following may occur: "),
        QStringLiteral("Publish fields will be removed from the document, processed,  and replaced with their output. "),
        QStringLiteral("Extended characters will be removed and replaced with HTML codes."),
        QStringLiteral("The text specified in the AutoReplace list will be changed. "),
        QStringLiteral("If you would rather keep document as it is, and publish this document to another directory, "
                       "check the \"Publish to directory\" option in [Edit] [Preferences] [Publishing] and set a "
                       "directory in  [Edit] [Preferences] [Directories]."),
    };
    int n = 0;
    for (const QString &text : texts) {
        auto *label = new QLabel(text, this);
        // The counter is raised before it is used, so the labels are named Label1 to Label6.
        // Labels 3 to 5, the three possible changes, are indented by 16 pixels.
        label->setObjectName(QStringLiteral("Label%1").arg(++n));
        label->setWordWrap(true);
        if (n >= 3 && n <= 5)
            label->setIndent(16);
        layout->addWidget(label);
    }
    chkNoShow = new QCheckBox(QStringLiteral("Don't show this message again"), this);
    chkNoShow->setObjectName(QStringLiteral("chkNoShow"));
    layout->addWidget(chkNoShow);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    setFixedWidth(460);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPublishMsg::done(int result)
{
    try {
        // A checked box stores false, so the notice is not shown again; without options nothing is
        // stored. A failure is reported, and the dialog still closes.
        if (VantorOptions)
            VantorOptions->SetShowPublishMsg(!chkNoShow->isChecked());
    } catch (...) {
        ReportFailure(QStringLiteral("done"), CurrentExceptionText());
    }
    QDialog::done(result);
}
