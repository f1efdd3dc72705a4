/*
 * Turns a plain text file into HTML source for the text import. LoadTextLines reads and decodes
 * the file into lines. EscapeImportedText makes a line's markup characters literal.
 * ConvertImportedText escapes every line, adds the markup the options ask for and joins the lines
 * with CR LF.
 */
#include "uImportText.h"

#include "uTextEncoding.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

QStringList LoadTextLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    // An empty decoded text gives no lines at all, not one empty line.
    const QString text = vantor::decodeText(file.readAll()).text;
    if (text.isEmpty())
        return {};
    // The two-character break is tried first, so "a\r\nb" splits into two lines, not three with an
    // empty one between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // A final line break ends the last line rather than starting an empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString EscapeImportedText(const QString &text)
{
    QString result;
    // The escaped text is never shorter than the input, so the input's length is a lower bound for
    // the result.
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            result += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            result += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            result += QStringLiteral("&gt;");
        else
            result += c;
    }
    return result;
}

QString ConvertImportedText(QStringList lines, const TImportTextOptions &options, const QString &fileName)
{
    // Escaped before any markup is added: a line such as "Größe & <Preis>"
    // must reach the page as text, not as a tag the colouring flags.
    for (QString &line : lines)
        line = EscapeImportedText(line);
    // With Pre the lines keep their breaks inside one PRE block, and the per-line options are not
    // applied.
    if (options.Pre) {
        lines.prepend(QStringLiteral("<PRE>"));
        lines.append(QStringLiteral("</PRE>"));
    } else {
        // Example with LineBreaks and Paragraphs both set: lines "a", "", "b" become "a<BR>",
        // "<P>", "b<BR>". With neither set the lines pass unchanged.
        for (QString &line : lines) {
            if (!line.isEmpty()) {
                if (options.LineBreaks)
                    line += QStringLiteral("<BR>");
            } else if (options.Paragraphs) {
                line = QStringLiteral("<P>");
            }
        }
    }
    // The title is the file name as given, escaped the same way as the body text.
    if (options.NewDocument) {
        const QStringList head = {QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"),
                                  QStringLiteral("<TITLE>") + EscapeImportedText(fileName) + QStringLiteral("</TITLE>"),
                                  QStringLiteral("</HEAD>"), QStringLiteral("<BODY>")};
        lines = head + lines;
        lines << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    }
    QString result;
    for (const QString &line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}
