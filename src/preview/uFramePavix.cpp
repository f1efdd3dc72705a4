/*
 * Shows HTML pages and framesets in a tree of Qt widgets. TFramePavix is the control: it holds the
 * shown TFrameSet plus a history of earlier sets, and it loads each new page into a fresh set that
 * then replaces the old one. A TSubFrameSet splits its area along one axis through Dims, and its
 * children are TFrame leaves or nested sets. A TFrame holds either one TWebPavix view or a nested
 * set built from a frameset page, and it loads its source through the control. Mouse events flow
 * from frames up through their owner sets so a border between frames can be dragged, and the set
 * being dragged is stored in the top set's DragSet.
 */
#include "uFramePavix.h"

#include "uhtmlun2.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QRubberBand>
#include <algorithm>

namespace {

// The sunken panel is this many pixels wide. Views are inset by it on each side, so a 200-pixel
// frame gives a nested set 196 pixels.
constexpr int FrameMargin = 2;

bool isRemote(const QString &name)
{
    return name.contains(QLatin1String("http://"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("https://"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("ftp://"), Qt::CaseInsensitive);
}

QString extensionOf(const QString &name)
{
    // The extension is lowercased and cut to five characters, so anything longer whose first five
    // characters are ".html" compares equal to ".html".
    return LinkExtension(name).toLower().left(5);
}

bool isImageName(const QString &name)
{
    const QString e = extensionOf(name);
    return e == QLatin1String(".gif") || e == QLatin1String(".jpg") || e == QLatin1String(".jpeg")
        || e == QLatin1String(".bmp") || e == QLatin1String(".png");
}

bool isTextName(const QString &name)
{
    return extensionOf(name) == QLatin1String(".txt");
}

bool isHtmlName(const QString &name)
{
    const QString e = extensionOf(name);
    // A name ending in "/" counts as HTML, so a folder-style URL is loaded as a page.
    return e == QLatin1String(".htm") || e == QLatin1String(".html") || name.endsWith(QLatin1Char('/'));
}

// Name and anchor (from "#" on) of a link or source.
std::pair<QString, QString> splitAnchor(const QString &s)
{
    // The split is at the first "#" and the anchor keeps it: "a.htm#top" gives "a.htm" and "#top".
    // A name without "#" gives an empty anchor.
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {s, QString()};
    return {s.left(hash), s.mid(hash)};
}

TColor paletteColor(QPalette::ColorRole role)
{
    // Reads the application palette at the moment of the call. The constructor uses it once, so
    // later palette changes do not reach the stored defaults.
    return QApplication::palette().color(role).rgb();
}

// Sets a flag for as long as it lives.
class BusyScope
{
public:
    // set(true) runs on construction and set(false) on destruction, including when an exception
    // leaves the scope. This is why the busy flag is cleared on a throw. Copying is deleted so
    // set(false) runs only once.
    explicit BusyScope(std::function<void(bool)> set) : m_set(std::move(set)) { m_set(true); }
    ~BusyScope() { m_set(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    std::function<void(bool)> m_set;
};

} // namespace

// ---- TFrameBase -----------------------------------------------------------

TFrameBase::TFrameBase(QWidget *parent, TSubFrameSet *ownerSet, TFrameSet *topSet)
    : QFrame(parent), m_ownerSet(ownerSet), m_topSet(topSet)
{
    // Move events then arrive with no button held, which lets FrameMouseMove switch to a split
    // cursor over a border before any press.
    setMouseTracking(true);
}

// ---- TFrame -----------------------------------------------------------------

TFrame::TFrame(QWidget *parent, TSubFrameSet *ownerSet, TFrameSet *topSet, const QString &basePath,
               const TAttributeList &attributes, const TParseResult &parsed)
    : TFrameBase(parent, ownerSet, topSet)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(FrameMargin);
    // NAME, NORESIZE and SCROLLING are read here. Only a SCROLLING value of "no", in any case,
    // sets NoScroll; any other value leaves it unchanged.
    if (const TAttribute *a = attributes.FindAttribute(NameSy))
        FrameName = a->StrValue;
    NoResize = attributes.FindAttribute(NoResizeSy) != nullptr;
    if (const TAttribute *a = attributes.FindAttribute(ScrollingSy))
        NoScroll = a->StrValue.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
    if (const TAttribute *a = attributes.FindAttribute(SrcSy)) {
        const QString src = TrimBlanks(a->StrValue);
        // For a remote parent, SRC is combined with the page's BASE when one was given, and with
        // basePath otherwise.
        if (isRemote(basePath)) {
            SourceName = CombineLink(parsed.Base.isEmpty() ? basePath : parsed.Base, src);
        } else {
            // A relative local path is resolved in one of three ways. With no BASE it is resolved
            // against basePath's folder, so "/docs/index.htm" plus "left.htm" gives
            // "/docs/left.htm". With the literal BASE "DosPath" it is resolved against the working
            // directory. Otherwise it is resolved against the BASE's folder.
            QString path = LinkToLocalPath(src);
            if (!QFileInfo(path).isAbsolute()) {
                if (parsed.Base.isEmpty())
                    path = QFileInfo(basePath).path() + QLatin1Char('/') + path;
                else if (parsed.Base.compare(QLatin1String("DosPath"), Qt::CaseInsensitive) == 0)
                    path = QDir::current().absoluteFilePath(path);
                else
                    path = QFileInfo(LinkToLocalPath(parsed.Base)).path() + QLatin1Char('/') + path;
            }
            SourceName = path;
        }
    }
    // The name is stored upper-cased because ViewHotSpotClick also upper-cases the target before
    // the lookup, so the match ignores case.
    if (!FrameName.isEmpty() && topSet)
        topSet->FrameNames.insert(FrameName.toUpper(), this);
}

bool TFrame::CheckNoResize(bool &first, bool &last)
{
    // A leaf reports its NORESIZE flag for both ends, so its owner set locks the borders on both
    // sides of it.
    first = NoResize;
    last = NoResize;
    return NoResize;
}

void TFrame::InitializeDimensions(int x, int y, int width, int height)
{
    // Only the size is passed down. Each frame's position is set later by the owner's CalcSizes
    // through setGeometry.
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (m_nested)
        m_nested->InitializeDimensions(0, 0, width - 2 * FrameMargin, height - 2 * FrameMargin);
}

void TFrame::PlaceContent()
{
    // The view sits inside the margin. A nested set covers the whole rect because the frame turns
    // its panel off when it holds one.
    const QRect inner = rect().adjusted(FrameMargin, FrameMargin, -FrameMargin, -FrameMargin);
    if (m_view)
        m_view->setGeometry(inner);
    if (m_nested)
        m_nested->setGeometry(rect());
}

void TFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    PlaceContent();
}

// The view is taken out of the top set's Views and the control's busy list before deletion, so
// neither list keeps a pointer to it. It is hidden at once so it stops painting before the
// deferred delete.
void TFrame::FreeContent()
{
    if (m_view) {
        m_topSet->Views.removeAll(m_view);
        m_topSet->Control()->m_busyViews.removeAll(m_view);
        // Later: a link click in this view may be what replaces it.
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
    }
    if (m_nested) {
        m_nested->ClearFrames();
        m_nested->hide();
        m_nested->deleteLater();
        m_nested = nullptr;
    }
}

void TFrame::CreateView()
{
    // Any old view or nested set is freed first. The sunken style is restored here because holding
    // a nested set turns it off.
    FreeContent();
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_view = new TWebPavix(this);
    // SetupView copies the control's current settings and handlers onto the new view before it is
    // registered and shown.
    m_topSet->Control()->SetupView(m_view, this);
    if (NoScroll)
        m_view->SetScrollBars(ssNone);
    m_topSet->Views.append(m_view);
    PlaceContent();
    m_view->show();
}

void TFrame::ShowErrorPage(const QString &name)
{
    CreateView();
    const QString head = QStringLiteral("<P><IMG SRC=\"qw%&.bmp\" ALT=\"Error\">Can't load ");
    // The name is cut to the page's limit, never the tags before it.
    const QString shown = name.left(std::max<qsizetype>(0, 255 - head.size()));
    const QByteArray page = (head + shown.toHtmlEscaped()).toUtf8();
    m_view->LoadFromBuffer(page.constData(), page.size());
}

// Decides whether the target becomes a nested frameset or a view. Remote text comes from givenText
// when given and is fetched otherwise. Local files are checked with IsFrameFile only when they are
// neither images nor text.
void TFrame::LoadInto(const QString &name, const QString &anchor, bool remote, const QString *givenText)
{
    TFramePavix *control = m_topSet->Control();
    const bool image = isImageName(name);
    const bool text = isTextName(name);
    bool frameSet = false;
    QString fetched;
    bool fetchedOk = false;
    if (remote) {
        if (givenText) {
            fetched = *givenText;
            fetchedOk = true;
        } else {
            fetchedOk = control->GetRemoteURL(name, fetched);
        }
        // A remote page counts as a frameset only if it was fetched, is not an image or text file,
        // and its text holds a frameset.
        frameSet = fetchedOk && !image && !text && IsFrameText(fetched);
    } else if (!image && !text) {
        frameSet = IsFrameFile(name);
    }
    // The nested set is built from the same text or file, and its children are loaded at once.
    // CheckNoResize is called only to fill the set's Locked flags.
    if (frameSet) {
        FreeContent();
        setFrameStyle(QFrame::NoFrame);
        m_nested = new TSubFrameSet(this, m_ownerSet, m_topSet);
        m_nested->setGeometry(rect());
        TParseResult parsed;
        if (remote)
            BuildFramesFromText(*m_nested, fetched, name, parsed);
        else
            BuildFramesFromFile(*m_nested, name, parsed);
        for (TFrameBase *child : m_nested->Frames())
            child->LoadFiles();
        bool first = false;
        bool last = false;
        m_nested->CheckNoResize(first, last);
        m_nested->show();
        return;
    }
    CreateView();
    if (remote)
        m_view->LoadFromString(name + anchor, fetchedOk ? fetched : QString());
    else if (image)
        m_view->LoadImageFile(name);
    else if (text)
        m_view->LoadTextFile(name);
    else
        m_view->LoadFromFile(name + anchor);
    m_view->SetBaseIfEmpty(m_topSet->Base);
}

void TFrame::LoadFiles()
{
    TFramePavix *control = m_topSet->Control();
    // LoadDepth counts nesting on the top set. Depths 0 to 3 load, so at most four nested levels
    // are filled, and a frameset whose frame points back at itself stops there.
    if (SourceName.isEmpty() || m_topSet->LoadDepth > 3)
        return;
    const bool remote = isRemote(SourceName);
    QString name = SourceName;
    QString anchor;
    // Only local pages are split at "#". Remote names keep their anchor inside the name, and image
    // or text names are used whole.
    if (!remote && !isImageName(SourceName) && !isTextName(SourceName))
        std::tie(name, anchor) = splitAnchor(SourceName);
    ++m_topSet->LoadDepth;
    // A throw from ExpandURL or from loading becomes an error page in this frame. LoadDepth is
    // restored after the catch.
    try {
        name = control->ExpandURL(name);
        LoadInto(name, anchor, remote, nullptr);
    } catch (const std::exception &) {
        ShowErrorPage(name);
    }
    --m_topSet->LoadDepth;
}

// Loads the frame from text already in hand, treated as remote content. TFrameSet::LoadFromText
// passes the HTTP buffer so the top page is not fetched a second time.
void TFrame::LoadFromText(const QString &text)
{
    if (SourceName.isEmpty())
        return;
    const auto [name, anchor] = splitAnchor(SourceName);
    ++m_topSet->LoadDepth;
    try {
        LoadInto(name, anchor, true, &text);
    } catch (const std::exception &) {
        ShowErrorPage(name);
    }
    --m_topSet->LoadDepth;
}

void TFrame::ReloadFiles(int position)
{
    if (SourceName.isEmpty())
        return;
    // Nested frames reload with -1, so each one returns to the position it saved itself.
    if (m_nested) {
        for (TFrameBase *child : m_nested->Frames())
            child->ReloadFiles(-1);
        bool first = false;
        bool last = false;
        m_nested->CheckNoResize(first, last);
        return;
    }
    // A frame with neither a view nor a nested set has nothing to reload.
    if (!m_view)
        return;
    try {
        if (isRemote(SourceName))
            m_view->LoadFromURL(SourceName);
        else if (isImageName(SourceName))
            m_view->LoadImageFile(SourceName);
        else if (isTextName(SourceName))
            m_view->LoadTextFile(SourceName);
        else
            m_view->LoadFromFile(SourceName);
    } catch (const std::exception &) {
        ShowErrorPage(SourceName);
    }
    // A negative position means the one UnloadFiles saved. It is applied even after an error page
    // replaced the view.
    m_view->SetPosition(position < 0 ? m_savedPos : position);
    m_view->SetBaseIfEmpty(m_topSet->Base);
}

void TFrame::UnloadFiles()
{
    if (m_nested) {
        m_nested->UnloadFiles();
        return;
    }
    if (!m_view)
        return;
    // SourceName takes whatever the view shows now, so a reload returns to the page the user
    // reached inside this frame, not the original SRC.
    if (!m_view->GetCurrentFile().isEmpty())
        SourceName = m_view->GetCurrentFile();
    m_savedPos = m_view->GetPosition();
    m_view->Clear();
}

// Navigates this frame to a link. An empty newSource means the current page, which makes it a jump
// within the page.
void TFrame::LoadFrameFile(const QString &newSource, const QString &anchor)
{
    const auto [currentName, currentAnchor] = splitAnchor(SourceName);
    Q_UNUSED(currentAnchor);
    const QString name = newSource.isEmpty() ? currentName : newSource;
    // "Same" compares names without anchors and ignores case.
    const bool same = name.compare(currentName, Qt::CaseInsensitive) == 0;
    // Names that are not HTML, image or text are ignored without error, for example ".pdf".
    if (!isHtmlName(name) && !isImageName(name) && !isTextName(name))
        return;
    const bool remote = isRemote(name);
    // A new local file must exist, otherwise EInOutError is thrown before anything changes.
    if (!same && !remote && !QFileInfo::exists(name))
        throw EInOutError(QStringLiteral("Can't locate file: ") + name);
    TFramePavix *control = m_topSet->Control();
    QString fetched;
    bool fetchedOk = false;
    bool frameSet = false;
    if (remote) {
        fetchedOk = control->GetRemoteURL(name, fetched);
        frameSet = fetchedOk && IsFrameText(fetched);
    } else if (!isImageName(name) && !isTextName(name)) {
        frameSet = IsFrameFile(name);
    }
    // The content is rebuilt from scratch when there is no view yet, or when a different page
    // turns out to be a frameset. A new nested set is sized to its own current size and then laid
    // out.
    if (!m_view || (!same && frameSet)) {
        FreeContent();
        SourceName = name;
        LoadFiles();
        if (m_nested) {
            m_nested->InitializeDimensions(0, 0, m_nested->width(), m_nested->height());
            m_nested->CalcSizes();
        } else if (m_view && !anchor.isEmpty()) {
            m_view->JumpToAnchor(anchor);
        }
        return;
    }
    // The old position and title are taken before navigating, so the history entries below record
    // where the user was.
    const int pos = m_view->GetPosition();
    const QString title = m_view->GetTitle();
    // On the same page, only the anchor jump happens, and the old page is added to the view's own
    // history.
    if (same) {
        m_view->JumpToAnchor(anchor);
        m_view->AddToHistory(currentName, title, 0, pos);
    } else if (!remote) {
        if (isImageName(name))
            m_view->LoadImageFile(name);
        else if (isTextName(name))
            m_view->LoadTextFile(name + anchor);
        else
            m_view->LoadFromFile(name + anchor);
        m_view->SetBaseIfEmpty(m_topSet->Base);
    } else if (isHtmlName(name) || (!isImageName(name) && !isTextName(name))) {
        m_view->LoadFromString(name + anchor, fetchedOk ? fetched : QString());
        m_view->SetBaseIfEmpty(m_topSet->Base);
    }
    // The top set mirrors the view's file, title, base and target only when this is the sole view,
    // and only then does the control's history get an entry.
    if (m_topSet->Views.size() == 1) {
        m_topSet->CurrentFile = m_view->GetCurrentFile();
        m_topSet->Title = m_view->GetTitle();
        m_topSet->Base = m_view->GetBase();
        m_topSet->BaseTarget = m_view->GetBaseTarget();
        control->AddAnchorToHistory(currentName, title, pos);
    }
    // SourceName keeps the anchor, so a later UnloadFiles or reload lands on it.
    SourceName = name + anchor;
}

void TFrame::mousePressEvent(QMouseEvent *event)
{
    if (m_ownerSet)
        m_ownerSet->FrameMouseDown(event, mapTo(m_ownerSet, event->position().toPoint()));
}

void TFrame::mouseMoveEvent(QMouseEvent *event)
{
    // A NORESIZE frame still forwards moves while a drag is under way, so the drag line keeps
    // following the pointer across it.
    if (m_ownerSet && (!NoResize || m_topSet->DragSet))
        m_ownerSet->FrameMouseMove(event, mapTo(m_ownerSet, event->position().toPoint()), this);
}

void TFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_ownerSet)
        m_ownerSet->FrameMouseUp(event, mapTo(m_ownerSet, event->position().toPoint()));
}

