#pragma once
// Frame sets without widgets: the sizes that ROWS or COLS give the items of
// a set, and the reading of a frame-set document into a tree of sets.
#include "ureadHTML.h"

#include <QString>
#include <array>

// Windows-style MulDiv: a * b / c rounded half away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);

// The item sizes of one FRAMESET along its one direction.
struct TFrameDims
{
    static constexpr int MaxItems = 20;

    // Items: a positive value is pixels (1-5000); -1 ... -99 a relative
    // weight; -101 ... -1000 a percentage n stored as -(n + 100).
    int N = 0;
    bool Rows = false;
    std::array<int, MaxItems> Dims{};
    std::array<int, MaxItems> Sizes{};
    // Borders[0] = 0; Borders[i] = where item i - 1 ends.
    std::array<int, MaxItems + 1> Borders{};
    int Total = 0;

    void Clear();
    // ROWS when present (Rows becomes true), else COLS.
    void ParseRowsCols(const TAttributeList &attributes);
    // Reads one ROWS or COLS value, adding its items.
    void ParseValue(const QString &value);
    // One more item of one relative share (for a frame without an item).
    void AddShare();
    // Sizes of the items in a length of d pixels; Total their sum.
    void InitializeDimensions(int d);
    // Places the items one after the other in d pixels, scaled from Sizes;
    // fills Borders and returns the pixel length of each item.
    std::array<int, MaxItems> CalcSizes(int d);
    // After border b was dragged to pos: the sizes follow the borders.
    void MoveBorder(int b, int pos);
};

// A frame set being read: the frame-set view control's panels answer it.
class TFrameSetReader
{
public:
    virtual ~TFrameSetReader() = default;
    virtual void ParseRowsCols(const TAttributeList &attributes) = 0;
    // A nested FRAMESET: a child set added to this one.
    virtual TFrameSetReader &AddChildSet() = 0;
    // A FRAME; basePath is the document's file name or address, parsed
    // what the document said so far (its BASE).
    virtual void AddFrame(const TAttributeList &attributes, const QString &basePath, const TParseResult &parsed) = 0;
    // The end of the FRAMESET.
    virtual void CheckFrameCount(const TParseResult &parsed) = 0;
};

// Reads a frame-set document into set; true when it held a FRAMESET (a
// document with body content first is no frame set). parsed gets its title
// and BASE. A file that cannot be opened raises EInOutError.
bool BuildFramesFromFile(TFrameSetReader &set, const QString &fileName, TParseResult &parsed);
bool BuildFramesFromBuffer(TFrameSetReader &set, const char *buffer, qsizetype length, const QString &basePath,
                           TParseResult &parsed);
bool BuildFramesFromText(TFrameSetReader &set, const QString &text, const QString &basePath, TParseResult &parsed);
// Whether text (a fetched document) is a frame set.
bool IsFrameText(const QString &text);
