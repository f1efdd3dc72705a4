#include "uMiscHelpers.h"

#include "uGeneralHelpers.h"
#include "uSystemHelpers.h"
#include "uTextHelpers.h"

#include <QApplication>
#include <QWidget>

// ---- Text ----

int PosFromCase(const QString &Sub, const QString &Text, int Start, bool MatchCase)
{
    return posOf(Sub, Text, Start, !MatchCase);
}

void ReplaceAllFrom(const QString &Find, const QString &ReplaceWith, QString &Text,
                    bool MatchCase, int Start)
{
    if (Find.isEmpty())
        return;
    int from = std::max(Start, 1);
    for (;;) {
        const int at = posOf(Find, Text, from, !MatchCase);
        if (at == 0)
            return;
        Text.replace(at - 1, Find.size(), ReplaceWith);
        from = at + int(ReplaceWith.size());
    }
}

void ReplaceAllRepeat(QString &Text, const QString &Find, const QString &ReplaceWith)
{
    if (Find.isEmpty())
        return;
    // A replacement that holds the searched text would never run out; one
    // pass is all such a pair gets.
    if (lowerAscii(ReplaceWith).contains(lowerAscii(Find))) {
        Text = ReplaceAllText(Text, Find, ReplaceWith);
        return;
    }
    for (;;) {
        const int at = posOf(Find, Text, 1, true);
        if (at == 0)
            return;
        Text.replace(at - 1, Find.size(), ReplaceWith);
    }
}

int LastPos(const QString &Sub, const QString &Text)
{
    int p = posOf(Sub, Text);
    if (p == 0)
        return 0;
    for (;;) {
        const int next = posOf(Sub, Text, p + int(Sub.size()));
        if (next == 0)
            return p;
        p = next;
    }
}

QString TrimCharSet(const QString &Text, const QString &Chars, bool MatchCase)
{
    QString text = MatchCase ? Text : lowerAscii(Text);
    const QString chars = MatchCase ? Chars : lowerAscii(Chars);
    int begin = 0;
    int end = int(text.size());
    while (begin < end && chars.contains(text[begin]))
        ++begin;
    while (end > begin && chars.contains(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString StripTags(const QString &Text)
{
    QString result;
    int depth = 0;
    for (QChar ch : Text) {
        if (ch == QLatin1Char('<'))
            ++depth;
        else if (ch == QLatin1Char('>'))
            --depth;
        else if (depth == 0)
            result.append(ch);
    }
    return TrimCharSet(result, QStringLiteral(" \r\n"), true);
}

QString RemoveEmptyStyleAttributes(const QString &TagText)
{
    static const QString emptyStyle = QStringLiteral(" style=\"{}\"");
    QString text = TagText;
    for (;;) {
        const int at = posOf(emptyStyle, text, 1, true);
        if (at == 0)
            return text;
        text.remove(at - 1, emptyStyle.size());
    }
}

int FindMiddleTagEnd(const QString &Text)
{
    const int half = int(Text.count(QLatin1Char('>'))) / 2;
    int seen = 0;
    for (int p = 1; p < Text.size(); ++p) {
        if (Text[p - 1] == QLatin1Char('>'))
            ++seen;
        if (seen == half)
            return p;
    }
    return 0;
}

// ---- Web-browser control ----

int GetWebBrowserControlVersion()
{
    return IEAvailable();
}

bool IsGeckoAvailable()
{
    return false;
}

// ---- User interface ----

void SetControlsEnabled(QWidget *Container, bool Enabled)
{
    if (!Container)
        return;
    const auto children = Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->setEnabled(Enabled);
    Container->setEnabled(Enabled);
}

void CenterImageInParent(QWidget *Image)
{
    if (!Image || !Image->parentWidget())
        return;
    const QWidget *parent = Image->parentWidget();
    const int left = std::max(0, parent->width() / 2 - Image->width() / 2);
    const int top = std::max(0, parent->height() / 2 - Image->height() / 2);
    Image->move(left, top);
}

void ShowHourglass()
{
    SetBusyCursor();
}

void RestoreCursor()
{
    SetNormalCursor();
}