// ---- TSubFrameSet -------------------------------------------------------------

TSubFrameSet::TSubFrameSet(QWidget *parent, TSubFrameSet *ownerSet, TFrameSet *topSet)
    : TFrameBase(parent, ownerSet, topSet)
{
    setFrameStyle(QFrame::NoFrame);
}

TSubFrameSet::~TSubFrameSet() = default;

void TSubFrameSet::ParseRowsCols(const TAttributeList &attributes)
{
    Dims.ParseRowsCols(attributes);
}

TFrameSetReader &TSubFrameSet::AddChildSet()
{
    // The child set shares this set as owner and the same top set. It takes this set's full size
    // until CalcSizes places it.
    auto *child = new TSubFrameSet(this, this, m_topSet);
    child->resize(size());
    m_frames.push_back(child);
    child->show();
    return *child;
}

void TSubFrameSet::AddFrame(const TAttributeList &attributes, const QString &basePath, const TParseResult &parsed)
{
    // A remote base is reduced to its folder. A local base is passed whole, and TFrame itself
    // takes the folder of it.
    const QString folder = isRemote(basePath) ? LinkFolder(basePath) : basePath;
    auto *frame = new TFrame(this, this, m_topSet, folder, attributes, parsed);
    frame->resize(size());
    m_frames.push_back(frame);
    frame->show();
}

