/*
 * Collects how a plain text file becomes HTML: kept inside <PRE> tags, or converted with optional
 * <BR> line ends and <P> for blank lines, and whether the result goes into the current document or
 * a new one. The caller sets ImportFileName, and may preset CreateNewDocument, before showing the
 * dialog. Convert reads the file, runs ConvertImportedText with the chosen options and leaves the
 * result in ConvertedText before accepting.
 */
#include "fImportText.h"

#include "uImportText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmImportText::TfrmImportText(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Text File"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Use the options below to configure the conversion of your text document to HTML."), this));

    auto *modeBox = new QGroupBox(this);
    auto *modeLayout = new QVBoxLayout(modeBox);
    optPre = new QRadioButton(QStringLiteral("Insert with <PRE> tags"), modeBox);
    optHTML = new QRadioButton(QStringLiteral("Convert to HTML"), modeBox);
    // The <PRE> choice starts checked and the line options start disabled to match it, because the
    // toggled handler below only runs on a later change.
    optPre->setChecked(true);
    modeLayout->addWidget(optPre);
    modeLayout->addWidget(optHTML);
    grpHTML = new QGroupBox(modeBox);
    auto *htmlLayout = new QVBoxLayout(grpHTML);
    chkBR = new QCheckBox(QStringLiteral("End each line with <BR>"), grpHTML);
    chkP = new QCheckBox(QStringLiteral("Convert blank lines to <P>"), grpHTML);
    chkBR->setEnabled(false);
    chkP->setEnabled(false);
    htmlLayout->addWidget(chkBR);
    htmlLayout->addWidget(chkP);
    modeLayout->addWidget(grpHTML);
    layout->addWidget(modeBox);

    auto *targetBox = new QGroupBox(this);
    auto *targetLayout = new QVBoxLayout(targetBox);
    chkInsert = new QRadioButton(QStringLiteral("Insert into current HTML document"), targetBox);
    chkNewDoc = new QRadioButton(QStringLiteral("Create New Document"), targetBox);
    chkInsert->setChecked(true);
    targetLayout->addWidget(chkInsert);
    targetLayout->addWidget(chkNewDoc);
    layout->addWidget(targetBox);

    auto *buttons = new QHBoxLayout;
    btnConvert = new QPushButton(QStringLiteral("&Convert"), this);
    btnConvert->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addStretch();
    buttons->addWidget(btnConvert);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);

    connect(optPre, &QRadioButton::toggled, this, [this](bool on) {
        chkBR->setEnabled(!on);
        chkP->setEnabled(!on);
    });
    // CreateNewDocument follows the new-document button, so after the dialog closes it tells the
    // caller where ConvertedText should go.
    connect(chkNewDoc, &QRadioButton::toggled, this, [this](bool on) { CreateNewDocument = on; });
    connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        emit HelpRequested(QStringLiteral("SREG>Software\\Pelidor\\Vantor6\\HTMLHelp*SNC>0*URL>dlg_Import_Text.htm*"));
    });
}

void TfrmImportText::showEvent(QShowEvent *event)
{
    // A preset CreateNewDocument locks the target: insertion is disabled and the new-document
    // button checked, and that toggle keeps the flag true.
    if (CreateNewDocument) {
        chkInsert->setEnabled(false);
        chkNewDoc->setChecked(true);
    }
    QDialog::showEvent(event);
}

bool TfrmImportText::btnConvertClick()
{
    TImportTextOptions options;
    options.Pre = optPre->isChecked();
    options.LineBreaks = chkBR->isChecked();
    options.Paragraphs = chkP->isChecked();
    options.NewDocument = CreateNewDocument;
    // A std::exception from reading or converting leaves ConvertedText as it was, shows its
    // message and keeps the dialog open; only a successful conversion accepts.
    try {
        ConvertedText = ConvertImportedText(LoadTextLines(ImportFileName), options, ImportFileName);
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
        return false;
    }
    accept();
    return true;
}
