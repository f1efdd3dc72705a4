/*
 * Declares TWebPavix, a document view widget that owns the laid-out document (m_sectionList), a
 * measuring canvas, an anchor list, a child paint panel, two scroll bars and an HTTP fetcher. It
 * is also the renderer's TRenderHost and RenderLoader, so the renderer calls back into it for
 * errors, scroll keys, form windows, pictures and remote pages. TPaintPanel is a separate widget
 * that overrides paint and mouse events and keeps a pointer back to its view. Callers watch the
 * view through std::function event members, and history is kept in three lists beside
 * m_historyIndex.
 */
#pragma once
// TWebPavix: the view control that shows one HTML document, plain-text
// file or image, laid out and painted by the renderer core.
#include "QtRenderCanvas.h"
#include "uHttpFetch.h"
#include "ureadHTML.h"
#include "uhtmlsubs.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Declared ahead so the event signatures and TPaintPanel can name the view before its class body.
class TWebPavix;

enum THTMLBorderStyle { htFocused, htNone, htSingle };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

using THotSpotEvent = std::function<void(TWebPavix *sender, const QString &src, const QString &qurl)>;
using THotSpotClickEvent = std::function<void(TWebPavix *sender, const QString &src, bool &handled)>;
using TProcessingEvent = std::function<void(TWebPavix *sender, bool processingOn)>;
using TViewFormSubmitEvent =
    std::function<void(TWebPavix *sender, const QString &action, const QString &method, const QStringList &results)>;
using TViewGetBitmapEvent =
    std::function<void(TWebPavix *sender, const QString &src, int &transparentColor, QImage &picture)>;
using TNotifyEvent = std::function<void(TWebPavix *sender)>;
using THttpErrorEvent = std::function<void(QObject *sender, int errCode, const QString &msg)>;

// One scroll position and document kind, stored in m_historyPositions; both start at zero.
struct PositionObj
{
    int ScrollPos = 0;
    int DocKind = 0;
};

// The paint surface of a view.
class TPaintPanel : public QWidget
{
public:
    explicit TPaintPanel(TWebPavix *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The view this panel belongs to; as a friend of TWebPavix it may use the view's private
    // members.
    TWebPavix *m_view;
    bool m_painting = false;
};

// The view is its document's render host (painting, form controls,
// errors) and its loader (pictures and remote pages).
class TWebPavix : public QWidget, public TRenderHost, public RenderLoader
{
    Q_OBJECT
public:
    explicit TWebPavix(QWidget *parent = nullptr);
    ~TWebPavix() override;

    // Loading.
    void LoadFromFile(const QString &fileName);
    void LoadTextFile(const QString &fileName);
    void LoadImageFile(const QString &fileName);
    void LoadFromURL(const QString &url);
    void LoadFromString(const QString &name, const QString &text);
    void LoadFromStrings(const QStringList &strings);
    // The kind is a plain int, the same type as m_currentKind and PositionObj::DocKind.
    void LoadStringsAs(const QStringList &strings, int kind);
    void LoadFromBuffer(const char *buffer, qsizetype length);
    void Reload();
    // Virtual, so a derived view can extend what clearing resets.
    virtual void Clear();

    bool JumpToAnchor(const QString &name);
    int GetPosition();
    void SetPosition(int position);
    void ScrollTo(int y);
    QString ExpandURL(const QString &link) override;
    virtual void HotSpotClick();
    bool DoHotSpotClick();
    void SetBaseIfEmpty(const QString &base);
    QString GetBase() const { return m_base; }
    QString GetBaseTarget() const { return m_baseTarget; }
    QString GetTitle() const { return m_title; }
    QString GetCurrentFile() const { return m_currentFile; }
    QString GetLinkURL() const { return m_linkUrl; }
    QString GetLinkTarget() const { return m_linkTarget; }
    // Selection length and text are both read from m_sectionList; the view keeps no copy of the
    // selection. These getters are not const, so they need a non-const view.
    int GetSelLength() { return m_sectionList.GetSelLength(); }
    QString GetSelText() { return m_sectionList.GetSelText(); }
    void CopyToClipboard();
    // Finds text after the selection (or from the top), selects it and
    // scrolls it into view; false when it is not found.
    bool FindString(const QString &text, bool matchCase);
    void UpdatePanel() override;
    void SetDelayedPaint(bool on);
    void SetProcessing(bool on);
    bool Processing() const { return m_processing; }

