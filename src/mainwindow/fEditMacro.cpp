/*
 * Lays out the dialog from top to bottom: three titled group boxes holding the name line and the
 * before and after text boxes, then a right-aligned row of Ok, Cancel and a disabled Help button.
 * Ok accepts and Cancel rejects. The fields are public so the caller can fill them before exec and
 * read them after.
 */
#include "fEditMacro.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditMacro::TfrmEditMacro(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditMacro"));
    setWindowTitle(QStringLiteral("Edit Macro"));
    auto *layout = new QVBoxLayout(this);
    // Wraps a field in a titled group box and adds it to the main layout. Only plain-text boxes
    // get stretch factor 1, so extra height goes to the two text areas while the name box keeps
    // its natural height.
    const auto group = [&](const QString &title, QWidget *field) {
        auto *box = new QGroupBox(title, this);
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(field);
        layout->addWidget(box, field->inherits("QPlainTextEdit") ? 1 : 0);
    };
    txtMacroName = new QLineEdit(this);
    txtMacroName->setObjectName(QStringLiteral("txtMacroName"));
    txtBefore = new QPlainTextEdit(this);
    txtBefore->setObjectName(QStringLiteral("txtBefore"));
    txtAfter = new QPlainTextEdit(this);
    txtAfter->setObjectName(QStringLiteral("txtAfter"));
    // Lines never wrap and both scroll bars stay visible, so long macro lines scroll sideways
    // instead of reflowing.
    for (QPlainTextEdit *memo : {txtBefore, txtAfter}) {
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    group(QStringLiteral(" Macro Name "), txtMacroName);
    group(QStringLiteral(" Text to enter before currently selected text "), txtBefore);
    group(QStringLiteral(" Text to enter after currently selected text "), txtAfter);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // The help viewer is not part of this program yet.
    btnHelp->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);
    resize(440, 380);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
