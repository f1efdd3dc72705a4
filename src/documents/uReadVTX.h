#pragma once
// Converts a page of the sibling editor (a ".bvx" file: records of integers
// and counted texts) into the text of an HTML page.
#include <QIODevice>
#include <QString>

#include <stdexcept>

// Raised when the file is damaged: a bad version text, an empty heading level
// or rule size, or a string or count that runs past the end of the file.
class EBrevantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page's HTML; empty when the file is not a sibling-editor file of major
// version 1 or holds no convertible record.
QString ImportBrevantDocument(const QString &fileName);

// Reads one record and returns its fragment; AtEnd is set for the end record
// and for a record of an unknown type.
QString ReadBrevantRecord(QIODevice &file, bool *atEnd);