    // Fetching and history.
    bool GetRemoteURL(const QString &url, QString &text);
    bool FetchUrlToFile(const QString &url, const QString &fileName);
    void Abort();
    void AddToHistory(const QString &prevName, const QString &prevTitle, int prevKind, int prevPos);
    // Shows history entry n (0 newest); nothing while the view is busy.
    void SetHistoryIndex(int n);
    void ClearHistory();
    // Both the state and the client come from the fetcher, so they change only as m_http changes.
    TMyHttpState HttpState() const { return m_http.HttpState(); }
    // The HTTP client, whose signals are the view's HTTP events.
    THttpCli *HttpClient() const { return m_http.Client(); }

    // Properties.
    bool ViewImages() const { return m_sectionList.ShowImages; }
    // The getter reads m_sectionList.ShowImages, so this setting lives in the section list, not in
    // a field of the view.
    void SetViewImages(bool on);
    TColor DefBackground() const { return m_defBackground; }
    void SetDefBackground(TColor c);
    THTMLBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(THTMLBorderStyle s);
    int HistoryMaxCount() const { return m_historyMaxCount; }
    void SetHistoryMaxCount(int n);
    QString DefFontName() const { return m_defFontName; }
    void SetDefFontName(const QString &name);
    QString DefPreFontName() const { return m_defPreFontName; }
    void SetDefPreFontName(const QString &name);
    int DefFontSize() const { return m_defFontSize; }
    void SetDefFontSize(int size);
    TColor DefFontColor() const { return m_defFontColor; }
    void SetDefFontColor(TColor c);
    TColor DefHotSpotColor() const { return m_defHotSpotColor; }
    void SetDefHotSpotColor(TColor c);
    int ImageCacheCount() const { return m_imageCacheCount; }
    void SetImageCacheCount(int n);
    bool NoSelect() const { return m_noSelect; }
    void SetNoSelect(bool on);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle s);
    // These four properties are stored on m_http, not on the view.
    bool WebActive() const { return m_http.WebActive; }
    void SetWebActive(bool on) { m_http.WebActive = on; }
    QString UserAgent() const { return m_http.UserAgent; }
    void SetUserAgent(const QString &agent) { m_http.UserAgent = agent; }
    int TimeOut() const { return m_http.TimeOut; }
    // Negative timeouts are clamped to zero, e.g. SetTimeOut(-5) stores 0 and SetTimeOut(30)
    // stores 30.
    void SetTimeOut(int seconds) { m_http.TimeOut = std::max(0, seconds); }

    // Events.
    THotSpotEvent OnHotSpotCovered;
    // The handler gets handled by reference and can set it to tell the caller the click was dealt
    // with.
    THotSpotClickEvent OnHotSpotClick;
    TProcessingEvent OnProcessing;
    TNotifyEvent OnHistoryChange;
    THttpErrorEvent OnHttpError;
    // Unlike the public event fields above, these two handlers are set through methods and stored
    // in the private m_onBitmapRequest and m_onFormSubmit.
    void SetOnBitmapRequest(TViewGetBitmapEvent handler);
    void SetOnFormSubmit(TViewFormSubmitEvent handler);

    // For the renderer and its tests.
    TSectionList &SectionList() { return m_sectionList; }
    TNameList &AnchorList() { return m_names; }
    QWidget *PaintPanel() const { return m_panel; }
    QScrollBar *VScrollBar() const { return m_vBar; }
    QScrollBar *HScrollBar() const { return m_hBar; }
    // Size of the laid-out document, exposed for scroll-bar sizing checks and tests.
    int DocHeight() const { return m_docHeight; }
    int MaxWidth() const { return m_maxWidth; }
    int CurrentKind() const { return m_currentKind; }
    QStringList HistoryNames() const { return m_historyNames; }
    int HistoryIndex() const { return m_historyIndex; }
    // Paints the whole page, as far as it fits, into an image of the view's size.
    QImage RenderToImage();

Q_SIGNALS:
    // A layout error shown to the user ("Table has too many Columns").
    void layoutError(const QString &message);

protected:
    // Virtual, so a derived view can replace document painting; clip is the region to repaint.
    virtual void PaintDocument(QPainter &painter, const QRect &clip);
    virtual void PanelMouseDown(QMouseEvent *event);
    virtual void PanelMouseMove(QMouseEvent *event);
    virtual void PanelMouseUp(QMouseEvent *event);

    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Loader: pictures are offered to OnBitmapRequest first; remote pages
    // and pictures are fetched by GetRemoteURL and FetchUrlToFile.
    bool RequestPicture(const QString &src, int &transparentColor, QImage &picture) override;
    // The loader's fetch hooks just forward to the public fetch methods, so the renderer and
    // outside callers share one path.
    bool FetchText(const QString &url, QString &text) override { return GetRemoteURL(url, text); }
    bool FetchToFile(const QString &url, const QString &fileName) override { return FetchUrlToFile(url, fileName); }
    // The loader asks this to learn whether the current HTTP fetch was aborted.
    bool LoadAborted() const override { return m_http.Aborted(); }

