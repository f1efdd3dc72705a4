// The renderer's reader and document builder, then layout at two widths and
// painting onto an offscreen image, as the preview shows a page.
#include "FuzzTargets.h"

#include "QtRenderCanvas.h"
#include "uhtmlsubs.h"
#include "ureadHTML.h"

#include <QImage>
#include <QPainter>

namespace vantorfuzz {

void FuzzRenderer(const uint8_t *data, size_t size)
{
    const char *buffer = reinterpret_cast<const char *>(data);
    IsFrameBuffer(buffer, qsizetype(size));
    TSectionList list;
    TNameList names;
    try {
        BuildFromBuffer(list, names, buffer, qsizetype(size));
    } catch (const EParseError &) {
        // An unclosed comment ends the parse with this error; the part built
        // before it is still laid out below.
    }
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtRenderCanvas canvas(&painter);
    for (int width : {600, 40}) {
        int maxWidth = 0;
        try {
            const int height = list.DoLogic(canvas, width, maxWidth);
            list.Draw(canvas, QRect(0, 0, 320, 240), 0, 0);
            list.Draw(canvas, QRect(0, height / 2, 320, 240), 0, height / 2);
        } catch (const EProcessError &) {
            // A table with more columns than the layout takes is refused
            // with this error.
        }
    }
}

} // namespace vantorfuzz