void TSubFrameSet::CheckFrameCount(const TParseResult &parsed)
{
    // Shares are added while frames outnumber Dims.N, but never past MaxItems. Any frames left
    // over get zero length in CalcSizes.
    while (int(m_frames.size()) > Dims.N && Dims.N < TFrameDims::MaxItems)
        Dims.AddShare();
    // Too few frames are padded with blank frames that have no source.
    while (int(m_frames.size()) < Dims.N)
        AddFrame(TAttributeList(), QString(), parsed);
    // Every call overwrites Base and BaseTarget, so an empty parse result clears them.
    Base = parsed.Base;
    BaseTarget = parsed.BaseTarget;
}

bool TSubFrameSet::CheckNoResize(bool &first, bool &last)
{
    first = false;
    last = false;
    bool any = false;
    for (size_t k = 0; k < m_frames.size(); ++k) {
        bool f = false;
        bool l = false;
        // A child counts as fixed if it reports true: a leaf with NORESIZE, or a nested set
        // holding any such frame.
        if (m_frames[k]->CheckNoResize(f, l)) {
            // Frame k lies between borders k and k+1, so both are locked. The bound keeps k+1
            // inside Locked.
            if (k < Locked.size() - 1) {
                Locked[k] = true;
                Locked[k + 1] = true;
            }
            any = true;
            if (k == 0)
                first = true;
            if (k + 1 == m_frames.size())
                last = true;
        }
    }
    return any;
}

void TSubFrameSet::LoadFiles()
{
    for (TFrameBase *child : m_frames)
        child->LoadFiles();
}

void TSubFrameSet::ReloadFiles(int position)
{
    for (TFrameBase *child : m_frames)
        child->ReloadFiles(position);
}

void TSubFrameSet::UnloadFiles()
{
    for (TFrameBase *child : m_frames)
        child->UnloadFiles();
}

void TSubFrameSet::InitializeDimensions(int x, int y, int width, int height)
{
    // Sizes are split along one axis only: height for rows, width for columns. Each child's offset
    // is the running sum of the sizes before it.
    Dims.InitializeDimensions(Dims.Rows ? height : width);
    int at = Dims.Rows ? y : x;
    for (size_t i = 0; i < m_frames.size() && int(i) < Dims.N; ++i) {
        const int s = Dims.Sizes[i];
        if (Dims.Rows)
            m_frames[i]->InitializeDimensions(x, at, width, s);
        else
            m_frames[i]->InitializeDimensions(at, y, s, height);
        at += s;
    }
}

void TSubFrameSet::CalcSizes()
{
    const int d = Length();
    const auto lengths = Dims.CalcSizes(d);
    int at = 0;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        // Children at index N or beyond get a length of zero and so take no space.
        const int len = int(i) < Dims.N ? lengths[i] : 0;
        if (Dims.Rows)
            m_frames[i]->setGeometry(0, at, width(), len);
        else
            m_frames[i]->setGeometry(at, 0, len, height());
        at += len;
    }
}

void TSubFrameSet::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A plain resize only recomputes lengths from the existing Dims. TFrameSet overrides this to
    // re-initialize when its size really changed.
    CalcSizes();
}

