/*
 * Checks the bit count given for a packed integer and reports a bad one through an exception that
 * keeps the argument's name and the message apart as well as joined.
 */
#include "framework/persistence/BitFieldAttributes.h"

#include <utility>

namespace BrumelGameEngine {

// The base is built first, so it copies both strings before the members move from them.
ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string argumentName, std::string message)
    : std::out_of_range(message + " (argument '" + argumentName + "')"),
      argumentName_(std::move(argumentName)),
      message_(std::move(message)) {}

BitFieldNumberOfBitsAttribute::BitFieldNumberOfBitsAttribute(std::uint8_t bitCount)
    : bitCount_(bitCount) {
    if (bitCount < 1 || bitCount > 64) {
        throw ArgumentOutOfRangeError("bitCount", "The number of bits must be between 1 and 64.");
    }
}

}  // namespace BrumelGameEngine
