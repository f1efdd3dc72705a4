/*
 * Pure text transforms behind the markup commands. Lines are split and joined on CR LF only, so a
 * lone LF stays inside a line or a cell. Case changes touch only ASCII A to Z and a to z; other
 * letters keep their case.
 */
#include "uDocTransforms.h"

#include <QStringList>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QChar asciiUpper(QChar c)
{
    return (c.unicode() >= 'a' && c.unicode() <= 'z') ? QChar(char16_t(c.unicode() - 32)) : c;
}

QChar asciiLower(QChar c)
{
    return (c.unicode() >= 'A' && c.unicode() <= 'Z') ? QChar(char16_t(c.unicode() + 32)) : c;
}

} // namespace

// Each CR LF line becomes a row and each tab-separated field a cell: "a\tb\r\nc" gives a row of
// two cells and a row of one. A trailing CR LF adds a row with one empty cell.
QString TextToTable(const QString &text)
{
    QString result = QStringLiteral("<TABLE BORDER=\"1\">") + CrLf;
    if (!text.isEmpty()) {
        for (const QString &line : text.split(CrLf)) {
            result += QStringLiteral("\t<TR>") + CrLf;
            for (const QString &cell : line.split(QLatin1Char('\t')))
                result += QStringLiteral("\t\t<TD>") + cell + QStringLiteral("</TD>") + CrLf;
            result += QStringLiteral("\t</TR>") + CrLf;
        }
    }
    result += QStringLiteral("</TABLE>") + CrLf;
    return result;
}

// Leading spaces are cut from each line. A marker guards blank lines, so single breaks become
// spaces and double breaks stay: "a\r\n  b\r\n\r\nc" gives "a b\r\n\r\nc ".
QString SmartPasteText(const QString &clipboard)
{
    QString joined;
    for (const QString &piece : clipboard.split(CrLf)) {
        int i = 0;
        while (i < piece.size() && piece.at(i) == QLatin1Char(' '))
            ++i;
        joined += piece.mid(i) + CrLf;
    }
    const QString marker = QStringLiteral("@SSPlaceHolder");
    joined.replace(CrLf + CrLf, marker, Qt::CaseInsensitive);
    joined.replace(CrLf, QStringLiteral(" "));
    joined.replace(marker, CrLf + CrLf, Qt::CaseInsensitive);
    return joined;
}

QString ToTitleCase(const QString &text)
{
    // Only a space starts a word, so "o'neil-smith x" gives "O'neil-smith X".
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        c = wordStart ? asciiUpper(c) : asciiLower(c);
        wordStart = false;
    }
    return result;
}

QString ConvertLetterCase(const QString &text, bool lower)
{
    QString result = text;
    for (QChar &c : result)
        c = lower ? asciiLower(c) : asciiUpper(c);
    return result;
}

QString LineBreakText(const QString &selection)
{
    if (selection.isEmpty())
        return QStringLiteral("<BR>");
    if (!selection.contains(CrLf))
        return selection + QStringLiteral("<BR>");
    // "a\r\nb" gives "a<BR>\r\nb<BR>".
    QString result = selection;
    result.replace(CrLf, QStringLiteral("<BR>") + CrLf);
    return result + QStringLiteral("<BR>");
}

QString RemoveHeading(const QString &selection, bool *changed)
{
    // Searching a lowercased copy matches "<H2" and "<h2" alike, and positions carry over because
    // the copy has the same length. "x<h1 id=a>T</h1>y" gives "xTy".
    const QString lower = ConvertLetterCase(selection, true);
    const int open = int(lower.indexOf(QStringLiteral("<h")));
    if (open < 0) {
        if (changed)
            *changed = false;
        return selection;
    }
    if (changed)
        *changed = true;
    // The start tag ends at its ">" (attributes allowed); the text before it
    // and after the end tag stays.
    int innerStart = int(lower.indexOf(QLatin1Char('>'), open));
    // Without a ">", the start tag is taken to be four characters long.
    innerStart = innerStart < 0 ? open + 4 : innerStart + 1;
    const int close = int(lower.indexOf(QStringLiteral("</h"), innerStart));
    // Without an end tag, only the start tag is cut.
    if (close < 0)
        return selection.left(open) + selection.mid(innerStart);
    const int closeEnd = int(lower.indexOf(QLatin1Char('>'), close));
    // An end tag without ">" drops everything after it.
    const QString after = closeEnd < 0 ? QString() : selection.mid(closeEnd + 1);
    return selection.left(open) + selection.mid(innerStart, close - innerStart) + after;
}
