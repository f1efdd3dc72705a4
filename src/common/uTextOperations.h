#pragma once
// Text operations shared by the whole program: the reversible scrambler of
// stored passwords, the comparisons and sort callbacks of the remote-file
// and task lists, splitting at record separators and small URL operations.
#include <QString>
#include <QStringList>

// The built-in key of the scrambler, used when no other key is set.
extern const char *const DefaultScramblerKey;
// Name of the string value below the product key that can replace the key.
extern const char *const ScramblerKeyValueName;
// The key in use: the setting when present and not empty, else the default.
QString ScramblerKey();

QString XorWithKeyText(const QString &Text);
QString ScramblePassword(const QString &Text, const QString &Mode);
QStringList SplitByRecordSeparator(const QString &Text, bool AllowDuplicates);
QString ExtractURLPath(const QString &Text);
QString ExtractURLName(const QString &Text);
QString JoinURL(const QString &Base, const QString &Part);

int CompareStrings(const QString &A, const QString &B);
int CompareIntegers(int A, int B);
int CompareDateTimeTexts(const QString &A, const QString &B);
// Throws EConvertError when a size is not a number.
int CompareSizeTexts(const QString &A, const QString &B);
int ComparePriorities(const QString &A, const QString &B);

// Sort callbacks of the remote-file and task lists. An item is its caption
// followed by its sub-items; Order is the column's direction text that the
// list's owner reports ("Normal" sorts ascending).
int CompareInternetFileItems(const QStringList &Item1, const QStringList &Item2, int Column,
                             const QString &Order);
int CompareTaskItems(const QStringList &Item1, const QStringList &Item2, int Column,
                     const QString &Order);

// The scrambler behind ScramblePassword and ScrambleString.
QString scrambleWithKey(const QString &text, const QString &mode);
