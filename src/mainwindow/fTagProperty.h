#pragma once
// "Properties": an element of the tags panel with its attributes and their
// values (three levels); the selected node's description, the syntax
// definitions that name it and whether the element needs a closing tag.
#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

class TfrmTagProperty : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTagProperty(QWidget *parent = nullptr);

    // Shows the description and flags of the selected node.
    void ShowSelectedInfo();
    // One line per set bit of Flags, lowest first: that bit's syntax definition.
    void ListSyntaxFlags(quint32 Flags);

    QTreeWidget *treeElement;
    QGroupBox *grpDesc;
    QLabel *lblDesc;
    QListWidget *lstSyntaxDefined;
    QLabel *lblExtraDesc;
    QPushButton *btnClose;
};