    // Render host.
    void ReportError(const QString &message) override;
    void PostScrollKey(int key) override;
    // The caller owns the returned control through the unique_ptr.
    std::unique_ptr<TFormWindowControl> CreateFormWindow(TFormControlObj &control) override;

private:
    // Lets the panel reach the view's private members.
    friend class TPaintPanel;

    void LoadDocument(const QString &fileName, int kind);
    void LoadRemoteDocument(const QString &url);
    void PrepareBuild();
    void FinishLoad(const TParseResult &parsed);
    void LayoutDocument();
    void ArrangeScrollBars();
    void RelayoutKeepingPosition();
    void ExtendSelection(int x, int y);
    void AutoScroll();
    void FormSubmitted(const QString &action, const QString &method, const QStringList &results);
    void VScrolled(int value);
    void HScrollChanged(int value);
    void ApplyDefaults();
    // m_sbWidth starts at 16.
    int ScrollBarWidth() const { return m_sbWidth; }
    // Horizontal coordinates pass through unchanged: no horizontal offset is applied here.
    int DocX(int panelX) const { return panelX; }
    // Adds the section list's vertical offset, e.g. panel y 40 with YOff 300 gives document y 340.
    int DocY(int panelY) const { return panelY + m_sectionList.YOff; }
    void PaintBackground(QPainter &painter, const QRect &clip);

    TSectionList m_sectionList;
    QtRenderCanvas m_measure;
    TNameList m_names;
    TPaintPanel *m_panel;
    QScrollBar *m_vBar;
    QScrollBar *m_hBar;
    int m_sbWidth = 16;

    QString m_title;
    QString m_linkUrl;
    QString m_linkTarget;
    QString m_base;
    QString m_baseTarget;
    QString m_currentFile;
    int m_currentKind = 0;
    // Built with this in member order, so it is made after the members above it and before those
    // below.
    THttpFetch m_http{this};

    TViewGetBitmapEvent m_onBitmapRequest;
    TViewFormSubmitEvent m_onFormSubmit;

    // Titles and positions sit beside the names; index 0 is the newest entry.
    QStringList m_historyNames;
    QStringList m_historyTitles;
    std::vector<PositionObj> m_historyPositions;
    int m_historyIndex = 0;
    // Starts at 0 until SetHistoryMaxCount changes it.
    int m_historyMaxCount = 0;

    QString m_defFontName = QStringLiteral("Times New Roman");
    QString m_defPreFontName = QStringLiteral("Courier New");
    // Left at TColor's default value, unlike the hot-spot color, which starts as clBlue.
    TColor m_defFontColor;
    TColor m_defHotSpotColor = clBlue;
    TColor m_defBackground;
    int m_defFontSize = 12;

    bool m_processing = false;
    // Starts at -1, a value no real widget width can have.
    int m_lastWidth = -1;
    int m_imageCacheCount = 5;
    bool m_noSelect = false;
    TScrollStyle m_scrollBars = ssBoth;
    THTMLBorderStyle m_borderStyle = htFocused;
    // -1 means no selection index has been recorded yet; m_selStart uses the same marker.
    int m_lastSelIndex = -1;
    int m_maxWidth = 0;
    int m_docHeight = 0;
    bool m_autoScrolling = false;
    bool m_dragFocused = false;
    bool m_dragging = false;
    int m_selStart = -1;
    // No timer exists until one is made; code using it must check for null.
    QTimer *m_delayTimer = nullptr;
    bool m_paintingNow = false;
    bool m_eraseDone = false;
};
