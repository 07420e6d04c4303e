#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A small picture file that every reader of ours reads whole.
struct SValidPicture
{
    std::string m_strName; ///< With the extension that the readers go by.
    std::string m_strBytes;
    int m_iWidth = 0;
    int m_iHeight = 0;
    uint32_t m_uiFirstPixel = 0; ///< Of the top row, as 0xAARRGGBB.
};

/// A 16-bit and a 15-bit Targa without an identification field, whose first bytes are those of an
/// icon directory; BMPs with the headers of versions 4 and 5 and one of 8 bits coded in runs; a
/// colour map written as text with no more than a separator between its samples, a plain grey map
/// and a plain bitmap whose rows end inside a byte; a DDS with the extended header; and, last, a
/// DXT1 DDS of 7 x 5 pixels, whose blocks reach past its right and bottom edges.
std::vector<SValidPicture> ValidPictures();

/// A PNG of `width` x `height` pixels of 8 or 16 bits a channel, with or without alpha, all of
/// whose bytes are `value`. It is compressed row by row, so that making it holds no more than a
/// row of its pixels.
std::string PlainPng(uint32_t width, uint32_t height, int bitDepth, bool alpha, uint8_t value = 0);
