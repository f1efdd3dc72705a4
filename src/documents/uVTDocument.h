#pragma once
// One open document: its text buffer (the text lives only there), the
// buffer's undo manager, the sinks through which the buffer and the
// completion service report back and, in the language subclasses, the
// language expert that colours and completes the text.
#include "uCodeCompletionSink.h"
#include "uLanguageExpert.h"
#include "uTextBuffer.h"
#include "uTextBufferSink.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class IGenericTextEditor;

using TTextChangedEvent = std::function<void(int, int, int, int)>;

// The completion's current text range.
struct TCompletionRange
{
    qint32 Start = 0;
    qint32 Length = 0;
};

// A colour settings file that exists but cannot be read.
class EColorSettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Expands the "PUBLISH" template fields of a text for a document file;
// set by the web-site code. Returns the new text and the number of fields.
using TPublishFieldExpander = std::function<QString(const QString &Text, const QString &FileName, int &Count)>;
void SetPublishFieldExpander(TPublishFieldExpander Expander);

class TVTDocument : public QObject
{
    Q_OBJECT
public:
    TVTDocument();
    virtual ~TVTDocument();
    TVTDocument(const TVTDocument &) = delete;
    TVTDocument &operator=(const TVTDocument &) = delete;

    // Fields other units read and write.
    TTextChangedEvent OnTextChanged;
    quint32 SinkCookie = 0;
    int SavedSelStart = 0;
    int SavedSelLength = 0;
    QString FileName;
    bool InternetFile = false;
    bool Untitled = false;
    QString InternetFileName;
    bool Shown = false;
    // The editor's view state of this document, kept by the document window.
    QByteArray ViewState;

    virtual int GetTokenAt(int Pos, int &Start, int &Length);
    virtual int GetColorClassCount();
    virtual const vantor::SyntaxColorClass *GetColorClass(int Index);
    virtual void LoadColorSettings();

    // Changed since it was last loaded or saved; listeners hear of each
    // change of this state through DirtyChanged.
    bool GetDirty() const { return m_dirty; }
    void SetDirty(bool Value);

    bool LoadFromFile(const QString &FileName);
    // EncodingChanged (when given) tells whether this save turned a
    // Windows-1252 text into UTF-8 because it gained a character that code
    // page lacks.
    bool SaveToFile(const QString &FileName, bool *EncodingChanged = nullptr);

    int GetLength();
    QString GetText();
    void SetText(const QString &Text);
    QString GetTextRange(int Start, int Count);
    void ReplaceText(int Start, int Count, const QString &Text);
    void InsertText(int Pos, const QString &Text);
    void AppendText(const QString &Text);

    int GetLineCount();
    int GetLineFromPosition(int Pos);
    int GetLineStart(int Line);
    int GetLineLength(int Line);

    bool GetWordRange(int Pos, int &Start, int &Length);
    bool FindWordEnd(int Pos, int &EndPos);
    bool FindWordStart(int Pos, int &StartPos);

    int GetUndoCount();
    int GetRedoCount();
    QString GetUndoDescription(int Index);
    QString GetRedoDescription(int Index);
    void UndoTo(int Index);
    void RedoTo(int Index);
    void Undo() { UndoTo(0); }
    void Redo() { RedoTo(0); }

    void SaveSelection();

    vantor::TextBuffer *GetTextBuffer() { return TextBuffer; }
    vantor::SyntaxColorOptions *GetColorOptions() { return ColorOptions; }
    vantor::LanguageExpert *GetExpert() { return Expert.get(); }
    void AddColorRequest(IGenericTextEditor *Formatter, vantor::SyntaxColorRequest *&Request);
    void RemoveColorRequest(vantor::SyntaxColorRequest *&Request);
    bool GetColorStyle(int Index, vantor::SyntaxColorStyle &Style);
    void SetColorStyle(int Index, vantor::SyntaxColorStyle Style);
    void ApplyColorStyles();
    void RefreshLanguage(bool Flag);
    void Refresh();
    bool GetSelectionPropertyGroup(vantor::PropertyGroup &Group);

    void SetCandidateList(vantor::CandidateList *List) { CandidateList = List; }
    void CancelCodeCompletion();
    void StartCodeCompletion(int Start, int Length);
    void UpdateCodeCompletion();
    bool GetCodeCompletionRange(TCompletionRange &Range);

    int ConvertTagCase(bool Upper);
    int ApplyPublishFields();

    void SetOnTextChanged(TTextChangedEvent Handler) { OnTextChanged = std::move(Handler); }
    void SetOnBufferChange(TBufferEvent3 Handler);
    void SetOnBufferChange2(TBufferEvent3 Handler);
    void SetOnBufferChange3(TNotifyEvent Handler);
    void SetOnBufferChange4(TBufferEvent2 Handler);
    void SetOnCompletion1(TNotifyEvent Handler);
    void SetOnCompletion2(TNotifyEvent Handler);
    void SetOnCompletion3(TNotifyEvent Handler);

protected:
    void TextChanged(int A1, int A2, int A3, int A4);

    // The buffer and its companions; BufferDocument owns the text.
    std::unique_ptr<vantor::TextBuffer> BufferDocument;
    std::unique_ptr<TVantorTextBufferSink> BufferSink;
    vantor::TextBuffer *TextBuffer = nullptr;
    vantor::CandidateList *CandidateList = nullptr;
    std::unique_ptr<TVantorCodeCompletionSink> CompletionSink;
    vantor::CodeCompletion *CodeComplete = nullptr;
    std::unique_ptr<vantor::LanguageExpert> Expert;
    vantor::LanguageExpert *PropertyGroupAgent = nullptr;
    vantor::LanguageExpert *ColorAgent = nullptr;
    vantor::SyntaxColorOptions *ColorOptions = nullptr;
    std::unique_ptr<vantor::UndoManager> UndoManager;

signals:
    void DirtyChanged(bool Dirty);

private:
    bool m_dirty = false;
    // The path whose load failed: saving there is refused until a load
    // succeeds, so a failed load never writes an empty text over the file.
    QString m_failedLoadPath;
};
