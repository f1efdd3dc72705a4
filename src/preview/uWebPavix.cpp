/*
 * TWebPavix is a scrolling HTML view. m_sectionList holds the parsed document and lays it out, the
 * child TPaintPanel paints it and passes mouse events back, and two scroll bars move the view.
 * Every loader clears the list with PrepareBuild, builds into it, keeps any parse error, lays out
 * through FinishLoad, scrolls, clears the busy flag and only then rethrows the error, so a partly
 * read document is still shown. The public loaders record the page left in a history of three
 * parallel lists whose index 0 is the newest, and ExpandURL resolves links against BASE or the
 * current file. m_processing, set through SetProcessing, makes most loaders and several setters
 * return at once while a load or relayout runs.
 */
#include "uWebPavix.h"

#include "FormWidgets.h"
#include "TImageObj.h"
#include "uhtmlun2.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace {

// Shows the hourglass while it lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

TColor paletteColor(QPalette::ColorRole role)
{
    return QApplication::palette().color(role).rgb();
}

bool isRemote(const QString &s)
{
    return s.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive) || IsRemoteName(s);
}

} // namespace

// ---- TPaintPanel ----------------------------------------------------------

TPaintPanel::TPaintPanel(TWebPavix *view) : QWidget(view), m_view(view)
{
    // The view paints the whole clip rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive without a pressed button, which PanelMouseMove needs to follow the link
    // under the pointer.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
}

void TPaintPanel::paintEvent(QPaintEvent *event)
{
    // Ignores a paint requested while this one is still running.
    if (m_painting)
        return;
    m_painting = true;
    QPainter painter(this);
    m_view->PaintBackground(painter, event->rect());
    m_view->PaintDocument(painter, event->rect());
    m_painting = false;
    m_view->update();  // the focus border
}

void TPaintPanel::mousePressEvent(QMouseEvent *event)
{
    m_view->PanelMouseDown(event);
}

void TPaintPanel::mouseMoveEvent(QMouseEvent *event)
{
    m_view->PanelMouseMove(event);
}

void TPaintPanel::mouseReleaseEvent(QMouseEvent *event)
{
    m_view->PanelMouseUp(event);
}

// ---- construction ---------------------------------------------------------

TWebPavix::TWebPavix(QWidget *parent) : QWidget(parent), m_sectionList(this, this)
{
    resize(150, 150);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new TPaintPanel(this);
    // The panel sits inside the one-pixel frame drawn by paintEvent; ArrangeScrollBars later sets
    // its real geometry.
    m_panel->move(1, 1);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    // Steps of 16 and 15 pixels match the line and column steps in keyPressEvent.
    m_vBar->setSingleStep(16);
    m_vBar->hide();
    m_vBar->setFocusPolicy(Qt::NoFocus);
    m_sbWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_hBar->setSingleStep(15);
    m_hBar->hide();
    m_hBar->setFocusPolicy(Qt::NoFocus);
    connect(m_vBar, &QScrollBar::valueChanged, this, &TWebPavix::VScrolled);
    connect(m_hBar, &QScrollBar::valueChanged, this, &TWebPavix::HScrollChanged);
    // Default colours come from the palette's button roles; ApplyDefaults at the end hands them to
    // the section list.
    m_defBackground = paletteColor(QPalette::Button);
    m_defFontColor = paletteColor(QPalette::ButtonText);
    // Adds this view as the sender of the fetch's errors.
    m_http.OnHttpError = [this](int code, const QString &reason) {
        if (OnHttpError)
            OnHttpError(this, code, reason);
    };
    TSysColors sys;
    sys.BtnFace = m_defBackground;
    sys.BtnText = m_defFontColor;
    sys.BtnShadow = paletteColor(QPalette::Dark);
    sys.BtnHighlight = paletteColor(QPalette::Light);
    m_sectionList.SysColors = sys;
    // The panel's window colour follows the document background.
    m_sectionList.BackgroundChange = [this](TColor c) {
        QPalette p = m_panel->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(c));
        m_panel->setPalette(p);
    };
    m_sectionList.BitmapList->SetMaxAge(m_imageCacheCount);
    m_sectionList.SectionDropped = [this](const TSectionBase &dropped) {
        // Anchors inside a dropped table go with it.
        std::vector<const TSectionBase *> gone;
        // CollectSections gathers the dropped section and those inside it. Every anchor pointing
        // at one of them is erased, and erase yields the next entry.
        dropped.CollectSections(gone);
        for (auto it = m_names.begin(); it != m_names.end();)
            it = std::find(gone.begin(), gone.end(), it.value()) != gone.end() ? m_names.erase(it) : std::next(it);
    };
    ApplyDefaults();
}

TWebPavix::~TWebPavix()
{
    // Form controls hold widgets on the panel; drop them while it exists.
    m_sectionList.Clear();
}

// Hands the m_def values to the section list; PrepareBuild and Clear call it right after
// m_sectionList.Clear(), so a new document starts from them.
void TWebPavix::ApplyDefaults()
{
    m_sectionList.SetDefaults(m_defFontName, m_defPreFontName, m_defBackground, m_defHotSpotColor, m_defFontColor,
                              m_defFontSize);
}

// ---- render host ----------------------------------------------------------

