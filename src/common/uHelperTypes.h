#pragma once
// Types shared by the helper routines: the packed colour value and the
// errors that the conversion and file routines hand to their callers.
#include <QString>

#include <stdexcept>

// A colour value $00BBGGRR (red in the low byte). Values with the top bit
// set name a system colour (the low byte is its index). The type is the one
// the renderer's canvas uses for its colours (QRgb), so both can be
// included together.
using TColor = unsigned int;

// A text that does not denote the number or colour asked for.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};

// A file that cannot be opened for reading.
class EFOpenError : public std::runtime_error
{
public:
    explicit EFOpenError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};

// An index outside a list.
class EListError : public std::runtime_error
{
public:
    explicit EListError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};
