#pragma once
// The main frame of the program and the application's main form. Its create
// step builds what needs no visible window; 100 ms after it is first shown
// the deferred start-up finishes the start (frees the splash, marks the
// frame started).
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The open-file entry of the frame: command line hand-over and DDE
    // execute requests open documents through it.
    void OpenFile(const QString &fileName);

    // A DDE execute request: opens the file named by its last line; an empty
    // request opens nothing.
    void VTORDDEExecuteMacro(const QStringList &lines);

    // Index of an existing file's icon in the frame's system image lists
    // (ilstSystemSmall and ilstSystemLarge share indexes); -1 when the file
    // is missing.
    int GetFileIconIndex(const QString &fileName, bool small);

    // Writes a progress line on the splash window while it exists.
    void ShowSplashStatus(const QString &text);

    bool IsStarted() const { return Started; }

    QList<QIcon> ilstSystemSmall;
    QList<QIcon> ilstSystemLarge;
    QTimer timConfig;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    void FormCreate();
    void FormShow();
    void timConfigTimer();
    void InitProgramFolder();
    void InstallInstanceHandlers();

    // False until the deferred start-up has finished; the frame refuses to
    // close before.
    bool Started = false;
    bool Created = false;
    bool Closing = false;

private:
    bool m_shownOnce = false;
};

// The main frame; null until start-up creates it and after it is destroyed.
extern TfrmMain *frmMain;
