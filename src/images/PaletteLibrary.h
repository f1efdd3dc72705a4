#pragma once
// Optimised palettes from an octree colour quantizer.
#include "uColour.h"

// A palette of MaxColours entries built from Bitmap's colours (leaf depth 6).
// Entries the quantizer did not fill stay black; a maximum of 0 or less gives
// an empty palette, and more than 256 is capped.
TPaletteHandle OptimisedPalette(const QImage &bitmap, int maxColours);
