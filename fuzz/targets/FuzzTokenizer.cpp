// The editing tokenizer: its tokens must cover the text without gaps, each at
// least one character long, and every position must find its own token.
#include "FuzzTargets.h"

#include "uHtmlTokenizer.h"

namespace vantorfuzz {

void FuzzTokenizer(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVector<vantor::HtmlToken> tokens = vantor::tokenizeHtml(text);
    int next = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const vantor::HtmlToken &t = tokens[i];
        if (t.start != next || t.length < 1)
            Fail("tokenizer", QStringLiteral("token %1 starts at %2 with length %3, expected start %4")
                                  .arg(i).arg(t.start).arg(t.length).arg(next));
        next = t.start + t.length;
        if (vantor::tokenIndexAt(tokens, t.start) != i || vantor::tokenIndexAt(tokens, next - 1) != i)
            Fail("tokenizer", QStringLiteral("token %1 is not found at its own positions").arg(i));
    }
    if (next != text.size())
        Fail("tokenizer", QStringLiteral("tokens end at %1 of %2").arg(next).arg(text.size()));
    if (vantor::tokenIndexAt(tokens, int(text.size())) != -1 || vantor::tokenIndexAt(tokens, -1) != -1)
        Fail("tokenizer", QStringLiteral("a position outside the text finds a token"));
}

} // namespace vantorfuzz
