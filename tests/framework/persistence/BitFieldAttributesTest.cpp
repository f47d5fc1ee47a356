// Bit-field descriptions: the bit count's range check.

#include <gtest/gtest.h>

#include "framework/persistence/BitFieldAttributes.h"

namespace BrumelGameEngine {
namespace {

TEST(BitFieldAttributes, ABitCountOutside1To64IsRefusedNamingTheArgument) {
    // Zero and 65 lie just outside the range and 255 is the largest value a std::uint8_t holds, so
    // the cast passes each count on unchanged.
    for (const int count : {0, 65, 255}) {
        SCOPED_TRACE(count);
        try {
            BitFieldNumberOfBitsAttribute attribute(static_cast<std::uint8_t>(count));
            FAIL() << "accepted " << int{attribute.BitCount()};
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.argumentName(), "bitCount");
            EXPECT_EQ(error.message(), "The number of bits must be between 1 and 64.");
        }
    }
    // Both ends of the range are themselves accepted, so a check that was off by one would fail
    // here.
    EXPECT_EQ(BitFieldNumberOfBitsAttribute(1).BitCount(), 1);
    EXPECT_EQ(BitFieldNumberOfBitsAttribute(64).BitCount(), 64);
}

}  // namespace
}  // namespace BrumelGameEngine