void TSubFrameSet::ClearFrames()
{
    // Each child frees its own views and nested sets before it is scheduled for deletion, so the
    // top set's lists lose those pointers first.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (auto *frame = dynamic_cast<TFrame *>(*it))
            frame->FreeContent();
        else if (auto *set = dynamic_cast<TSubFrameSet *>(*it))
            set->ClearFrames();
        (*it)->hide();
        (*it)->deleteLater();
    }
    m_frames.clear();
    Dims.Clear();
    Locked.fill(false);
    Base.clear();
    BaseTarget.clear();
    // No border stays selected, so a press after clearing starts no drag.
    m_border = -1;
}

// Replaces this set's content with one frame showing the page, which is how a "_parent" target
// loads.
void TSubFrameSet::LoadSingleFile(const QString &name, const QString &anchor)
{
    ClearFrames();
    AddFrame(TAttributeList(), QString(), TParseResult());
    auto *frame = static_cast<TFrame *>(m_frames.back());
    frame->SourceName = name + anchor;
    // The empty parse result also clears this set's Base and BaseTarget.
    CheckFrameCount(TParseResult());
    frame->LoadFiles();
    if (frame->NestedSet()) {
        // A nested set from a frameset page is sized to this whole set.
        frame->NestedSet()->InitializeDimensions(0, 0, width(), height());
        frame->NestedSet()->CalcSizes();
    } else if (frame->View()) {
        frame->View()->JumpToAnchor(anchor);
    }
    CalcSizes();
}

TSubFrameSet *TSubFrameSet::EnclosingSet() const
{
    // The top set is its own owner, so this returns null there, and that ends the upward
    // forwarding.
    return m_ownerSet == this ? nullptr : m_ownerSet;
}

bool TSubFrameSet::NearOuterEdge(const QPoint &pos) const
{
    // The 3-pixel strips at both ends of the split axis belong to the enclosing set's borders. For
    // a rows set 300 high these are y < 3 and y > 297.
    if (Dims.Rows)
        return pos.y() < 3 || pos.y() > height() - 3;
    return pos.x() < 3 || pos.x() > width() - 3;
}

void TSubFrameSet::DrawDragLine(int at)
{
    // The line is a child of the top set, so the position is mapped into the top set's
    // coordinates. It is 2 pixels thick, placed from at-1.
    QRubberBand *line = m_topSet->DragLine();
    const QPoint origin = mapTo(m_topSet, QPoint(0, 0));
    if (Dims.Rows)
        line->setGeometry(origin.x(), origin.y() + at - 1, width(), 2);
    else
        line->setGeometry(origin.x() + at - 1, origin.y(), 2, height());
    line->show();
    line->raise();
}

void TSubFrameSet::FrameMouseMove(QMouseEvent *event, const QPoint &pos, TFrameBase *under)
{
    if (m_topSet->DragSet == this) {
        const int v = Dims.Rows ? pos.y() : pos.x();
        // During a drag the pointer is clamped to stay at least 1 pixel inside the neighbouring
        // borders. With borders at 0, 100 and 250, dragging border 1 keeps it between 1 and 249.
        m_dragPos = std::clamp(v, Dims.Borders[size_t(m_border) - 1] + 1, Dims.Borders[size_t(m_border) + 1] - 1);
        DrawDragLine(m_dragPos);
        return;
    }
    TSubFrameSet *outer = EnclosingSet();
    // The frame's own parent is a set or a frame holding this set.
    const QWidget *host = parentWidget();
    // Near an outer edge, the move is handed to the enclosing set so its border can be found.
    if (NearOuterEdge(pos) && outer && host) {
        outer->FrameMouseMove(event, mapTo(outer, pos), under);
        return;
    }
    const int v = Dims.Rows ? pos.y() : pos.x();
    int best = -1;
    int bestDistance = 0;
    // Finds the nearest inner border, 1 to N-1. On equal distance the later border wins only if
    // the pointer is at or past it, which in practice happens for two borders at the same place.
    for (int b = 1; b < Dims.N; ++b) {
        const int distance = std::abs(v - Dims.Borders[size_t(b)]);
        if (best < 0 || distance < bestDistance || (distance == bestDistance && v >= Dims.Borders[size_t(b)])) {
            best = b;
            bestDistance = distance;
        }
    }
    const Qt::CursorShape normal = m_topSet->Control()->cursor().shape();
    // A border within 4 pixels that is not locked is remembered in m_border for the next press,
    // and the split cursor is shown. Otherwise the control's own cursor is restored.
    if (best < 0 || bestDistance > 4 || Locked[size_t(best)]) {
        m_border = -1;
        under->setCursor(normal);
    } else {
        m_border = best;
        under->setCursor(Dims.Rows ? Qt::SplitVCursor : Qt::SplitHCursor);
    }
}

void TSubFrameSet::FrameMouseDown(QMouseEvent *event, const QPoint &pos)
{
    if (event->button() != Qt::LeftButton)
        return;
    TSubFrameSet *outer = EnclosingSet();
    if (NearOuterEdge(pos) && outer) {
        outer->FrameMouseDown(event, mapTo(outer, pos));
        return;
    }
    // A drag starts only on the border chosen by the last move, and only if that border is in
    // range and not locked.
    if (m_border < 1 || m_border >= Dims.N || Locked[size_t(m_border)])
        return;
    // DragSet on the top set marks this set as the one being dragged, so its moves clamp and draw
    // instead of hit-testing.
    m_topSet->DragSet = this;
    m_dragPos = Dims.Borders[size_t(m_border)];
    DrawDragLine(m_dragPos);
}

void TSubFrameSet::FrameMouseUp(QMouseEvent *event, const QPoint &pos)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Another set's release is passed upward only while some drag is under way, so it reaches the
    // dragging set that sits above it.
    if (m_topSet->DragSet != this) {
        if (TSubFrameSet *outer = EnclosingSet())
            if (m_topSet->DragSet)
                outer->FrameMouseUp(event, mapTo(outer, pos));
        return;
    }
    m_topSet->DragSet = nullptr;
    m_topSet->DragLine()->hide();
    const int v = Dims.Rows ? pos.y() : pos.x();
    // The final position is clamped just as during the move, then the border is moved and the
    // children are placed again.
    m_dragPos = std::clamp(v, Dims.Borders[size_t(m_border) - 1] + 1, Dims.Borders[size_t(m_border) + 1] - 1);
    Dims.MoveBorder(m_border, m_dragPos);
    CalcSizes();
    update();
}

// ---- TFrameSet ----------------------------------------------------------------

TFrameSet::TFrameSet(TFramePavix *control) : TSubFrameSet(control, nullptr, this), m_control(control)
{
    // The base constructor cannot take this as a TSubFrameSet owner, so it is set here.
    // EnclosingSet and the Base walks in TFramePavix rely on it.
    m_ownerSet = this;
}

QRubberBand *TFrameSet::DragLine()
{
    // The drag line is created once, on first use, as a child of the top set.
    if (!m_dragLine)
        m_dragLine = new QRubberBand(QRubberBand::Line, this);
    return m_dragLine;
}

void TFrameSet::CheckFrameCount(const TParseResult &parsed)
{
    // The title comes from the parse result before the base call, which also copies the base and
    // target.
    Title = parsed.Title;
    TSubFrameSet::CheckFrameCount(parsed);
    ResetClientSize();
}

void TFrameSet::Relayout()
{
    // The size is recorded so that resizeEvent can tell a real size change, which re-initializes
    // Dims, from other resize events, which only recompute lengths.
    m_lastSize = size();
    InitializeDimensions(0, 0, width(), height());
    CalcSizes();
}

void TFrameSet::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (size() != m_lastSize)
        Relayout();
    else
        CalcSizes();
}

