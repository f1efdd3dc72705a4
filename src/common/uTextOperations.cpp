/*
 * Scrambles and unscrambles stored passwords with a key read from the registry or a built-in
 * default, compares list column texts for the remote-file and task lists, splits text at record
 * separators, and cuts and joins URL texts. The scrambler XORs UTF-8 bytes with the key and writes
 * them as comma-separated decimal codes. Unscrambling parses those codes back and XORs again, so
 * both directions need the same key. The two item comparers pick a comparison per column from a
 * seven-entry table, and compareItems swaps the operands for a descending order.
 */
#include "uTextOperations.h"

#include "uHelperTypes.h"
#include "uRegistry.h"
#include "uTextEncoding.h"
#include "uVantorReg.h"

#include <QDateTime>
#include <QLocale>

const char *const DefaultScramblerKey = "Vt6-Pelidor#Scr4mbl";
const char *const ScramblerKeyValueName = "ScramblerKey";

namespace {

const QChar kRecordSeparator(30);

// Reads a number as the class library's value conversion does: leading
// blanks skipped, digits up to the first character that does not fit.
int readLeadingInteger(const QString &piece)
{
    // Only spaces are skipped and only ASCII digits are read, so "  -12x" gives -12, "+7" gives 7,
    // and an empty or non-numeric piece gives 0.
    int i = 0;
    while (i < piece.size() && piece[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == QLatin1Char('-') || piece[i] == QLatin1Char('+'))) {
        negative = piece[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // The running value is kept to 32 bits at each step, so an overlong run of digits wraps around
    // instead of growing.
    for (; i < piece.size() && piece[i].isDigit() && piece[i].unicode() < 128; ++i)
        value = (value * 10 + piece[i].digitValue()) & 0xFFFFFFFF;
    return static_cast<int>(negative ? -value : value);
}

// XORs each byte with the key byte at the same position modulo the key length, so applying it
// twice with the same key restores the input; an empty key returns the bytes unchanged.
QByteArray xorBytes(const QByteArray &bytes, const QByteArray &key)
{
    QByteArray result = bytes;
    if (key.isEmpty())
        return result;
    for (int i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(result[i] ^ key[i % key.size()]);
    return result;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Tries the system locale's short, long and short-date-with-long-time forms, then a short date
// alone at midnight, then ISO 8601, and takes the first valid result; blank text fails at once.
bool toDateTime(const QString &text, QDateTime *result)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QLocale locale = QLocale::system();
    const QDateTime candidates[] = {
        locale.toDateTime(trimmed, QLocale::ShortFormat),
        locale.toDateTime(trimmed, QLocale::LongFormat),
        locale.toDateTime(trimmed, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
                                       + locale.timeFormat(QLocale::LongFormat)),
        QDateTime(locale.toDate(trimmed, QLocale::ShortFormat), QTime(0, 0)),
        QDateTime::fromString(trimmed, Qt::ISODate),
    };
    for (const QDateTime &candidate : candidates) {
        if (candidate.isValid()) {
            *result = candidate;
            return true;
        }
    }
    return false;
}

// Drops the last two characters as the unit, removes thousands commas and parses the rest, so
// "1,234 KB" becomes "1234" and gives 1234. A text of two characters or fewer leaves nothing to
// parse and throws.
qint64 sizeTextValue(const QString &text)
{
    QString digits = text.left(std::max<qsizetype>(0, text.size() - 2));
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 value = digits.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits.trimmed()));
    return value;
}

// A missing sub-item compares as an empty text.
QString itemText(const QStringList &item, int index)
{
    return index < item.size() ? item[index] : QString();
}

using Comparison = int (*)(const QString &, const QString &);

int compareItems(const QStringList &item1, const QStringList &item2, int column,
                 const QString &order, const Comparison *byColumn)
{
    // A column outside the seven table entries makes every pair equal.
    if (column < 0 || column > 6)
        return 0;
    // Any order other than "Normal" sorts descending, by swapping the operands.
    const bool ascending = order == QLatin1String("Normal");
    const QStringList &a = ascending ? item1 : item2;
    const QStringList &b = ascending ? item2 : item1;
    // Column 0 is the caption, column c the sub-item c - 1: both are entry c.
    return byColumn[column](itemText(a, column), itemText(b, column));
}

} // namespace

// Reads the value below the product key read-only; a missing key or value, an empty value or a
// read error all fall back to the built-in key.
QString ScramblerKey()
{
    // A registry object of its own, so that the shared one keeps its key.
    TRegistry reg(HKEY_CURRENT_USER);
    const QString name = QString::fromLatin1(ScramblerKeyValueName);
    if (reg.OpenKeyReadOnly(QLatin1Char('\\') + QString(VantorProductKey)) && reg.ValueExists(name)) {
        try {
            const QString key = reg.ReadString(name);
            if (!key.isEmpty())
                return key;
        } catch (const ERegistryException &) {
        }
    }
    return QString::fromLatin1(DefaultScramblerKey);
}

// XORs each UTF-16 code unit with the key's unit at the same position modulo the key length, so
// calling it again on the result gives back the original text.
QString XorWithKeyText(const QString &Text)
{
    const QString key = ScramblerKey();
    QString result = Text;
    for (int i = 0; i < result.size(); ++i)
        result[i] = QChar(result[i].unicode() ^ key[i % key.size()].unicode());
    return result;
}

QString scrambleWithKey(const QString &text, const QString &mode)
{
    const QByteArray key = ScramblerKey().toUtf8();
    // Unscrambling a text with no comma returns it as it is, because every scrambled text of one
    // byte or more contains a comma.
    if (mode == QLatin1String("DEC") && !text.contains(QLatin1Char(',')))
        return text;
    if (mode == QLatin1String("ENC")) {
        // For example, two result bytes 12 and 200 are written as "12,200".
        const QByteArray bytes = xorBytes(text.toUtf8(), key);
        QStringList codes;
        for (char c : bytes)
            codes.append(QString::number(static_cast<unsigned char>(c)));
        QString result = codes.join(QLatin1Char(','));
        // One code alone would read back as a text that was never scrambled;
        // a closing "," marks it as scrambled.
        if (bytes.size() == 1)
            result += QLatin1Char(',');
        return result;
    }
    // Unscrambling appends a closing comma when there is none, so the last code is read like the
    // others: "12,200" is read as the bytes 12 and 200, then XORed with the key and decoded back
    // to text.
    QString rest = text;
    if (!rest.endsWith(QLatin1Char(',')))
        rest += QLatin1Char(',');
    QByteArray bytes;
    int start = 0;
    for (;;) {
        const int comma = rest.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            break;
        // Each piece is read leniently, and only its low byte is kept.
        bytes.append(static_cast<char>(readLeadingInteger(rest.mid(start, comma - start)) & 0xFF));
        start = comma + 1;
    }
    return vantor::decodeText(xorBytes(bytes, key)).text;
}

QString ScramblePassword(const QString &Text, const QString &Mode)
{
    return scrambleWithKey(Text, Mode);
}

// Pieces between separators are kept even when empty, but a trailing separator adds no empty last
// piece, and empty text gives an empty list. Without AllowDuplicates, a piece already present
// (compared case-insensitively) is dropped, so "a", "B", "A" yields a and B.
QStringList SplitByRecordSeparator(const QString &Text, bool AllowDuplicates)
{
    QStringList list;
    auto add = [&](const QString &piece) {
        if (!AllowDuplicates && list.contains(piece, Qt::CaseInsensitive))
            return;
        list.append(piece);
    };
    int start = 0;
    for (;;) {
        const int at = Text.indexOf(kRecordSeparator, start);
        if (at < 0)
            break;
        add(Text.mid(start, at - start));
        start = at + 1;
    }
    if (start < Text.size())
        add(Text.mid(start));
    return list;
}

QString ExtractURLPath(const QString &Text)
{
    if (!Text.contains(QLatin1Char('/')) && !Text.contains(QLatin1Char('\\')))
        return QString();
    int last = -1;
    for (QChar ch : {QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('\\')})
        last = std::max(last, int(Text.lastIndexOf(ch)));
    return Text.left(last + 1);
}

// Takes what follows the last '/', ':' or '\', at most 255 characters; when none of them is
// present, the whole text (capped) is the name.
QString ExtractURLName(const QString &Text)
{
    int last = -1;
    for (QChar ch : {QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('\\')})
        last = std::max(last, int(Text.lastIndexOf(ch)));
    return Text.mid(last + 1).left(255);
}

QString JoinURL(const QString &Base, const QString &Part)
{
    if (Base.isEmpty())
        return Part;
    if (Part.isEmpty())
        return Base;
    // Only one leading slash of Part is dropped, so "a" and "b" give "a/b", and "a/" and "/b" also
    // give "a/b".
    const QString part = Part.startsWith(QLatin1Char('/')) ? Part.mid(1) : Part;
    if (Base.endsWith(QLatin1Char('/')))
        return Base + part;
    return Base + QLatin1Char('/') + part;
}

// Case-sensitive comparison by code units, reduced to -1, 0 or 1.
int CompareStrings(const QString &A, const QString &B)
{
    return sign(A.compare(B, Qt::CaseSensitive));
}

int CompareIntegers(int A, int B)
{
    return A < B ? -1 : (A > B ? 1 : 0);
}

int CompareDateTimeTexts(const QString &A, const QString &B)
{
    QDateTime a, b;
    // If either text is not a date and time, the pair counts as equal.
    if (!toDateTime(A, &a) || !toDateTime(B, &b))
        return 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareSizeTexts(const QString &A, const QString &B)
{
    const qint64 a = sizeTextValue(A);
    const qint64 b = sizeTextValue(B);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Ranks high above normal above low, ignoring case. An unknown A gives 0; against an unknown B,
// high and normal give 1 and low gives -1.
int ComparePriorities(const QString &A, const QString &B)
{
    const QString a = A.toLower();
    const QString b = B.toLower();
    if (a == QLatin1String("high"))
        return b == QLatin1String("high") ? 0 : 1;
    if (a == QLatin1String("normal")) {
        if (b == QLatin1String("high"))
            return -1;
        return b == QLatin1String("normal") ? 0 : 1;
    }
    if (a == QLatin1String("low"))
        return b == QLatin1String("low") ? 0 : -1;
    return 0;
}

int CompareInternetFileItems(const QStringList &Item1, const QStringList &Item2, int Column,
                             const QString &Order)
{
    // Column 1 holds sizes and column 3 a date and time; the other columns compare as plain text.
    static const Comparison byColumn[7] = {
        CompareStrings, CompareSizeTexts, CompareStrings, CompareDateTimeTexts,
        CompareStrings, CompareStrings, CompareStrings,
    };
    return compareItems(Item1, Item2, Column, Order, byColumn);
}

int CompareTaskItems(const QStringList &Item1, const QStringList &Item2, int Column,
                     const QString &Order)
{
    // Column 1 holds the priority and columns 3 and 4 dates and times; the other columns compare
    // as plain text.
    static const Comparison byColumn[7] = {
        CompareStrings, ComparePriorities, CompareStrings, CompareDateTimeTexts,
        CompareDateTimeTexts, CompareStrings, CompareStrings,
    };
    return compareItems(Item1, Item2, Column, Order, byColumn);
}