void TWebPavix::ReportError(const QString &message)
{
    // Emits layoutError, then shows a non-modal box that deletes itself when closed, so the caller
    // returns at once.
    Q_EMIT layoutError(message);
    auto *box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TWebPavix::PostScrollKey(int key)
{
    // Queued, so the synthetic key press is handled after the current event and runs
    // keyPressEvent's scrolling.
    QMetaObject::invokeMethod(this, [this, key] {
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
        keyPressEvent(&ev);
    }, Qt::QueuedConnection);
}

std::unique_ptr<TFormWindowControl> TWebPavix::CreateFormWindow(TFormControlObj &control)
{
    return CreateFormWidget(control, m_panel);
}

void TWebPavix::UpdatePanel()
{
    m_panel->update();
}

// ---- loading --------------------------------------------------------------

void TWebPavix::SetProcessing(bool on)
{
    // OnProcessing fires only when the flag changes.
    if (m_processing == on)
        return;
    m_processing = on;
    if (OnProcessing)
        OnProcessing(this, on);
}

// Ages the image cache, restores default fonts and colours, and drops anchors and selection (-1
// means none) before a new document is built.
void TWebPavix::PrepareBuild()
{
    m_sectionList.Clear();
    m_sectionList.BitmapList->Age();
    ApplyDefaults();
    m_names.clear();
    m_sectionList.SelB = m_sectionList.SelE = -1;
    m_selStart = -1;
}

void TWebPavix::FinishLoad(const TParseResult &parsed)
{
    m_title = parsed.Title;
    m_base = parsed.Base;
    m_baseTarget = parsed.BaseTarget;
    // The background image is fetched before layout; LayoutDocument then measures the document and
    // sets the scroll bars.
    m_sectionList.GetBackgroundBitmap();
    LayoutDocument();
}

// kind 0 reads an HTML file, 1 a plain-text file, and 2 shows an image through a one-tag IMG
// document. A suffix is split off at the first '#': "a.htm#top" loads a.htm and then jumps to
// anchor top.
void TWebPavix::LoadDocument(const QString &fileName, int kind)
{
    WaitCursor wait;
    // Clears any abort left by an earlier fetch.
    m_http.ClearAborted();
    const int hash = fileName.indexOf(QLatin1Char('#'));
    const QString name = hash < 0 ? fileName : fileName.left(hash);
    const QString anchor = hash < 0 ? QString() : fileName.mid(hash + 1);
    SetProcessing(true);
    // The busy flag is cleared before throwing, so the control is not left marked as processing.
    if (!QFileInfo::exists(name)) {
        SetProcessing(false);
        throw EInOutError(QStringLiteral("Can't locate file: ") + name);
    }
    PrepareBuild();
    TParseResult parsed;
    std::exception_ptr failure;
    try {
        if (kind == 0) {
            parsed = BuildFromFile(m_sectionList, m_names, name);
        } else if (kind == 1) {
            parsed = BuildTextFromFile(m_sectionList, m_names, name);
        } else {
            // The IMG document is cut to 255 characters before it is converted to UTF-8.
            const QByteArray doc = (QStringLiteral("<IMG SRC=\"") + name + QStringLiteral("\">")).left(255).toUtf8();
            parsed = BuildFromBuffer(m_sectionList, m_names, doc.constData(), doc.size());
        }
    } catch (const EParseError &e) {
        // A parse error still carries what was read; that is laid out and shown, and the error is
        // rethrown only after the busy flag is cleared.
        parsed = e.Parsed;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    const QString previous = m_currentFile;
    // Stored as an absolute path; ExpandURL resolves relative links against its folder.
    m_currentFile = QFileInfo(name).absoluteFilePath();
    m_currentKind = kind;
    FinishLoad(parsed);
    // An anchor takes precedence; otherwise a different file starts at the top left, while
    // reloading the same file keeps the scroll position.
    if (!anchor.isEmpty())
        JumpToAnchor(anchor);
    else if (m_currentFile != previous) {
        ScrollTo(0);
        m_hBar->setValue(0);
    }
    m_panel->update();
    SetProcessing(false);
    if (failure)
        std::rethrow_exception(failure);
}

void TWebPavix::LoadRemoteDocument(const QString &url)
{
    WaitCursor wait;
    m_http.ClearAborted();
    const int hash = url.indexOf(QLatin1Char('#'));
    const QString name = hash < 0 ? url : url.left(hash);
    const QString anchor = hash < 0 ? QString() : url.mid(hash + 1);
    SetProcessing(true);
    QString text;
    // A failed fetch throws unless it was aborted; after an abort, the build goes on with text as
    // it stands.
    if (!FetchText(name, text) && !LoadAborted()) {
        SetProcessing(false);
        throw EInOutError(QStringLiteral("GetRemoteURL Failed on: ") + name);
    }
    PrepareBuild();
    TParseResult parsed;
    std::exception_ptr failure;
    try {
        parsed = BuildFromText(m_sectionList, m_names, text);
    } catch (const EParseError &e) {
        parsed = e.Parsed;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    const QString previous = m_currentFile;
    m_currentFile = name;
    // Kind 3 marks a remote or string document; SetHistoryIndex reloads such an entry through
    // LoadRemoteDocument.
    m_currentKind = 3;
    FinishLoad(parsed);
    if (!anchor.isEmpty())
        JumpToAnchor(anchor);
    else if (m_currentFile != previous)
        ScrollTo(0);
    m_panel->update();
    SetProcessing(false);
    if (failure)
        std::rethrow_exception(failure);
}

void TWebPavix::LoadFromString(const QString &name, const QString &text)
{
    if (m_processing)
        return;
    WaitCursor wait;
    const int hash = name.indexOf(QLatin1Char('#'));
    const QString docName = hash < 0 ? name : name.left(hash);
    const QString anchor = hash < 0 ? QString() : name.mid(hash + 1);
    SetProcessing(true);
    PrepareBuild();
    TParseResult parsed;
    std::exception_ptr failure;
    try {
        parsed = BuildFromText(m_sectionList, m_names, text);
    } catch (const EParseError &e) {
        parsed = e.Parsed;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    const QString previous = m_currentFile;
    // The name without its anchor becomes the current document name, so links resolve against it.
    m_currentFile = docName;
    m_currentKind = 3;
    FinishLoad(parsed);
    if (!anchor.isEmpty())
        JumpToAnchor(anchor);
    else if (m_currentFile != previous)
        ScrollTo(0);
    m_panel->update();
    SetProcessing(false);
    if (failure)
        std::rethrow_exception(failure);
}

void TWebPavix::LoadFromFile(const QString &fileName)
{
    if (m_processing || fileName.isEmpty())
        return;
    // The page being left is captured first, because loading overwrites file, title, kind and
    // position. It enters the history only when the file or kind changed, and not at all if the
    // load throws.
    const QString oldFile = m_currentFile;
    const QString oldTitle = m_title;
    const int oldKind = m_currentKind;
    const int oldPos = GetPosition();
    LoadDocument(fileName, 0);
    if (oldFile != m_currentFile || oldKind != m_currentKind)
        AddToHistory(oldFile, oldTitle, oldKind, oldPos);
}

void TWebPavix::LoadTextFile(const QString &fileName)
{
    if (m_processing || fileName.isEmpty())
        return;
    // Same history handling as LoadFromFile, for a plain-text file.
    const QString oldFile = m_currentFile;
    const QString oldTitle = m_title;
    const int oldKind = m_currentKind;
    const int oldPos = GetPosition();
    LoadDocument(fileName, 1);
    if (oldFile != m_currentFile || oldKind != m_currentKind)
        AddToHistory(oldFile, oldTitle, oldKind, oldPos);
}

void TWebPavix::LoadImageFile(const QString &fileName)
{
    if (m_processing || fileName.isEmpty())
        return;
    // Same history handling as LoadFromFile, for an image shown as a document.
    const QString oldFile = m_currentFile;
    const QString oldTitle = m_title;
    const int oldKind = m_currentKind;
    const int oldPos = GetPosition();
    LoadDocument(fileName, 2);
    if (oldFile != m_currentFile || oldKind != m_currentKind)
        AddToHistory(oldFile, oldTitle, oldKind, oldPos);
}

void TWebPavix::LoadFromURL(const QString &url)
{
    if (m_processing || url.isEmpty())
        return;
    // Same history handling as LoadFromFile, for a fetched address.
    const QString oldFile = m_currentFile;
    const QString oldTitle = m_title;
    const int oldKind = m_currentKind;
    const int oldPos = GetPosition();
    LoadRemoteDocument(url);
    if (oldFile != m_currentFile || oldKind != m_currentKind)
        AddToHistory(oldFile, oldTitle, oldKind, oldPos);
}

void TWebPavix::LoadFromStrings(const QStringList &strings)
{
    LoadStringsAs(strings, 0);
}

// kind 1 builds plain text; any other value builds HTML. The current file name is cleared
// afterwards, so Reload does nothing and this document is not recorded in the history.
void TWebPavix::LoadStringsAs(const QStringList &strings, int kind)
{
    if (m_processing)
        return;
    SetProcessing(true);
    PrepareBuild();
    TParseResult parsed;
    std::exception_ptr failure;
    try {
        if (kind == 1)
            parsed = BuildTextFromStrings(m_sectionList, m_names, strings);
        else
            parsed = BuildFromStrings(m_sectionList, m_names, strings);
    } catch (const EParseError &e) {
        parsed = e.Parsed;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    FinishLoad(parsed);
    ScrollTo(0);
    m_panel->update();
    m_currentFile.clear();
    SetProcessing(false);
    if (failure)
        std::rethrow_exception(failure);
}

void TWebPavix::LoadFromBuffer(const char *buffer, qsizetype length)
{
    if (m_processing)
        return;
    SetProcessing(true);
    PrepareBuild();
    TParseResult parsed;
    std::exception_ptr failure;
    try {
        parsed = BuildFromBuffer(m_sectionList, m_names, buffer, length);
    } catch (const EParseError &e) {
        parsed = e.Parsed;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    FinishLoad(parsed);
    ScrollTo(0);
    m_panel->update();
    m_currentFile.clear();
    SetProcessing(false);
    if (failure)
        std::rethrow_exception(failure);
}

void TWebPavix::Reload()
{
    if (m_currentFile.isEmpty())
        return;
    // The position is taken before reloading and restored afterwards as a section index and
    // offset, so it survives a changed layout.
    const int pos = GetPosition();
    if (m_currentKind == 0)
        LoadDocument(m_currentFile, 0);
    else if (m_currentKind == 1)
        LoadDocument(m_currentFile, 1);
    else
        LoadDocument(m_currentFile, 2);
    SetPosition(pos);
}

void TWebPavix::Clear()
{
    if (m_processing)
        return;
    m_sectionList.Clear();
    ApplyDefaults();
    m_names.clear();
    m_base.clear();
    m_baseTarget.clear();
    m_title.clear();
    m_docHeight = 0;
    m_maxWidth = 0;
    m_vBar->setMaximum(0);
    m_vBar->hide();
    m_hBar->hide();
    // With no document, the panel takes the full height inside the frame.
    m_panel->resize(m_panel->width(), height() - 2);
    m_sectionList.SelB = m_sectionList.SelE = -1;
    m_selStart = -1;
    m_panel->update();
}

// ---- layout and scrolling -------------------------------------------------

void TWebPavix::LayoutDocument()
{
    m_maxWidth = 0;
    // Ten pixels of width are kept as margin. A scroll bar's width is reserved whenever a vertical
    // bar is allowed, so the layout does not depend on whether the bar ends up shown.
    int w = width() - 10;
    if (m_scrollBars == ssVertical || m_scrollBars == ssBoth)
        w -= ScrollBarWidth();
    int maxWidth = 0;
    // DoLogic returns the document height and puts the widest line in maxWidth; the width passed
    // is at least 10.
    m_docHeight = m_sectionList.DoLogic(m_measure, std::max(w, 10), maxWidth);
    m_maxWidth = maxWidth + 10;
    ArrangeScrollBars();
}

// Each bar appears when it is allowed and needed, and each can force the other: a horizontal bar
// shortens the view and a vertical one narrows it. Example: W = 400, H = 300, SB = 16, height 290,
// width 395. The height alone fits (290 < 298), but the width needs a horizontal bar (400 < 405),
// which leaves 282 rows, so both bars show.
void TWebPavix::ArrangeScrollBars()
{
    const int B = m_borderStyle == htNone ? 0 : 1;
    const int SB = ScrollBarWidth();
    const int W = width();
    const int H = height();
    const bool vAllowed = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    const bool hAllowed = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    const bool vNeeded = vAllowed
        && (m_docHeight >= H - 2 || (hAllowed && m_docHeight >= H - SB - 2 && W - SB < m_maxWidth + 10));
    const bool hNeeded = hAllowed && (W < m_maxWidth + 10 || (vNeeded && W - SB < m_maxWidth + 10));
    const int pw = W - (vNeeded ? SB : 0) - 2 * B;
    const int ph = H - 2 * B - (hNeeded ? SB : 0);
    m_panel->setGeometry(B, B, std::max(pw, 0), std::max(ph, 0));

    // Signals are blocked so that clamping the bars here does not run VScrolled or HScrollChanged.
    const QSignalBlocker hb(m_hBar);
    const QSignalBlocker vb(m_vBar);
    m_hBar->setVisible(hNeeded);
    if (hNeeded) {
        m_hBar->setGeometry(B, H - B - SB, std::max(pw, 0), SB);
        m_hBar->setPageStep(std::max(1, pw));
        m_hBar->setMaximum(std::max(0, std::max(m_maxWidth + 10, pw) - pw));
    } else {
        m_hBar->setValue(0);
    }
    m_vBar->setVisible(vNeeded);
    if (vNeeded) {
        m_vBar->setGeometry(W - B - SB, B, SB, std::max(ph, 0));
        // A page scrolls one 16-pixel line less than the view height, so one line stays in sight.
        m_vBar->setPageStep(std::max(1, ph - 16));
        m_vBar->setMaximum(std::max(0, m_docHeight - ph));
    } else {
        // The maximum is kept even while the bar is hidden, because ScrollTo and resizeEvent go by
        // the bar's value.
        m_vBar->setMaximum(std::max(0, m_docHeight - ph));
    }
}

void TWebPavix::ScrollTo(int y)
{
    // Clamped to 0 through height minus view; a document shorter than the view gives 0. Example:
    // height 1000, view 300 and y 900 give 700.
    y = std::max(0, std::min(y, m_docHeight - m_panel->height()));
    {
        const QSignalBlocker vb(m_vBar);
        // The maximum is raised first so setValue is not clamped by a stale maximum. Signals are
        // blocked because the offset is set directly below.
        m_vBar->setMaximum(std::max(m_vBar->maximum(), y));
        m_vBar->setValue(y);
    }
    m_sectionList.SetYOffset(y);
    m_panel->update();
}

void TWebPavix::VScrolled(int value)
{
    m_sectionList.SetYOffset(value);
    m_panel->update();
}

void TWebPavix::HScrollChanged(int value)
{
    // The horizontal offset is read from the bar at paint time, so a repaint is enough.
    Q_UNUSED(value);
    m_panel->update();
}

// Packs the section under the top of the view into the high 16 bits and the offset into it into
// the low 16 bits, clamped to 0xFFFF. Example: heights 100 and 200 with YOff 150 give section 1,
// offset 50, 0x10032. The last section takes any offset past the end, and an empty list gives 0.
int TWebPavix::GetPosition()
{
    const int y = m_sectionList.YOff;
    int top = 0;
    for (int i = 0; i < m_sectionList.Count(); ++i) {
        const int h = m_sectionList.Sections[size_t(i)]->SectionHeight;
        if (y < top + h || i == m_sectionList.Count() - 1)
            return (std::min(i, 0xFFFF) << 16) | std::clamp(y - top, 0, 0xFFFF);
        top += h;
    }
    return 0;
}

void TWebPavix::SetPosition(int position)
{
    const int index = (position >> 16) & 0xFFFF;
    // An index beyond the current sections leaves the scroll position unchanged.
    if (index < m_sectionList.Count())
        ScrollTo(m_sectionList.SectionTop(index) + (position & 0xFFFF));
}

void TWebPavix::RelayoutKeepingPosition()
{
    if (m_processing)
        return;
    SetProcessing(true);
    const int pos = GetPosition();
    LayoutDocument();
    SetPosition(pos);
    SetProcessing(false);
}

void TWebPavix::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a new width rewraps the text; a height change just rearranges the bars. The scroll
    // offset is then clamped to the new height.
    if (width() == m_lastWidth) {
        ArrangeScrollBars();
    } else {
        RelayoutKeepingPosition();
        m_lastWidth = width();
    }
    if (m_docHeight < m_panel->height())
        ScrollTo(0);
    else
        ScrollTo(m_vBar->value());
    m_hBar->setValue(std::min(m_hBar->value(), m_hBar->maximum()));
}

void TWebPavix::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    const int ph = m_panel->height();
    int y = m_sectionList.YOff;
    const int key = event->key();
    // The copy shortcut is checked before the scroll keys.
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    switch (key) {
    case Qt::Key_PageUp: y -= m_vBar->pageStep(); break;
    case Qt::Key_PageDown: y += m_vBar->pageStep(); break;
    // End aims past the bottom, and the clamp below stops it at the last page.
    case Qt::Key_End: y = m_docHeight; break;
    case Qt::Key_Home: y = 0; break;
    case Qt::Key_Up: y -= 16; break;
    case Qt::Key_Down: y += 16; break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Left and Right move the horizontal bar 15 pixels within its range; any other key is
        // ignored.
        m_hBar->setValue(std::clamp(m_hBar->value() + (key == Qt::Key_Left ? -15 : 15), 0, m_hBar->maximum()));
        m_panel->update();
        return;
    default:
        return;
    }
    ScrollTo(std::clamp(y, 0, std::max(0, m_docHeight - ph)));
}

void TWebPavix::wheelEvent(QWheelEvent *event)
{
    // Each 120-unit wheel step scrolls three 16-pixel lines; a delta of 240 scrolls up 96 pixels.
    ScrollTo(m_sectionList.YOff - event->angleDelta().y() / 120 * 3 * 16);
    event->accept();
}

// ---- painting -------------------------------------------------------------

void TWebPavix::PaintBackground(QPainter &painter, const QRect &clip)
{
    const QImage &bg = m_sectionList.BackgroundBitmap;
    if (m_sectionList.ShowImages && !bg.isNull() && bg.width() > 0 && bg.height() > 0) {
        const int sy = m_sectionList.YOff;
        const int sx = m_hBar->value();
        // Tiling starts at the last tile edge at or above the scroll offset. Example: offset 250
        // with a 100-pixel tile gives y0 = 200 - 250 = -50.
        const int y0 = (sy / bg.height()) * bg.height() - sy;
        const int x0 = (sx / bg.width()) * bg.width() - sx;
        for (int y = y0; y < clip.bottom() + 1; y += bg.height())
            for (int x = x0; x < clip.right() + 1; x += bg.width())
                if (QRect(x, y, bg.width(), bg.height()).intersects(clip))
                    painter.drawImage(x, y, bg);
        return;
    }
    // Without a shown background image, the clip is filled with the background colour.
    painter.fillRect(clip, QColor::fromRgb(m_sectionList.Background));
}

void TWebPavix::PaintDocument(QPainter &painter, const QRect &clip)
{
    // With delayed painting, each paint request restarts the one-second timer and draws only the
    // background; the timer's own repaint sets m_paintingNow and draws the document.
    if (m_delayTimer && !m_paintingNow) {
        m_delayTimer->stop();
        m_delayTimer->start();
        return;
    }
    QtRenderCanvas canvas(&painter);
    // Five pixels of left margin, shifted by the horizontal scroll.
    m_sectionList.Draw(canvas, clip, 5 - m_hBar->value(), 0);
}

void TWebPavix::SetDelayedPaint(bool on)
{
    // Turning it on only creates the timer, and the next paint request starts it. Turning it off
    // deletes the timer and repaints at once.
    if (on) {
        if (!m_delayTimer) {
            m_delayTimer = new QTimer(this);
            m_delayTimer->setSingleShot(true);
            m_delayTimer->setInterval(1000);
            connect(m_delayTimer, &QTimer::timeout, this, [this] {
                m_paintingNow = true;
                m_panel->repaint();
                m_paintingNow = false;
            });
        }
    } else {
        delete m_delayTimer;
        m_delayTimer = nullptr;
        m_paintingNow = false;
        m_panel->repaint();
    }
}

void TWebPavix::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    // The frame is drawn in the text colour for htSingle, or for htFocused while the view has
    // focus; otherwise it is drawn in the window colour.
    const bool focused = (hasFocus() && m_borderStyle == htFocused) || m_borderStyle == htSingle;
    p.setPen(focused ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Window));
    p.drawRect(0, 0, width() - 1, height() - 1);
}

void TWebPavix::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Redraws the frame for the new focus state.
    update();
}

void TWebPavix::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

QImage TWebPavix::RenderToImage()
{
    return grab().toImage();
}

// ---- mouse ----------------------------------------------------------------

void TWebPavix::PanelMouseDown(QMouseEvent *event)
{
    // A first click into an unfocused view only takes focus; a selection starts only on a click
    // into a view that already had focus.
    m_dragFocused = hasFocus();
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !m_dragFocused)
        return;
    m_dragging = true;
    int lh = 0, lt = 0, cx = 0;
    const QPoint p = event->position().toPoint();
    // FindCursor maps the point to a character index; lh, lt and cx are not used here.
    m_selStart = m_sectionList.FindCursor(m_measure, DocX(p.x()), DocY(p.y()), lh, lt, cx);
    if (m_selStart >= 0) {
        // An old non-empty selection is repainted away.
        if (m_sectionList.SelE > m_sectionList.SelB)
            m_panel->update();
        m_sectionList.SelB = m_sectionList.SelE = m_selStart;
        m_lastSelIndex = m_selStart;
    }
}