// Names, views, the drag state and the active view are cleared here as well, because the views
// they point at are being deleted.
void TFrameSet::ClearFrames()
{
    TSubFrameSet::ClearFrames();
    FrameNames.clear();
    Views.clear();
    DragSet = nullptr;
    Title.clear();
    CurrentFile.clear();
    ResetClientSize();
    ActiveView = nullptr;
}

TWebPavix *TFrameSet::GetActiveView() const
{
    // With one view that view is always active. Otherwise the answer is the one last given focus,
    // which can be null.
    if (Views.size() == 1)
        return Views.first();
    return ActiveView;
}

void TFrameSet::LoadFromFile(const QString &fileName, const QString &anchor)
{
    if (!QFileInfo::exists(fileName))
        throw EInOutError(QStringLiteral("Can't locate file: ") + fileName);
    ClearFrames();
    LoadDepth = 0;
    CurrentFile = QFileInfo(fileName).absoluteFilePath();
    TParseResult parsed;
    // Image and text files skip the frameset parse. If no frameset was built, the set is cleared
    // again and the file is shown in a single frame with its anchor.
    if (!isImageName(fileName) && !isTextName(fileName) && BuildFramesFromFile(*this, fileName, parsed)) {
        LoadFiles();
        Relayout();
        bool first = false;
        bool last = false;
        CheckNoResize(first, last);
        return;
    }
    ClearFrames();
    CurrentFile = QFileInfo(fileName).absoluteFilePath();
    AddFrame(TAttributeList(), QString(), TParseResult());
    static_cast<TFrame *>(m_frames.back())->SourceName = fileName + anchor;
    CheckFrameCount(TParseResult());
    m_frames.back()->LoadFiles();
    Relayout();
    // The set's title, base and target are copied from the view only when the page gave exactly
    // one view.
    if (Views.size() == 1) {
        Title = Views.first()->GetTitle();
        Base = Views.first()->GetBase();
        BaseTarget = Views.first()->GetBaseTarget();
    }
}

void TFrameSet::LoadFromText(const QString &address, const QString &anchor)
{
    ClearFrames();
    LoadDepth = 0;
    CurrentFile = address;
    TParseResult parsed;
    // Parses the buffer that LoadRemote just filled, so the page is not fetched again. CurrentFile
    // is the address as given, not a local path.
    if (BuildFramesFromText(*this, m_control->HTTPBuffer(), address, parsed)) {
        LoadFiles();
        Relayout();
        bool first = false;
        bool last = false;
        CheckNoResize(first, last);
        return;
    }
    ClearFrames();
    CurrentFile = address;
    AddFrame(TAttributeList(), QString(), TParseResult());
    auto *frame = static_cast<TFrame *>(m_frames.back());
    frame->SourceName = address + anchor;
    CheckFrameCount(TParseResult());
    frame->LoadFromText(m_control->HTTPBuffer());
    Relayout();
    if (Views.size() == 1) {
        Title = Views.first()->GetTitle();
        Base = Views.first()->GetBase();
        BaseTarget = Views.first()->GetBaseTarget();
    }
}

// ---- TFramePavix ----------------------------------------------------------------

QString TFramePavix::DefaultUserAgent()
{
    return QStringLiteral("Torvel's Gopherfox (Ver 0.1)");
}

TFramePavix::TFramePavix(QWidget *parent) : QWidget(parent)
{
    resize(150, 150);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The default colours come from the palette's button roles at construction.
    m_defBackground = paletteColor(QPalette::Button);
    m_defFontColor = paletteColor(QPalette::ButtonText);
    m_http.UserAgent = DefaultUserAgent();
    // HTTP errors from the control's own fetches are reported with the control as the sender.
    m_http.OnHttpError = [this](int code, const QString &reason) {
        if (OnHttpError)
            OnHttpError(this, code, reason);
    };
    m_popup = new QMenu(this);
    m_forward = m_popup->addAction(QStringLiteral("Forward in Frame"));
    m_back = m_popup->addAction(QStringLiteral("Back in Frame"));
    connect(m_forward, &QAction::triggered, this, [this] { FrameHistoryClick(false); });
    connect(m_back, &QAction::triggered, this, [this] { FrameHistoryClick(true); });
    // An empty set is shown from the start, so m_set is never null.
    m_set = new TFrameSet(this);
    m_set->setGeometry(rect());
    m_set->show();
}

TFramePavix::~TFramePavix()
{
    // Abort stops the control's fetch and every busy view before any frames are torn down.
    Abort();
    // Sets held only by the history are children too; the views go first
    // so no event reaches a half-destroyed control.
    for (TFrameSet *set : m_historySets)
        if (set != m_set)
            set->ClearFrames();
    m_set->ClearFrames();
}

void TFramePavix::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_set->setGeometry(rect());
}

void TFramePavix::SetupView(TWebPavix *view, TFrame *frame)
{
    Q_UNUSED(frame);
    view->SetViewImages(m_viewImages);
    view->SetImageCacheCount(m_imageCacheCount);
    view->SetNoSelect(m_noSelect);
    view->SetDefBackground(m_defBackground);
    view->SetDefFontColor(m_defFontColor);
    view->SetDefHotSpotColor(m_defHotSpotColor);
    view->SetDefFontSize(m_defFontSize);
    view->SetDefFontName(m_defFontName);
    view->SetDefPreFontName(m_defPreFontName);
    view->SetOnFormSubmit(m_onFormSubmit);
    view->SetOnBitmapRequest(m_onBitmapRequest);
    view->setCursor(cursor());
    view->SetHistoryMaxCount(m_historyMaxCount);
    view->SetWebActive(m_http.WebActive);
    view->SetUserAgent(m_http.UserAgent);
    view->SetTimeOut(m_http.TimeOut);
    if (m_delayedPaint)
        view->SetDelayedPaint(true);
    // Link clicks, hover and busy changes from every view are routed through the control, so
    // targets and the combined busy state are handled in one place.
    view->OnHotSpotClick = [this](TWebPavix *v, const QString &src, bool &handled) { ViewHotSpotClick(v, src, handled); };
    view->OnHotSpotCovered = [this](TWebPavix *v, const QString &src, const QString &qurl) {
        if (OnHotSpotTargetCovered)
            OnHotSpotTargetCovered(v, v->GetLinkTarget(), src, qurl);
    };
    view->OnProcessing = [this](TWebPavix *v, bool on) { SetViewBusy(v, on); };
    view->OnHttpError = [this](QObject *, int code, const QString &reason) {
        if (OnHttpError)
            OnHttpError(this, code, reason);
    };
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // FramePopup records which view was clicked and enables the history items before the menu
    // opens.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        FramePopup(view);
        m_popup->popup(view->mapToGlobal(at));
    });
    // The view the user last went into is the active one.
    view->setFocusPolicy(Qt::StrongFocus);
    // The view is the context object of this connection, so Qt drops the connection when the view
    // is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, view, [view](QWidget *, QWidget *now) {
        if (now && (now == view || view->isAncestorOf(now))) {
            if (auto *frame = dynamic_cast<TFrame *>(view->parentWidget()))
                frame->TopSet()->ActiveView = view;
        }
    });
}

void TFramePavix::SetBusy(bool on)
{
    m_busy = on;
    if (OnProcessing)
        OnProcessing(this, on);
}

