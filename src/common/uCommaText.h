#pragma once
// The comma text of a string list, as the history boxes store it: items
// joined by ","; an item holding a blank, a "," or a double quote is put in
// double quotes with inner quotes doubled. Reading also splits at blanks
// outside quotes, so an unquoted "a b" reads back as two items.
#include <QString>
#include <QStringList>

QString CommaTextJoin(const QStringList &Items);
QStringList CommaTextSplit(const QString &Text);
