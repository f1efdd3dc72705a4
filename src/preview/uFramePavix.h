/*
 * Declares the widget tree behind a frame-set preview and the control that owns it. Every panel
 * records its enclosing set and the top set, so any frame can reach the set's name table and view
 * list. A sub-set is both a panel and a frame-set reader: while a document is parsed, the reader
 * overrides fill its child list, with AddChildSet handing the parser a nested reader. The control
 * holds the current top set and keeps older top sets in parallel history lists, along with their
 * names, titles and scroll positions. It also holds the HTTP fetcher, the display defaults applied
 * to views, and the pop-up menu.
 */
#pragma once
// TFramePavix: the view control that shows a page which may be a frame set:
// a tree of panels (TFrameSet at the top, TSubFrameSet inside, TFrame
// holding one TWebPavix view or a nested set), links followed into the
// frame their target names, a history of whole frame sets, and borders
// the user drags.
#include "uFrameSizes.h"
#include "uHttpFetch.h"
#include "uWebPavix.h"

#include <QFrame>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QRubberBand;
class TFrameSet;
class TFramePavix;
class TSubFrameSet;

using THotSpotTargetClickEvent =
    std::function<void(QObject *sender, const QString &target, const QString &url, bool &handled)>;
using THotSpotTargetEvent =
    std::function<void(QObject *sender, const QString &target, const QString &url, const QString &qurl)>;
using TWindowRequestEvent = std::function<void(QObject *sender, const QString &target, const QString &url)>;
using TFrameProcessingEvent = std::function<void(QObject *sender, bool processingOn)>;
using TFrameNotifyEvent = std::function<void(QObject *sender)>;

// A panel of the frame tree.
class TFrameBase : public QFrame
{
public:
    // Stores the enclosing set and the top set, which OwnerSet and TopSet later return as they
    // are.
    TFrameBase(QWidget *parent, TSubFrameSet *ownerSet, TFrameSet *topSet);

    TSubFrameSet *OwnerSet() const { return m_ownerSet; }
    TFrameSet *TopSet() const { return m_topSet; }

    // Whether the panel may not be resized at its first and last edges.
    virtual bool CheckNoResize(bool &first, bool &last) = 0;
    // TFrame and TSubFrameSet each override all five pure virtuals, so a set can drive its
    // children alike through its m_frames list.
    virtual void LoadFiles() = 0;
    virtual void ReloadFiles(int position) = 0;
    virtual void UnloadFiles() = 0;
    virtual void InitializeDimensions(int x, int y, int width, int height) = 0;

protected:
    TSubFrameSet *m_ownerSet;
    TFrameSet *m_topSet;
};

class TFrame : public TFrameBase
{
public:
    // Takes the same base path, attribute list and parse result that TSubFrameSet::AddFrame
    // receives while a set is being read.
    TFrame(QWidget *parent, TSubFrameSet *ownerSet, TFrameSet *topSet, const QString &basePath,
           const TAttributeList &attributes, const TParseResult &parsed);

    // Either getter may return null, since m_view and m_nested both start as nullptr.
    TWebPavix *View() const { return m_view; }
    TSubFrameSet *NestedSet() const { return m_nested; }
    QString SourceName;
    QString FrameName;
    bool NoResize = false;
    bool NoScroll = false;

    bool CheckNoResize(bool &first, bool &last) override;
    void LoadFiles() override;
    void ReloadFiles(int position) override;
    void UnloadFiles() override;
    void InitializeDimensions(int x, int y, int width, int height) override;
    // A remote single document whose text was fetched already.
    void LoadFromText(const QString &text);
    // A link aimed at this frame.
    void LoadFrameFile(const QString &newSource, const QString &anchor);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Lets the owning set call private helpers such as CreateView, FreeContent and PlaceContent on
    // its frames.
    friend class TSubFrameSet;
    void CreateView();
    void FreeContent();
    void ShowErrorPage(const QString &name);
    void PlaceContent();
    void LoadInto(const QString &name, const QString &anchor, bool remote, const QString *givenText);

    TWebPavix *m_view = nullptr;
    TSubFrameSet *m_nested = nullptr;
    int m_savedPos = 0;
};

// A panel that lays out children, and also the parser's target, so reading a frame-set document
// builds its m_frames.
class TSubFrameSet : public TFrameBase, public TFrameSetReader
{
public:
    TSubFrameSet(QWidget *parent, TSubFrameSet *ownerSet, TFrameSet *topSet);
    ~TSubFrameSet() override;

    TFrameDims Dims;
    // Holds MaxItems + 1 entries, one more than the item limit, which matches the number of edges
    // around and between MaxItems panels; the empty braces start every entry as false.
    std::array<bool, TFrameDims::MaxItems + 1> Locked{};
    QString Base;
    QString BaseTarget;
    const std::vector<TFrameBase *> &Frames() const { return m_frames; }

