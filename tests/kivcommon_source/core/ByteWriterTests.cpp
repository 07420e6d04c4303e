/*
 * Checks one small chunk byte for byte in both byte orders.
 */
#include "core/KivByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace std::string_literals;

namespace
{
std::string WriteChunk(std::endian order)
{
    KivByteWriter writer(order);
    const auto length = writer.Reserve<uint16_t>();
    writer.Write<float>(1.0f);
    writer.WriteArray(std::vector<int16_t>{0x0102, -2});
    writer.WriteBytes("xy");
    // The length leaves out its own two bytes: 4 for the float, 4 for the array and 2 for the text
    // make 10, or 0x0A.
    writer.Patch(length, static_cast<uint16_t>(writer.Size() - length.End()));
    return writer.Take();
}
} // namespace

TEST(ByteWriter, NumbersArraysAndPatchesFollowTheByteOrder)
{
    EXPECT_EQ(WriteChunk(std::endian::little), "\x0A\0\0\0\x80\x3F\x02\x01\xFE\xFFxy"s);
    EXPECT_EQ(WriteChunk(std::endian::big), "\0\x0A\x3F\x80\0\0\x01\x02\xFF\xFExy"s);
}