void TFramePavix::SetViewBusy(TWebPavix *view, bool on)
{
    // The control counts as busy while its own flag or any view is busy, and OnProcessing fires
    // only when that combined state flips. For example: A on fires true, B on fires nothing, A off
    // fires nothing, and B off fires false.
    const bool before = m_busy || m_viewsBusy;
    if (on) {
        if (!m_busyViews.contains(view))
            m_busyViews.append(view);
    } else {
        m_busyViews.removeAll(view);
    }
    m_viewsBusy = !m_busyViews.isEmpty();
    const bool after = m_busy || m_viewsBusy;
    if (after != before && OnProcessing)
        OnProcessing(this, after);
}

void TFramePavix::ResetBusyFrames()
{
    // The list is cleared without firing OnProcessing.
    m_busyViews.clear();
    m_viewsBusy = false;
}

void TFramePavix::LoadFromFile(const QString &name)
{
    if (IsBusy())
        return;
    Load(name);
}

void TFramePavix::LoadURL(const QString &address)
{
    if (address.isEmpty() || IsBusy())
        return;
    QString a = address;
    if (!a.contains(QLatin1String(":\\")) && !a.contains(QLatin1String("://")) && !a.startsWith(QLatin1Char('/')))
        a = QStringLiteral("http://") + a;
    m_http.ClearAborted();
    if (!isRemote(a))
        a = FileLinkToPath(a);
    // m_sourceAddress is set only here, and HTMLSource reads it.
    m_sourceAddress = a;
    Load(a);
}

void TFramePavix::ReplaceSet(TFrameSet *newSet, TFrameSet *oldSet)
{
    // A scroll position is kept only for a set with one view. The old set is unloaded, hidden and
    // handed to the history, which frees it unless an entry keeps it.
    const int p = oldSet->Views.size() == 1 ? oldSet->Views.first()->GetPosition() : 0;
    oldSet->UnloadFiles();
    oldSet->hide();
    AddToHistory(oldSet, p);
    Q_UNUSED(newSet);
}

void TFramePavix::Load(const QString &name)
{
    if (m_busy)
        return;
    if (isRemote(name)) {
        LoadRemote(name);
        return;
    }
    const auto [file, anchor] = splitAnchor(name);
    // The file must exist before anything changes, otherwise the shown set stays.
    if (!QFileInfo::exists(file))
        throw EInOutError(QStringLiteral("Can't locate file: ") + file);
    BusyScope busy([this](bool on) { SetBusy(on); });
    ResetBusyFrames();
    TFrameSet *oldSet = m_set;
    m_set = new TFrameSet(this);
    m_set->setGeometry(rect());
    m_set->show();
    // If loading throws, the old set still goes to history before the rethrow, so the new, partly
    // loaded set remains shown.
    try {
        m_set->LoadFromFile(file, anchor);
    } catch (...) {
        ReplaceSet(m_set, oldSet);
        throw;
    }
    ReplaceSet(m_set, oldSet);
}

void TFramePavix::LoadRemote(const QString &url)
{
    if (m_busy)
        return;
    const auto [name, anchor] = splitAnchor(url);
    BusyScope busy([this](bool on) { SetBusy(on); });
    QString text;
    // A failed fetch throws unless it was aborted. After an abort, the new set is shown empty and
    // the old one still goes to history.
    if (m_http.GetRemoteURL(name, text))
        m_httpBuffer = text;
    else if (!m_http.Aborted())
        throw EInOutError(QStringLiteral("GetRemoteURL Failed on: ") + name);
    ResetBusyFrames();
    TFrameSet *oldSet = m_set;
    m_set = new TFrameSet(this);
    m_set->setGeometry(rect());
    m_set->show();
    try {
        if (!m_http.Aborted())
            m_set->LoadFromText(name, anchor);
    } catch (...) {
        ReplaceSet(m_set, oldSet);
        throw;
    }
    ReplaceSet(m_set, oldSet);
}

void TFramePavix::Reload()
{
    if (m_busy)
        return;
    BusyScope busy([this](bool on) { SetBusy(on); });
    ResetBusyFrames();
    // Each frame saves its current page and position, then reloads from them.
    m_set->UnloadFiles();
    m_set->ReloadFiles(-1);
}

void TFramePavix::Clear()
{
    if (m_busy)
        return;
    {
        BusyScope busy([this](bool on) { SetBusy(on); });
        ResetBusyFrames();
        m_set->UnloadFiles();
        m_set->ClearFrames();
    }
    if (OnHistoryChange)
        OnHistoryChange(this);
}

void TFramePavix::Abort()
{
    m_http.Abort();
    for (TWebPavix *view : m_busyViews)
        view->Abort();
}

bool TFramePavix::GetRemoteURL(const QString &url, QString &text)
{
    return m_http.GetRemoteURL(url, text);
}

bool TFramePavix::FetchUrlToFile(const QString &url, const QString &fileName)
{
    return m_http.FetchUrlToFile(url, fileName);
}

QString TFramePavix::GetActiveBase() const
{
    TWebPavix *view = m_set->GetActiveView();
    if (view && !view->GetBase().isEmpty())
        return view->GetBase();
    // With no BASE in the view, the owner sets are searched upward. The loop stops after the top
    // set because the top set is its own owner.
    if (view)
        if (auto *frame = dynamic_cast<TFrame *>(view->parentWidget()))
            for (TSubFrameSet *s = frame->OwnerSet(); s; s = s == m_set ? nullptr : s->OwnerSet())
                if (!s->Base.isEmpty())
                    return s->Base;
    return m_set->Base;
}

// The order is: the link's own target, then the view's BASE target, then the nearest set with a
// base target. Empty means the clicked frame.
QString TFramePavix::GetActiveTarget(TWebPavix *view) const
{
    if (!view)
        return QString();
    if (!view->GetLinkTarget().isEmpty())
        return view->GetLinkTarget();
    if (!view->GetBaseTarget().isEmpty())
        return view->GetBaseTarget();
    if (auto *frame = dynamic_cast<TFrame *>(view->parentWidget()))
        for (TSubFrameSet *s = frame->OwnerSet(); s; s = s == m_set ? nullptr : s->OwnerSet())
            if (!s->BaseTarget.isEmpty())
                return s->BaseTarget;
    return QString();
}

QString TFramePavix::ExpandURL(const QString &link)
{
    const QString base = GetActiveBase();
    const QString current = m_set->CurrentFile;
    // If either the current file or the link is remote, the two are combined as URLs, with the
    // active BASE used in place of the current file when there is one.
    if (isRemote(current) || isRemote(link))
        return CombineLink(base.isEmpty() ? current : base, TrimBlanks(link));
    const QString path = LinkToLocalPath(TrimBlanks(link));
    // An absolute path is returned as it is, and so is any path under the literal BASE "DosPath".
    // Otherwise a relative path joins the BASE's folder or the current file's folder, so
    // "/site/index.htm" plus "a.htm" gives "/site/a.htm".
    if (QFileInfo(path).isAbsolute() || base.compare(QLatin1String("DosPath"), Qt::CaseInsensitive) == 0)
        return path;
    QString folder;
    if (!base.isEmpty())
        folder = QFileInfo(LinkToLocalPath(base)).path();
    else if (!current.isEmpty())
        folder = QFileInfo(current).path();
    else
        return path;
    return folder + QLatin1Char('/') + path;
}

