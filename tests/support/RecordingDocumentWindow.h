/*
 * Implements IDocumentCommands without an editor. Each command method appends its name, plus any
 * argument filled in through %1, to calls, and each query returns whatever public field the test
 * set beforehand. VANTOR_DOCUMENT_OPERATIONS is applied to the record macro, so those overrides
 * log only their bare name. SetSelText both logs its text and stores it in selection, so a later
 * GetSelText returns it. TextToTable wraps its input in brackets so a test can see that the
 * converted text was the text passed on. GetRedoText always answers empty.
 */
#pragma once
// A document window as the frame's commands see it, recording each
// operation called on it ("Save", "InsertHeading 2", "SetSelText <TD>x</TD>")
// and answering the enable rules' questions from its fields.
#include "uCommandRouting.h"

#include <QStringList>

class RecordingDocumentWindow : public IDocumentCommands
{
public:
    // Every recorded operation in call order, in the form "Name" or "Name argument".
    QStringList calls;
    QString selection;
    int selStart = 0;
    int selLength = 0;
    bool modified = false;
    QString fileName;
    bool canUndo = false;
    bool canRedo = false;
    bool html = true;
    QString undoText;
    QString lineEnds = QStringLiteral("unix");

#define VANTOR_RECORD_OPERATION(name) void name() override { calls << QStringLiteral(#name); }
    VANTOR_DOCUMENT_OPERATIONS(VANTOR_RECORD_OPERATION)
#undef VANTOR_RECORD_OPERATION
    void InsertByKind(int Kind) override { calls << QStringLiteral("InsertByKind %1").arg(Kind); }
    void InsertHeading(int Level) override { calls << QStringLiteral("InsertHeading %1").arg(Level); }
    void ConvertTagCase(bool Upper) override { calls << QStringLiteral("ConvertTagCase %1").arg(Upper); }
    void ConvertCase(bool Upper) override { calls << QStringLiteral("ConvertCase %1").arg(Upper); }
    void SetLineEndFormat(int Format) override { calls << QStringLiteral("SetLineEndFormat %1").arg(Format); }
    void SelectMatchingTag(int Position) override { calls << QStringLiteral("SelectMatchingTag %1").arg(Position); }
    QString TextToTable(const QString &Text) override
    {
        calls << QStringLiteral("TextToTable");
        return QStringLiteral("[") + Text + QStringLiteral("]");
    }
    QString GetSelText() override { return selection; }
    void SetSelText(const QString &Text) override
    {
        calls << QStringLiteral("SetSelText ") + Text;
        selection = Text;
    }
    int GetSelStart() override { return selStart; }
    int GetSelLength() override { return selLength; }
    bool GetModified() override { return modified; }
    QString GetFileName() override { return fileName; }
    bool CanUndo() override { return canUndo; }
    bool CanRedo() override { return canRedo; }
    QString GetUndoText() override { return undoText; }
    QString GetRedoText() override { return {}; }
    bool IsHTMLDocument() override { return html; }
    QString GetLineEndIndicator() override { return lineEnds; }
};
