/*
 * Builds the read-only Shortcuts dialog: two two-column tables, for the fixed and the user-defined
 * shortcuts, each under its own label, and an OK button that accepts. Both tables start with no
 * rows; callers add the rows through the public fields.
 */
#include "fListShortcuts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmListShortcuts::TfrmListShortcuts(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListShortcuts"));
    setWindowTitle(QStringLiteral("Shortcuts"));
    auto *layout = new QVBoxLayout(this);
    // Each table gets stretch 1, so the two share the spare height equally. The label's buddy lets
    // its Alt key move focus into the table, and editing is switched off.
    const auto grid = [&](const QString &name, const QString &caption, const QStringList &titles) {
        auto *table = new QTableWidget(0, 2, this);
        table->setObjectName(name);
        table->setHorizontalHeaderLabels(titles);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        auto *label = new QLabel(caption, this);
        label->setBuddy(table);
        layout->addWidget(label);
        layout->addWidget(table, 1);
        return table;
    };
    grdSC = grid(QStringLiteral("grdSC"), QStringLiteral("&Fixed shortcuts"),
                 {QStringLiteral("Function/Tag"), QStringLiteral("Shortcut")});
    grdUserSC = grid(QStringLiteral("grdUserSC"), QStringLiteral("&User defined shortcuts"),
                     {QStringLiteral("Tag/Macro"), QStringLiteral("Shortcut")});
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    resize(420, 460);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}
