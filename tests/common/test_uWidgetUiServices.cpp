/*
 * Tests TWidgetUiServices, the widget-based UI services: hourglass and busy cursors, clipboard
 * text and sound playback. The fixture installs one instance as the global services for each test
 * and puts the previous services back afterwards. Free functions such as ShowHourglass, and guards
 * such as TBusyCursor, therefore act on this instance. The sound test builds a short silent WAV
 * file in a temporary folder, using two small helpers that write RIFF chunks.
 */
#include "uWidgetUiServices.h"

#include "uMiscHelpers.h"
#include "uUiServices.h"

#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class WidgetServices : public ::testing::Test
{
protected:
    // SetUiServices returns the services it replaces; keeping them lets TearDown put them back.
    void SetUp() override { m_old = SetUiServices(&services); }
    void TearDown() override
    {
        // Clears any override cursor a failed test left set before the services are swapped back,
        // so later tests start with no override cursor.
        services.SetNormalCursor();
        SetUiServices(m_old);
    }
    TWidgetUiServices services;

private:
    IUiServices *m_old = nullptr;
};

TEST_F(WidgetServices, HourglassIsRestored)
{
    // There are two hourglass calls in a row, yet the single RestoreCursor below must leave no
    // override cursor. So the hourglass does not stack the way QApplication's own override cursors
    // do.
    ShowHourglass();
    ShowHourglass();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    RestoreCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}


TEST_F(WidgetServices, BusyGuardsNestAndShowTheLoadedCursor)
{
    {
        // With nested guards the cursor stays set after the inner guard ends, and disappears only
        // when the outer one does.
        TBusyCursor outer;
        {
            TBusyCursor inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QImage frame(16, 16, QImage::Format_ARGB32);
    frame.fill(Qt::black);
    // Once a custom image is loaded, a busy cursor is a bitmap cursor whose hot spot is the (3, 5)
    // given here.
    services.SetBusyCursorImage(frame, 3, 5);
    TBusyCursor busy;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    EXPECT_EQ(QApplication::overrideCursor()->hotSpot(), QPoint(3, 5));
}

TEST_F(WidgetServices, ClipboardText)
{
    QGuiApplication::clipboard()->setText("abc");
    EXPECT_EQ(services.ClipboardText(), "abc");
    QGuiApplication::clipboard()->clear();
    // A cleared clipboard reads back as an empty string.
    EXPECT_EQ(services.ClipboardText(), "");
}

// Builds one RIFF chunk: the four-byte id, the body size as a little-endian 32-bit value, the
// body, and one zero pad byte when the size is odd. A 3-byte body gives 12 bytes, and its size
// field still says 3.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray size(4, 0);
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    QByteArray result = id + size + body;
    if (body.size() & 1)
        result.append('\0');
    return result;
}

// Builds a WAV file of silence at 8 kHz, mono, 16-bit PCM. For 600 ms, samples = 8000 * 600 / 1000
// = 4800, so the data chunk holds 9600 zero bytes.
QByteArray silentWave(int milliseconds)
{
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data(samples * 2, 0);
    QByteArray fmt(16, 0);
    qToLittleEndian<quint16>(1, fmt.data());        // PCM
    qToLittleEndian<quint16>(1, fmt.data() + 2);    // mono
    qToLittleEndian<quint32>(rate, fmt.data() + 4);
    // The byte rate is the sample rate times 2 bytes per mono 16-bit frame. The next two fields
    // are the block align of 2 and the 16 bits per sample.
    qToLittleEndian<quint32>(rate * 2, fmt.data() + 8);
    qToLittleEndian<quint16>(2, fmt.data() + 12);
    qToLittleEndian<quint16>(16, fmt.data() + 14);
    // The RIFF body is the WAVE tag, then the fmt and data chunks; for 600 ms it is 4 + 24 + 9608
    // = 9636 bytes.
    const QByteArray body = "WAVE" + chunk("fmt ", fmt) + chunk("data", data);
    return chunk("RIFF", body);
}

TEST_F(WidgetServices, WaitingSoundPlaysToTheEnd)
{
    QTemporaryDir dir;
    const QString wave = dir.filePath("shutdown.wav");
    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(silentWave(600));
    file.close();

    // A file that does not exist, with waiting asked for, must still return rather than block the
    // test.
    services.PlaySoundFile(dir.filePath("missing.wav"), true);
    QElapsedTimer timer;
    timer.start();
    services.PlaySoundFile(wave, true);
    const qint64 elapsed = timer.elapsed();
    // Without an audio device the sound cannot play and the call returns.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        // The sound lasts 600 ms. A bound of 500 leaves room for timer and device start-up
        // differences while still showing that the call waited for playback.
        EXPECT_GE(elapsed, 500);
    }
    // The upper bound catches a wait that never ends.
    EXPECT_LT(elapsed, 10000);
}

} // namespace