    // Reading a frame-set document into the set.
    void ParseRowsCols(const TAttributeList &attributes) override;
    // Returns a reader reference so the parser can keep reading the nested set's content into the
    // new child.
    TFrameSetReader &AddChildSet() override;
    void AddFrame(const TAttributeList &attributes, const QString &basePath, const TParseResult &parsed) override;
    void CheckFrameCount(const TParseResult &parsed) override;

    bool CheckNoResize(bool &first, bool &last) override;
    void LoadFiles() override;
    void ReloadFiles(int position) override;
    void UnloadFiles() override;
    void InitializeDimensions(int x, int y, int width, int height) override;
    void CalcSizes();
    // Virtual so the top set can add its own clearing through its override.
    virtual void ClearFrames();
    void LoadSingleFile(const QString &name, const QString &anchor);

    // Mouse events of the set's frames, in the set's coordinates.
    void FrameMouseDown(QMouseEvent *event, const QPoint &pos);
    void FrameMouseMove(QMouseEvent *event, const QPoint &pos, TFrameBase *under);
    void FrameMouseUp(QMouseEvent *event, const QPoint &pos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    TSubFrameSet *EnclosingSet() const;
    bool NearOuterEdge(const QPoint &pos) const;
    // Picks the length along the split: when Dims.Rows is nonzero the set is split by rows and the
    // height is used, otherwise the width; a rows set 300 high and 500 wide gives 300.
    int Length() const { return Dims.Rows ? height() : width(); }
    void DrawDragLine(int at);

    std::vector<TFrameBase *> m_frames;
    // Starts at -1, which can never index a border.
    int m_border = -1;
    int m_dragPos = 0;
};

// Root of the tree; it is built from the control alone, with no parent or owner set.
class TFrameSet : public TSubFrameSet
{
public:
    explicit TFrameSet(TFramePavix *control);

    TFramePavix *Control() const { return m_control; }
    QString Title;
    QString CurrentFile;
    // Shared by every panel through TopSet, so a link target can be looked up as a name in one
    // place for the whole tree.
    QMap<QString, TFrame *> FrameNames;
    QList<TWebPavix *> Views;
    // Starts null.
    TSubFrameSet *DragSet = nullptr;
    int LoadDepth = 0;
    // A QPointer clears itself when the view it points at is destroyed, so a deleted view never
    // leaves a dangling active view.
    QPointer<TWebPavix> ActiveView;

    void LoadFromFile(const QString &fileName, const QString &anchor);
    void LoadFromText(const QString &address, const QString &anchor);
    void CheckFrameCount(const TParseResult &parsed) override;
    void ClearFrames() override;
    TWebPavix *GetActiveView() const;
    // Lays the set out anew at its next resize or now.
    void ResetClientSize() { m_lastSize = QSize(-1, -1); }
    void Relayout();
    QRubberBand *DragLine();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TFramePavix *m_control;
    // Starts at (-1, -1), a size no widget can have, so the first resize always counts as a
    // change; ResetClientSize restores that value to force another layout.
    QSize m_lastSize{-1, -1};
    // Starts null and is returned through DragLine.
    QRubberBand *m_dragLine = nullptr;
};

class TFramePavix : public QWidget
{
    Q_OBJECT
public:
    explicit TFramePavix(QWidget *parent = nullptr);
    ~TFramePavix() override;

    void LoadFromFile(const QString &name);
    void LoadURL(const QString &address);
    void Load(const QString &name);
    void LoadRemote(const QString &url);
    void Reload();
    void Clear();
    void Abort();
    // Reports success through the return value and hands the fetched text back in the out
    // parameter.
    bool GetRemoteURL(const QString &url, QString &text);
    bool FetchUrlToFile(const QString &url, const QString &fileName);
    virtual QString ExpandURL(const QString &link);
    QString GetDocumentTitle() const;
    QString GetCurrentFile() const;
    TWebPavix *GetActiveView() const;
    TWebPavix *GetView(int index) const;
    int GetFrameCount() const;
    QString GetLastLinkURL() const { return m_lastLinkUrl; }
    QString GetHostName() const { return m_http.Client()->HostName(); }
    void SetDelayedPaint(bool on);
    void ResetBusyFrames();
    // Busy when the control itself is loading or any of its views is.
    bool IsBusy() const { return m_busy || m_viewsBusy; }
    TFrameSet *CurrentSet() const { return m_set; }

    // History of whole frame sets (entry 0 newest).
    void AddToHistory(TFrameSet *oldSet, int position);
    void AddAnchorToHistory(const QString &oldName, const QString &oldTitle, int position);
    void SetHistoryIndex(int n);
    void ClearHistory();
    int HistoryIndex() const { return m_historyIndex; }
    // Counts m_historySets, so the sets list is the one that fixes the history length.
    int HistoryCount() const { return int(m_historySets.size()); }
    QStringList HistoryNames() const { return m_historyNames; }