void TWebPavix::PanelMouseMove(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    TUrlTarget t;
    const bool onLink = m_sectionList.GetURL(m_measure, DocX(p.x()), DocY(p.y()), t);
    m_panel->setCursor(onLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    if (!onLink)
        t.Clear();
    // OnHotSpotCovered fires only when the link under the pointer changes, with the expanded
    // address, or with an empty one on leaving a link.
    if (t.URL != m_linkUrl) {
        m_linkUrl = t.URL;
        m_linkTarget = t.Target;
        if (OnHotSpotCovered)
            OnHotSpotCovered(this, m_linkUrl, m_linkUrl.isEmpty() ? QString() : ExpandURL(m_linkUrl));
    }
    if (event->buttons() & Qt::LeftButton) {
        // Leaving the panel vertically with the button down starts one queued AutoScroll, which
        // runs after this handler returns; m_autoScrolling keeps a second one from starting.
        if ((p.y() <= 0 || p.y() > m_panel->height()) && !m_autoScrolling) {
            m_autoScrolling = true;
            QMetaObject::invokeMethod(this, [this] { AutoScroll(); }, Qt::QueuedConnection);
        }
        if (!m_noSelect)
            ExtendSelection(p.x(), p.y());
    }
}

void TWebPavix::PanelMouseUp(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    ExtendSelection(p.x(), p.y());
    m_dragging = false;
    m_dragFocused = false;
    m_autoScrolling = false;
    // A release with at most one selected character counts as a click, and a link under it is
    // followed.
    if (m_sectionList.SelE <= m_sectionList.SelB + 1) {
        TUrlTarget t;
        if (m_sectionList.GetURL(m_measure, DocX(p.x()), DocY(p.y()), t)) {
            m_linkUrl = t.URL;
            m_linkTarget = t.Target;
            // Load failures are shown in a message box instead of leaving the mouse handler.
            try {
                HotSpotClick();
            } catch (const EInOutError &e) {
                ReportError(e.Message());
            } catch (const std::exception &e) {
                ReportError(QString::fromLocal8Bit(e.what()));
            }
        }
    }
}

void TWebPavix::ExtendSelection(int x, int y)
{
    if (!m_dragging || !m_dragFocused || m_selStart < 0)
        return;
    // y is held within 0 and the view's height before it is mapped to a character.
    y = std::clamp(y, 0, height());
    int lh = 0, lt = 0, cx = 0;
    const int index = m_sectionList.FindCursor(m_measure, DocX(x), DocY(y), lh, lt, cx);
    // The selection runs from the anchor m_selStart to the new index in either direction; the
    // panel repaints only when the index changed.
    if (index >= 0 && index != m_lastSelIndex && !m_noSelect) {
        m_sectionList.SelB = std::min(m_selStart, index);
        m_sectionList.SelE = std::max(m_selStart, index);
        m_panel->update();
    }
    if (index >= 0)
        m_lastSelIndex = index;
}

// Runs its own loop, pumping events for up to 20 ms at a time, until the pointer is back inside,
// the button is released, or PanelMouseUp clears m_autoScrolling. Every 100 ms it scrolls 8 lines
// when the pointer is more than 15 pixels outside, else one 16-pixel line, then extends the
// selection.
void TWebPavix::AutoScroll()
{
    QElapsedTimer tick;
    tick.start();
    while (m_autoScrolling) {
        const QPoint p = m_panel->mapFromGlobal(QCursor::pos());
        if (p.y() > 0 && p.y() <= height())
            break;
        if (!(QApplication::mouseButtons() & Qt::LeftButton))
            break;
        if (tick.elapsed() >= 100) {
            tick.restart();
            int dy = 0;
            if (p.y() < -15)
                dy = -8 * 16;
            else if (p.y() <= 0)
                dy = -16;
            else if (p.y() > height() + 15)
                dy = 8 * 16;
            else
                dy = 16;
            ScrollTo(m_sectionList.YOff + dy);
            ExtendSelection(p.x(), p.y());
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    m_autoScrolling = false;
}

// ---- links ----------------------------------------------------------------

bool TWebPavix::DoHotSpotClick()
{
    bool handled = false;
    // A handler that sets handled stops the view from following the link.
    if (OnHotSpotClick)
        OnHotSpotClick(this, m_linkUrl, handled);
    return handled;
}

void TWebPavix::HotSpotClick()
{
    if (DoHotSpotClick())
        return;
    const QString href = m_linkUrl;
    const int pos = GetPosition();
    // A bare "#name" jumps within this document; the position before the jump enters the history
    // only when the anchor exists.
    if (href.startsWith(QLatin1Char('#'))) {
        if (JumpToAnchor(href))
            AddToHistory(m_currentFile, m_title, m_currentKind, pos);
        return;
    }
    const int hash = href.indexOf(QLatin1Char('#'));
    QString name = hash < 0 ? href : href.left(hash);
    const QString anchor = hash < 0 ? QString() : href.mid(hash);
    name = ExpandURL(name);
    // Links ending in .BMP, .GIF, .JPG, .JPEG or .PNG are shown as image documents.
    const QString ext = LinkExtension(name).toUpper().left(5);
    if (ext == QLatin1String(".BMP") || ext == QLatin1String(".GIF") || ext == QLatin1String(".JPG")
        || ext == QLatin1String(".JPEG") || ext == QLatin1String(".PNG")) {
        LoadImageFile(name);
    } else if (name != m_currentFile) {
        // The anchor, with its '#', goes back on so the load jumps to it.
        if (isRemote(name))
            LoadFromURL(name + anchor);
        else
            LoadFromFile(name + anchor);
    } else if (JumpToAnchor(anchor)) {
        AddToHistory(m_currentFile, m_title, 0, pos);
    }
}

bool TWebPavix::JumpToAnchor(const QString &name)
{
    QString n = name;
    if (n.startsWith(QLatin1Char('#')))
        n.remove(0, 1);
    if (n.isEmpty())
        return false;
    // The upper-cased name is the key; YValue gives the anchor's offset in the document.
    const auto it = m_names.constFind(n.toUpper());
    if (it == m_names.constEnd())
        return false;
    ScrollTo(it.value()->YValue);
    m_hBar->setValue(0);
    return true;
}

// Remote documents and remote links are combined with BASE, or with the current address when BASE
// is empty. A local link that is absolute, or any link under the base "DosPath", is returned as
// given. Otherwise it is joined to a folder: the base itself when it ends in '/', else the base's
// directory, else the current file's directory.
QString TWebPavix::ExpandURL(const QString &link)
{
    if (isRemote(m_currentFile) || isRemote(link))
        return CombineLink(m_base.isEmpty() ? m_currentFile : m_base, TrimBlanks(link));
    QString path = LinkToLocalPath(TrimBlanks(link));
    if (path.startsWith(QLatin1Char('/')) || m_base.compare(QLatin1String("DosPath"), Qt::CaseInsensitive) == 0)
        return path;
    QString folder;
    if (!m_base.isEmpty()) {
        folder = LinkToLocalPath(m_base);
        if (!folder.endsWith(QLatin1Char('/')))
            folder = QFileInfo(folder).path() + QLatin1Char('/');
    } else if (!m_currentFile.isEmpty()) {
        folder = QFileInfo(m_currentFile).path() + QLatin1Char('/');
    }
    return folder + path;
}

void TWebPavix::SetBaseIfEmpty(const QString &base)
{
    if (m_base.isEmpty())
        m_base = base;
}

void TWebPavix::CopyToClipboard()
{
    const QString text = GetSelText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool TWebPavix::FindString(const QString &text, bool matchCase)
{
    // A search with an existing selection starts one character past its start, so repeated calls
    // step to the next match; otherwise it starts at 0.
    const int from = m_sectionList.SelE > m_sectionList.SelB ? m_sectionList.SelB + 1 : 0;
    const int at = m_sectionList.TCell::FindString(from, text, matchCase);
    if (at < 0)
        return false;
    m_sectionList.SelB = at;
    m_sectionList.SelE = at + int(text.size());
    int x = 0;
    int y = 0;
    if (m_sectionList.TCell::CursorToXY(m_measure, at, x, y)) {
        // A match above the view, or within 20 pixels of its bottom or below, is scrolled to a
        // third of the way down.
        if (y < m_sectionList.YOff || y > m_sectionList.YOff + m_panel->height() - 20)
            ScrollTo(y - m_panel->height() / 3);
    }
    m_panel->update();
    return true;
}

// ---- forms ----------------------------------------------------------------

void TWebPavix::SetOnFormSubmit(TViewFormSubmitEvent handler)
{
    m_onFormSubmit = std::move(handler);
    // The section list has a submit callback only while a handler is set.
    if (m_onFormSubmit)
        m_sectionList.SubmitForm = [this](const QString &a, const QString &m, const QStringList &r) {
            FormSubmitted(a, m, r);
        };
    else
        m_sectionList.SubmitForm = nullptr;
}

void TWebPavix::FormSubmitted(const QString &action, const QString &method, const QStringList &results)
{
    if (!m_onFormSubmit)
        return;
    // Delivered after the click that submitted has returned.
    QMetaObject::invokeMethod(this, [this, action, method, results] {
        // Checked again because the handler may be cleared before the queued call runs; the
        // arguments were captured by value.
        if (m_onFormSubmit)
            m_onFormSubmit(this, action, method, results);
    }, Qt::QueuedConnection);
}

void TWebPavix::SetOnBitmapRequest(TViewGetBitmapEvent handler)
{
    m_onBitmapRequest = std::move(handler);
}

bool TWebPavix::RequestPicture(const QString &src, int &transparentColor, QImage &picture)
{
    // Returns true when a handler ran, whether or not it filled picture.
    if (!m_onBitmapRequest)
        return false;
    m_onBitmapRequest(this, src, transparentColor, picture);
    return true;
}

// ---- fetching and history -------------------------------------------------

bool TWebPavix::GetRemoteURL(const QString &url, QString &text)
{
    return m_http.GetRemoteURL(url, text);
}

bool TWebPavix::FetchUrlToFile(const QString &url, const QString &fileName)
{
    return m_http.FetchUrlToFile(url, fileName);
}

void TWebPavix::Abort()
{
    m_http.Abort();
}

void TWebPavix::SetHistoryIndex(int n)
{
    // Ignored for the current index, an index out of range, or while a load runs.
    if (n == m_historyIndex || n < 0 || n >= m_historyNames.size() || m_processing)
        return;
    // The current slot first takes the page's latest position, so coming back to it restores that
    // position.
    if (!m_currentFile.isEmpty()) {
        m_historyNames[m_historyIndex] = m_currentFile;
        m_historyTitles[m_historyIndex] = m_title;
        m_historyPositions[size_t(m_historyIndex)] = {GetPosition(), m_currentKind};
    }
    const QString name = m_historyNames.at(n);
    const PositionObj pos = m_historyPositions[size_t(n)];
    // Only a different document or kind is loaded, and kind 3 goes through the fetch path. If the
    // load throws, the index is left unchanged.
    if (name != m_currentFile || pos.DocKind != m_currentKind) {
        if (pos.DocKind == 3)
            LoadRemoteDocument(name);
        else
            LoadDocument(name, pos.DocKind);
    }
    SetPosition(pos.ScrollPos);
    m_historyIndex = n;
    if (OnHistoryChange)
        OnHistoryChange(this);
}

// The page left is written into the current slot, and every newer entry is dropped before the
// current page is put at index 0; the list is then cut to m_historyMaxCount. Example: [C, B, A]
// while viewing B at index 1, then loading D: B's slot is updated, C is removed, giving [D, B, A].
void TWebPavix::AddToHistory(const QString &prevName, const QString &prevTitle, int prevKind, int prevPos)
{
    // A maximum below 1 turns the history off, and a document without a name is not recorded.
    if (m_historyMaxCount < 1 || m_currentFile.isEmpty())
        return;
    if (prevName == m_currentFile && prevKind == m_currentKind && prevPos == GetPosition())
        return;
    if (!m_historyNames.isEmpty() && !prevName.isEmpty()) {
        m_historyNames[m_historyIndex] = prevName;
        m_historyTitles[m_historyIndex] = prevTitle;
        m_historyPositions[size_t(m_historyIndex)] = {prevPos, prevKind};
        for (int i = 0; i < m_historyIndex; ++i) {
            m_historyNames.removeFirst();
            m_historyTitles.removeFirst();
            m_historyPositions.erase(m_historyPositions.begin());
        }
    }
    m_historyIndex = 0;
    m_historyNames.prepend(m_currentFile);
    m_historyTitles.prepend(m_title);
    m_historyPositions.insert(m_historyPositions.begin(), PositionObj{GetPosition(), m_currentKind});
    if (m_historyNames.size() > m_historyMaxCount) {
        m_historyNames.removeAt(m_historyMaxCount);
        m_historyTitles.removeAt(m_historyMaxCount);
        m_historyPositions.erase(m_historyPositions.begin() + m_historyMaxCount);
    }
    if (OnHistoryChange)
        OnHistoryChange(this);
}

void TWebPavix::ClearHistory()
{
    const bool had = !m_historyNames.isEmpty();
    m_historyNames.clear();
    m_historyTitles.clear();
    m_historyPositions.clear();
    m_historyIndex = 0;
    // History listeners are told only when there was something to clear.
    if (had && OnHistoryChange)
        OnHistoryChange(this);
}

void TWebPavix::SetHistoryMaxCount(int n)
{
    if (n < 0 || n == m_historyMaxCount)
        return;
    // Shrinking the limit clears the whole history; raising it keeps the entries.
    if (n < m_historyMaxCount)
        ClearHistory();
    m_historyMaxCount = n;
}

// ---- properties -----------------------------------------------------------

void TWebPavix::SetViewImages(bool on)
{
    if (on == m_sectionList.ShowImages || m_processing)
        return;
    WaitCursor wait;
    SetProcessing(true);
    m_sectionList.ShowImages = on;
    // Only a loaded document is laid out again, keeping its position. The background image is
    // reloaded either way, because PaintBackground shows it only with images on.
    if (m_sectionList.Count() > 0) {
        const int pos = GetPosition();
        LayoutDocument();
        SetPosition(pos);
        m_panel->update();
    }
    m_sectionList.GetBackgroundBitmap();
    SetProcessing(false);
}

void TWebPavix::SetDefBackground(TColor c)
{
    if (m_processing)
        return;
    m_defBackground = c;
    m_sectionList.SetBackground(c);
    m_panel->update();
}

void TWebPavix::SetBorderStyle(THTMLBorderStyle s)
{
    if (s == m_borderStyle)
        return;
    m_borderStyle = s;
    // The border width changes the panel's geometry, and update redraws the frame.
    ArrangeScrollBars();
    update();
}

void TWebPavix::SetDefFontName(const QString &name)
{
    // Compared without case against the list's current name; the list keeps at most 32 characters,
    // while m_defFontName keeps the whole name.
    if (name.compare(m_sectionList.FontName, Qt::CaseInsensitive) == 0)
        return;
    m_defFontName = name;
    m_sectionList.FontName = name.left(32);
    m_sectionList.UpdateFonts();
    // New fonts change text widths, so a loaded document is laid out again at its old position.
    if (m_sectionList.Count() > 0)
        RelayoutKeepingPosition();
    m_panel->update();
}

void TWebPavix::SetDefPreFontName(const QString &name)
{
    if (name.compare(m_sectionList.PreFontName, Qt::CaseInsensitive) == 0)
        return;
    m_defPreFontName = name;
    m_sectionList.PreFontName = name.left(32);
    m_sectionList.UpdateFonts();
    if (m_sectionList.Count() > 0)
        RelayoutKeepingPosition();
    m_panel->update();
}

void TWebPavix::SetDefFontSize(int size)
{
    // Sizes below 6 are raised to 6.
    m_defFontSize = std::max(size, 6);
    m_sectionList.BaseSize = m_defFontSize;
    m_sectionList.UpdateFonts();
    if (m_sectionList.Count() > 0)
        RelayoutKeepingPosition();
    m_panel->update();
}

void TWebPavix::SetDefFontColor(TColor c)
{
    m_defFontColor = c;
    m_sectionList.FontColor = c;
    m_sectionList.UpdateFonts();
    // A colour does not change metrics, so a repaint follows without relayout.
    m_panel->update();
}

void TWebPavix::SetDefHotSpotColor(TColor c)
{
    m_defHotSpotColor = c;
    m_sectionList.HotSpotColor = c;
    m_sectionList.UpdateFonts();
    m_panel->update();
}

void TWebPavix::SetImageCacheCount(int n)
{
    // The cache age limit is held between 0 and 20.
    n = std::clamp(n, 0, 20);
    if (n == m_imageCacheCount)
        return;
    m_imageCacheCount = n;
    m_sectionList.BitmapList->SetMaxAge(n);
}

void TWebPavix::SetNoSelect(bool on)
{
    m_noSelect = on;
    if (on) {
        // Turning selection off also clears the current selection.
        m_sectionList.SelB = m_sectionList.SelE = -1;
        m_panel->update();
    }
}

void TWebPavix::SetScrollBars(TScrollStyle s)
{
    if (s == m_scrollBars)
        return;
    m_scrollBars = s;
    SetProcessing(true);
    // The layout width depends on whether a vertical bar is allowed, so the document is laid out
    // again.
    LayoutDocument();
    SetProcessing(false);
    m_panel->update();
}
