#pragma once
// The renderer's only window onto what a page refers to: the pictures it
// shows and the remote pages its links lead to. The view that shows a
// document is its loader; fetching over the network plugs in here, and
// tests answer from memory with no network and no window.
#include <QImage>
#include <QString>

class RenderLoader
{
public:
    virtual ~RenderLoader() = default;

    // The full path or address of a link or SRC of the page shown, under
    // which it is fetched and cached.
    virtual QString ExpandURL(const QString &link) { return link; }

    // Offers a picture to the loader's owner before the renderer reads it
    // (src as the page wrote it). Returns true when the owner answers for
    // pictures: picture is then the answer (null for none), and
    // transparentColor, which starts at -1, may name an RGB value whose
    // pixels become see-through.
    virtual bool RequestPicture(const QString &src, int &transparentColor, QImage &picture)
    {
        Q_UNUSED(src); Q_UNUSED(transparentColor); Q_UNUSED(picture);
        return false;
    }

    // The text of the remote page at url; true when the fetch neither
    // failed nor was aborted (a failure has been announced by then).
    virtual bool FetchText(const QString &url, QString &text)
    {
        Q_UNUSED(url); Q_UNUSED(text);
        return false;
    }

    // The document at url written to fileName (created anew); true when
    // the fetch did not fail. Remote pictures come this way.
    virtual bool FetchToFile(const QString &url, const QString &fileName)
    {
        Q_UNUSED(url); Q_UNUSED(fileName);
        return false;
    }

    // Whether the user stopped the load under way: further pictures are not
    // fetched, and an aborted page is shown empty rather than as an error.
    virtual bool LoadAborted() const { return false; }
};
