/*
 * A dialog that shows the catalogue entry behind the selected node of a three-level tree of
 * element, attribute and value. Each change of the current item calls ShowSelectedInfo. It works
 * out the node's depth, looks its names up in the element syntax manager, shows the description
 * and passes the entry's flags to ListSyntaxFlags. ListSyntaxFlags lists one syntax definition per
 * set bit. The constructor leaves the tree empty.
 */
#include "fTagProperty.h"
#include "uFailures.h"

#include "uSyntaxManagers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmTagProperty::TfrmTagProperty(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagProperty"));
    setWindowTitle(QStringLiteral("Properties"));
    treeElement = new QTreeWidget(this);
    treeElement->setObjectName(QStringLiteral("treeElement"));
    treeElement->setHeaderHidden(true);
    treeElement->setRootIsDecorated(false);
    treeElement->setItemsExpandable(false);
    // Sorting is on, so topLevelItem(0), which is used as the element for attribute and value
    // nodes, is the first name in ascending order.
    treeElement->setSortingEnabled(true);
    treeElement->sortByColumn(0, Qt::AscendingOrder);
    treeElement->setEditTriggers(QAbstractItemView::NoEditTriggers);

    grpDesc = new QGroupBox(this);
    grpDesc->setObjectName(QStringLiteral("grpDesc"));
    lblDesc = new QLabel(grpDesc);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    auto *descLayout = new QVBoxLayout(grpDesc);
    descLayout->addWidget(lblDesc);

    auto *defined = new QGroupBox(QStringLiteral("Defined in "), this);
    lstSyntaxDefined = new QListWidget(defined);
    lstSyntaxDefined->setObjectName(QStringLiteral("lstSyntaxDefined"));
    auto *definedLayout = new QVBoxLayout(defined);
    definedLayout->addWidget(lstSyntaxDefined);

    lblExtraDesc = new QLabel(QStringLiteral("Closing tag required?"), this);
    lblExtraDesc->setObjectName(QStringLiteral("lblExtraDesc"));
    btnClose = new QPushButton(QStringLiteral("&OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);

    auto *right = new QVBoxLayout;
    right->addWidget(grpDesc, 1);
    right->addWidget(defined, 1);
    right->addWidget(lblExtraDesc);
    auto *top = new QHBoxLayout;
    top->addWidget(treeElement, 1);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(520, 340);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Exceptions from the lookups are reported here instead of escaping the signal.
    connect(treeElement, &QTreeWidget::currentItemChanged, this, [this] {
        try {
            ShowSelectedInfo();
        } catch (...) {
            ReportFailure(QStringLiteral("TfrmTagProperty"), CurrentExceptionText());
        }
    });
}

void TfrmTagProperty::ShowSelectedInfo()
{
    const QTreeWidgetItem *node = treeElement->currentItem();
    const auto catalogue = GetElementSyntaxManager();
    // With no current item or no catalogue, the labels and the list keep what they showed before.
    if (!node || !catalogue)
        return;
    // Depth decides the kind of node: 0 is an element, 1 is an attribute, and 2 or more is a
    // value.
    int level = 0;
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        ++level;
    const QTreeWidgetItem *first = treeElement->topLevelItem(0);
    // An empty or missing description shows the fallback text.
    const auto described = [this](const QString &text) {
        lblDesc->setText(text.isEmpty() ? QStringLiteral("No description available") : text);
    };
    if (level == 0) {
        const vantor::CatalogueElement *element = catalogue->findElement(node->text(0));
        described(element ? element->description : QString());
        ListSyntaxFlags(element ? element->flags : 0);
        if (element)
            lblExtraDesc->setText(element->requiresClosingTag() ? QStringLiteral("Closing tag required.")
                                                                : QStringLiteral("Closing tag not required."));
        return;
    }
    // Attribute and value nodes are looked up under the element named by the first top-level item,
    // not under their own ancestor.
    const vantor::CatalogueElement *element = first ? catalogue->findElement(first->text(0)) : nullptr;
    if (level == 1) {
        const vantor::CatalogueAttribute *attribute = element ? element->findAttribute(node->text(0)) : nullptr;
        described(attribute ? attribute->description : QString());
        ListSyntaxFlags(attribute ? attribute->flags : 0);
        return;
    }
    const vantor::CatalogueAttribute *attribute =
        element && node->parent() ? element->findAttribute(node->parent()->text(0)) : nullptr;
    const vantor::CatalogueValue *value = nullptr;
    // Value names are matched case-insensitively and the loop does not stop at a match, so with
    // duplicate names the last one's flags are shown.
    if (attribute)
        for (const vantor::CatalogueValue &candidate : attribute->values)
            if (candidate.name.compare(node->text(0), Qt::CaseInsensitive) == 0)
                value = &candidate;
    // Values carry no description of their own.
    described(QString());
    ListSyntaxFlags(value ? value->flags : 0);
    lblExtraDesc->clear();
}

void TfrmTagProperty::ListSyntaxFlags(quint32 Flags)
{
    // The list is cleared first, so it ends up empty when there is no catalogue or when Flags is
    // 0.
    lstSyntaxDefined->clear();
    const auto catalogue = GetElementSyntaxManager();
    if (!catalogue)
        return;
    // For example, Flags 0x5 has bits 0 and 2 set, so it lists flagDescription(0) and then
    // flagDescription(2).
    for (int bit = 0; bit < 32; ++bit)
        if (Flags & (quint32(1) << bit))
            lstSyntaxDefined->addItem(catalogue->flagDescription(bit));
}