void TFramePavix::ViewHotSpotClick(TWebPavix *view, const QString &src, bool &handled)
{
    // Clicks during a load are swallowed by reporting them as handled.
    if (IsBusy()) {
        handled = true;
        return;
    }
    m_lastLinkUrl = src;
    const QString target = GetActiveTarget(view);
    m_lastTarget = target;
    handled = false;
    if (OnHotSpotTargetClick)
        OnHotSpotTargetClick(this, target, src, handled);
    if (handled)
        return;
    // From here on the click counts as handled, including when it is dropped below.
    handled = true;
    auto *frame = dynamic_cast<TFrame *>(view->parentWidget());
    TFrame *destFrame = nullptr;
    TSubFrameSet *destSet = nullptr;
    if (target.isEmpty() || target.compare(QLatin1String("_self"), Qt::CaseInsensitive) == 0) {
        if (!frame)
            return;
        destFrame = frame;
    } else if (TFrame *named = m_set->FrameNames.value(target.toUpper())) {
        destFrame = named;
    } else if (target.compare(QLatin1String("_top"), Qt::CaseInsensitive) == 0) {
        destSet = m_set;
    } else if (target.compare(QLatin1String("_parent"), Qt::CaseInsensitive) == 0) {
        if (!frame)
            return;
        destSet = frame->OwnerSet();
    } else {
        if (OnBlankWindowRequest)
            OnBlankWindowRequest(this, target, src);
        return;
    }
    auto [name, anchor] = splitAnchor(src);
    // A link that is only an anchor scrolls the clicked view, whatever the target was.
    if (name.isEmpty()) {
        view->JumpToAnchor(anchor);
        return;
    }
    name = view->ExpandURL(name);
    BusyScope busy([this](bool on) { SetBusy(on); });
    // In a single-view set, a link to a different file loads a whole new set instead, so the
    // control's history records the page.
    if (destFrame && m_set->Views.size() == 1
        && name.compare(m_set->CurrentFile, Qt::CaseInsensitive) != 0) {
        destFrame = nullptr;
        destSet = m_set;
    }
    const bool remote = isRemote(name);
    // Remote links are dropped while web access is off.
    if (remote && !m_http.WebActive)
        return;
    if (destFrame) {
        destFrame->LoadFrameFile(name, anchor);
    } else if (destSet == m_set) {
        // The busy flag is this click's; the load takes it over.
        m_busy = false;
        // When the load returns, the click's BusyScope clears the flag once more.
        if (remote)
            LoadRemote(name + anchor);
        else
            Load(name + anchor);
    } else if (destSet) {
        // A "_parent" target replaces the clicked frame's owner set with a single frame.
        destSet->LoadSingleFile(name, anchor);
    }
}

QString TFramePavix::GetDocumentTitle() const
{
    return m_set->Title;
}

QString TFramePavix::GetCurrentFile() const
{
    return m_set->CurrentFile;
}

TWebPavix *TFramePavix::GetActiveView() const
{
    return m_set->GetActiveView();
}

TWebPavix *TFramePavix::GetView(int index) const
{
    return index >= 0 && index < m_set->Views.size() ? m_set->Views.at(index) : nullptr;
}

int TFramePavix::GetFrameCount() const
{
    return int(m_set->Views.size());
}

void TFramePavix::SetDelayedPaint(bool on)
{
    m_delayedPaint = on;
    ForEachView([on](TWebPavix *v) { v->SetDelayedPaint(on); });
}

void TFramePavix::ForEachView(const std::function<void(TWebPavix *)> &f) const
{
    for (TWebPavix *v : m_set->Views)
        f(v);
}

bool TFramePavix::HeldByHistory(TFrameSet *set, int except) const
{
    // The slot numbered except is skipped, so a slot that is about to be overwritten does not
    // count as holding its set.
    for (int i = 0; i < int(m_historySets.size()); ++i)
        if (i != except && m_historySets[size_t(i)] == set)
            return true;
    return false;
}

void TFramePavix::FreeSet(TFrameSet *set)
{
    // The shown set is never freed. deleteLater defers the delete, because this can run from
    // inside one of the set's own views.
    if (!set || set == m_set)
        return;
    set->hide();
    set->deleteLater();
}

void TFramePavix::AddToHistory(TFrameSet *oldSet, int position)
{
    // With history off, or when the new page has no file name, the old set is freed unless some
    // entry still holds it.
    if (m_historyMaxCount <= 0 || m_set->CurrentFile.isEmpty()) {
        if (!HeldByHistory(oldSet))
            FreeSet(oldSet);
        return;
    }
    if (m_historySets.empty()) {
        FreeSet(oldSet);
    } else {
        // The current slot is rewritten to describe the page being left, and the set it held
        // before is freed if no other slot holds it.
        TFrameSet *was = m_historySets[size_t(m_historyIndex)];
        m_historyNames[m_historyIndex] = oldSet->CurrentFile;
        m_historySets[size_t(m_historyIndex)] = oldSet;
        m_historyTitles[m_historyIndex] = oldSet->Title;
        m_historyPositions[size_t(m_historyIndex)] = position;
        if (was != oldSet && !HeldByHistory(was))
            FreeSet(was);
    }
    PushCurrentSet();
}

// Drops the entries ahead of the current one, puts the shown set first and
// trims the history to its limit, freeing sets no entry holds any more.
void TFramePavix::PushCurrentSet()
{
    // Slot 0 is the newest entry. Entries newer than the current index are dropped: from 5 entries
    // at index 2, slots 0 and 1 go, and the shown set is then prepended at position 0.
    for (int i = 0; i < m_historyIndex; ++i) {
        TFrameSet *gone = m_historySets.front();
        m_historyNames.removeFirst();
        m_historySets.erase(m_historySets.begin());
        m_historyTitles.removeFirst();
        m_historyPositions.erase(m_historyPositions.begin());
        if (!HeldByHistory(gone))
            FreeSet(gone);
    }
    m_historyIndex = 0;
    m_historyNames.prepend(m_set->CurrentFile);
    m_historySets.insert(m_historySets.begin(), m_set);
    m_historyTitles.prepend(m_set->Title);
    m_historyPositions.insert(m_historyPositions.begin(), 0);
    // Only one entry can be over the limit here, since one was just added. With a maximum of 3,
    // slot 3 is removed.
    if (int(m_historySets.size()) > m_historyMaxCount) {
        TFrameSet *gone = m_historySets[size_t(m_historyMaxCount)];
        m_historyNames.removeAt(m_historyMaxCount);
        m_historySets.erase(m_historySets.begin() + m_historyMaxCount);
        m_historyTitles.removeAt(m_historyMaxCount);
        m_historyPositions.erase(m_historyPositions.begin() + m_historyMaxCount);
        if (!HeldByHistory(gone))
            FreeSet(gone);
    }
    if (OnHistoryChange)
        OnHistoryChange(this);
}

void TFramePavix::AddAnchorToHistory(const QString &oldName, const QString &oldTitle, int position)
{
    if (m_historyMaxCount <= 0 || oldName.isEmpty())
        return;
    // The slot keeps the current set but the old file, title and position, and PushCurrentSet then
    // adds the same set again. This is why frees check HeldByHistory first.
    if (!m_historySets.empty()) {
        TFrameSet *was = m_historySets[size_t(m_historyIndex)];
        m_historyNames[m_historyIndex] = oldName;
        m_historySets[size_t(m_historyIndex)] = m_set;
        m_historyTitles[m_historyIndex] = oldTitle;
        m_historyPositions[size_t(m_historyIndex)] = position;
        if (was != m_set && !HeldByHistory(was))
            FreeSet(was);
    }
    PushCurrentSet();
}

