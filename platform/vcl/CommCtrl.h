#pragma once
// The common controls' image-list stream, as ImageList_Write writes it and ImageList_Read reads it:
//   a 28-byte header, little-endian: "IL", version, image count, capacity, grow size, image width and height
//     (16-bit each), background colour (32-bit, $FFFFFFFF for none), flags (16-bit: 1 masked, $20 32-bit colour),
//     four overlay indexes (16-bit);
//   the image bitmap: a bottom-up bitmap file (file header, 40-byte info header, palette, rows padded to four
//     bytes) holding the images four to a row, left to right, then row after row;
//   for a masked list the mask bitmap, one bit per pixel, set where the image is transparent.
// Written with 32-bit colour and alpha plus the mask; read in 1, 4, 8, 24 and 32 bits. The stream is not trusted:
// sizes are checked against the bytes present before any pixel is copied.

#include "platform/rtl/Streams.h"

class TCustomImageList;

// Writes List's images at Stream's position; false when the stream refuses the bytes.
bool ImageList_Write(const TCustomImageList& List, TStream& Stream);
// Reads an image list from Stream's position and replaces List's size and images with it; false (List unchanged)
// when the bytes are no image list or are damaged.
bool ImageList_Read(TStream& Stream, TCustomImageList& List);
