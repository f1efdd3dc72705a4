#pragma once
// The splash window shown while the program starts: a borderless picture
// with the version and a status line that start-up writes its progress on.
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPainter;
class QRect;

class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    // Creating the splash shows it.
    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;

    // Shows Text in the status line and repaints it at once.
    void SetStatus(const QString &text);

    // Frees the splash once it has been on screen for a short while, so
    // that a quick start does not merely flash it.
    void release();

    QLabel *lblStatus;
    QLabel *lblVersion;
    QLabel *lblNotice;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QElapsedTimer m_shown;
};

// The maker's notice of the splash and the about box.
inline const QString SplashNotice = QStringLiteral("Copyright \u00A9 Pelidor Software. All rights reserved.");

// The picture behind the splash and the about box.
void PaintSplashPicture(QPainter &Painter, const QRect &Area);

// The splash window while it exists; the deferred start-up frees it.
extern TfrmSplash *frmSplash;