void TFramePavix::SetHistoryIndex(int n)
{
    if (n == m_historyIndex || n < 0 || n >= int(m_historySets.size()) || IsBusy())
        return;
    // This sets m_busy directly, so OnProcessing does not fire for a history step.
    BusyScope busy([this](bool on) { m_busy = on; });
    // The entry being left gets the current title and the first view's scroll position.
    if (!m_set->CurrentFile.isEmpty()) {
        m_historyTitles[m_historyIndex] = m_set->Title;
        m_historyPositions[size_t(m_historyIndex)] =
            m_set->Views.isEmpty() ? 0 : m_set->Views.first()->GetPosition();
    }
    TFrameSet *target = m_historySets[size_t(n)];
    // Entries that share the shown set, such as anchor jumps, only restore the scroll position.
    if (target == m_set) {
        if (!m_set->Views.isEmpty())
            m_set->Views.first()->SetPosition(m_historyPositions[size_t(n)]);
    } else {
        // A different set is shown and reloaded from what it saved when it was unloaded. The
        // current set is unloaded and hidden but not freed, since its own entry still holds it.
        target->ResetClientSize();
        target->setGeometry(rect());
        target->show();
        target->ReloadFiles(-1);
        m_set->UnloadFiles();
        m_set->hide();
        m_set = target;
    }
    m_historyIndex = n;
    if (OnHistoryChange)
        OnHistoryChange(this);
}

void TFramePavix::ClearHistory()
{
    const bool had = !m_historySets.empty();
    std::vector<TFrameSet *> sets = m_historySets;
    m_historyNames.clear();
    m_historySets.clear();
    m_historyTitles.clear();
    m_historyPositions.clear();
    // Sorting by pointer groups repeated sets so that unique leaves each one once and none is
    // freed twice. FreeSet skips the shown set.
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    for (TFrameSet *set : sets)
        FreeSet(set);
    m_historyIndex = 0;
    if (had && OnHistoryChange)
        OnHistoryChange(this);
}

void TFramePavix::FramePopup(TWebPavix *view)
{
    m_popupView = view;
    // With one view, the control's history is used. Since slot 0 is the newest, forward needs an
    // index above 0. With several views, the clicked view's own history is used.
    if (m_set->Views.size() <= 1) {
        m_forward->setEnabled(m_historyIndex > 0);
        m_back->setEnabled(m_historyIndex < int(m_historySets.size()) - 1);
    } else if (view) {
        m_forward->setEnabled(view->HistoryIndex() > 0);
        m_back->setEnabled(view->HistoryIndex() < int(view->HistoryNames().size()) - 1);
    }
}

void TFramePavix::FrameHistoryClick(bool back)
{
    try {
        if (m_set->Views.size() <= 1) {
            // Back moves to a higher index, toward older entries.
            SetHistoryIndex(m_historyIndex + (back ? 1 : -1));
        } else if (m_popupView) {
            m_popupView->SetHistoryIndex(m_popupView->HistoryIndex() + (back ? 1 : -1));
        }
    } catch (const std::exception &e) {
        const QString message = QString::fromLocal8Bit(e.what());
        qWarning("%s", qPrintable(message));
        if (TWebPavix *v = m_set->GetActiveView())
            Q_EMIT v->layoutError(message);
    }
}

void TFramePavix::SetHistoryMaxCount(int n)
{
    // A negative count is ignored. Any other change clears the control's and every view's history
    // before the new limit applies.
    if (n < 0 || n == m_historyMaxCount)
        return;
    ClearHistory();
    ForEachView([n](TWebPavix *v) {
        v->ClearHistory();
        v->SetHistoryMaxCount(n);
    });
    m_historyMaxCount = n;
}

void TFramePavix::SetWebActive(bool on)
{
    // Web access, image display and cache size cannot change while a load runs. The remaining
    // setters apply at any time.
    if (on == m_http.WebActive || IsBusy())
        return;
    m_http.WebActive = on;
    ForEachView([on](TWebPavix *v) { v->SetWebActive(on); });
}

void TFramePavix::SetViewImages(bool on)
{
    if (on == m_viewImages || IsBusy())
        return;
    m_viewImages = on;
    ForEachView([on](TWebPavix *v) { v->SetViewImages(on); });
}

void TFramePavix::SetImageCacheCount(int n)
{
    if (n == m_imageCacheCount || IsBusy())
        return;
    m_imageCacheCount = n;
    ForEachView([n](TWebPavix *v) { v->SetImageCacheCount(n); });
}

void TFramePavix::SetNoSelect(bool on)
{
    if (on == m_noSelect)
        return;
    m_noSelect = on;
    ForEachView([on](TWebPavix *v) { v->SetNoSelect(on); });
}

void TFramePavix::SetDefFontName(const QString &name)
{
    // Font names compare without case, so a change of case alone is ignored.
    if (name.compare(m_defFontName, Qt::CaseInsensitive) == 0)
        return;
    m_defFontName = name;
    ForEachView([&name](TWebPavix *v) { v->SetDefFontName(name); });
}

void TFramePavix::SetDefPreFontName(const QString &name)
{
    if (name.compare(m_defPreFontName, Qt::CaseInsensitive) == 0)
        return;
    m_defPreFontName = name;
    ForEachView([&name](TWebPavix *v) { v->SetDefPreFontName(name); });
}

void TFramePavix::SetDefFontSize(int size)
{
    if (size == m_defFontSize)
        return;
    m_defFontSize = size;
    ForEachView([size](TWebPavix *v) { v->SetDefFontSize(size); });
}

void TFramePavix::SetDefFontColor(TColor c)
{
    if (c == m_defFontColor)
        return;
    m_defFontColor = c;
    ForEachView([c](TWebPavix *v) { v->SetDefFontColor(c); });
}

void TFramePavix::SetDefHotSpotColor(TColor c)
{
    if (c == m_defHotSpotColor)
        return;
    m_defHotSpotColor = c;
    ForEachView([c](TWebPavix *v) { v->SetDefHotSpotColor(c); });
}

void TFramePavix::SetDefBackground(TColor c)
{
    if (c == m_defBackground)
        return;
    m_defBackground = c;
    ForEachView([c](TWebPavix *v) { v->SetDefBackground(c); });
}

void TFramePavix::SetOnFormSubmit(TViewFormSubmitEvent handler)
{
    m_onFormSubmit = std::move(handler);
    // The handler is stored for views that SetupView creates later and copied to every existing
    // view.
    ForEachView([this](TWebPavix *v) { v->SetOnFormSubmit(m_onFormSubmit); });
}

void TFramePavix::SetOnBitmapRequest(TViewGetBitmapEvent handler)
{
    m_onBitmapRequest = std::move(handler);
    ForEachView([this](TWebPavix *v) { v->SetOnBitmapRequest(m_onBitmapRequest); });
}

QString TFramePavix::HTMLSource() const
{
    // The answer is based on the last address given to LoadURL. Remote addresses return the buffer
    // of the last remote page fetch, and image files return nothing.
    if (isImageName(m_sourceAddress))
        return QString();
    if (isRemote(m_sourceAddress))
        return m_httpBuffer;
    if (QFileInfo::exists(m_sourceAddress))
        return FileAsText(m_sourceAddress);
    return QString();
}

int TFramePavix::SelLength() const
{
    TWebPavix *v = GetActiveView();
    return v ? v->GetSelLength() : 0;
}