    // The pop-up of the views: enables its items for the view it opens on;
    // its items step in the set's history or in that view's.
    void FramePopup(TWebPavix *view);
    QMenu *FrameMenu() const { return m_popup; }
    QAction *ForwardInFrameAction() const { return m_forward; }
    QAction *BackInFrameAction() const { return m_back; }

    // Properties.
    int HistoryMaxCount() const { return m_historyMaxCount; }
    void SetHistoryMaxCount(int n);
    bool WebActive() const { return m_http.WebActive; }
    void SetWebActive(bool on);
    bool ViewImages() const { return m_viewImages; }
    void SetViewImages(bool on);
    int ImageCacheCount() const { return m_imageCacheCount; }
    void SetImageCacheCount(int n);
    bool NoSelect() const { return m_noSelect; }
    void SetNoSelect(bool on);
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
    TColor DefBackground() const { return m_defBackground; }
    void SetDefBackground(TColor c);
    QString UserAgent() const { return m_http.UserAgent; }
    void SetUserAgent(const QString &agent) { m_http.UserAgent = agent; }
    int TimeOut() const { return m_http.TimeOut; }
    // Clamps negative values, so -5 is stored as 0.
    void SetTimeOut(int seconds) { m_http.TimeOut = std::max(0, seconds); }
    TMyHttpState HttpState() const { return m_http.HttpState(); }
    THttpCli *HttpClient() const { return m_http.Client(); }
    QString HTTPBuffer() const { return m_httpBuffer; }
    QString HTMLSource() const;
    int SelLength() const;
    void SetOnFormSubmit(TViewFormSubmitEvent handler);
    void SetOnBitmapRequest(TViewGetBitmapEvent handler);

    // Events.
    THotSpotTargetClickEvent OnHotSpotTargetClick;
    THotSpotTargetEvent OnHotSpotTargetCovered;
    TWindowRequestEvent OnBlankWindowRequest;
    TFrameNotifyEvent OnHistoryChange;
    TFrameProcessingEvent OnProcessing;
    THttpErrorEvent OnHttpError;

    static QString DefaultUserAgent();
    // Without layout constraints the control asks for 150 by 150 pixels.
    QSize sizeHint() const override { return {150, 150}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TFrame;
    friend class TFrameSet;
    friend class TSubFrameSet;

    void SetupView(TWebPavix *view, TFrame *frame);
    void ViewHotSpotClick(TWebPavix *view, const QString &src, bool &handled);
    void SetViewBusy(TWebPavix *view, bool on);
    void SetBusy(bool on);
    QString GetActiveTarget(TWebPavix *view) const;
    QString GetActiveBase() const;
    void ReplaceSet(TFrameSet *newSet, TFrameSet *oldSet);
    void ForEachView(const std::function<void(TWebPavix *)> &f) const;
    void PushCurrentSet();
    bool HeldByHistory(TFrameSet *set, int except = -1) const;
    void FreeSet(TFrameSet *set);
    void FrameHistoryClick(bool back);

    // Declared mutable so const getters such as HttpState, HttpClient and GetHostName can use the
    // fetcher; it is constructed with this control.
    mutable THttpFetch m_http{this};
    QString m_httpBuffer;
    QString m_sourceAddress;
    QString m_lastLinkUrl;
    QString m_lastTarget;
    QList<TWebPavix *> m_busyViews;
    bool m_viewImages = true;
    int m_imageCacheCount = 5;
    bool m_noSelect = false;
    // These four lists run in parallel by history index: names, sets, titles and saved positions.
    QStringList m_historyNames;
    std::vector<TFrameSet *> m_historySets;
    QStringList m_historyTitles;
    std::vector<int> m_historyPositions;
    // Starts at 0 with history empty.
    int m_historyIndex = 0;
    int m_historyMaxCount = 0;
    TViewFormSubmitEvent m_onFormSubmit;
    TViewGetBitmapEvent m_onBitmapRequest;
    TColor m_defBackground;
    // Defaults the views start from until the matching setters change them.
    QString m_defFontName = QStringLiteral("Times New Roman");
    QString m_defPreFontName = QStringLiteral("Courier New");
    TColor m_defFontColor;
    TColor m_defHotSpotColor = clBlue;
    int m_defFontSize = 12;
    bool m_delayedPaint = false;
    bool m_busy = false;
    bool m_viewsBusy = false;
    QMenu *m_popup = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_back = nullptr;
    // Keeps the view the pop-up was opened on; as a QPointer it becomes null if that view is
    // deleted while the menu is open.
    QPointer<TWebPavix> m_popupView;
    // Starts null until a set is loaded.
    TFrameSet *m_set = nullptr;
};
