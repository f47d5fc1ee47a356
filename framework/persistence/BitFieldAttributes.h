#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Descriptions of bit fields packed into an integer member, for records that want them. No
// record of this game carries one.
namespace BrumelGameEngine {

// A constructor argument outside its allowed range. what() gives the message and the
// argument's name.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string argumentName, std::string message);

    const std::string& argumentName() const { return argumentName_; }
    const std::string& message() const { return message_; }

private:
    std::string argumentName_;
    std::string message_;
};

// Marks a type made of bit fields.
class IBitField {
public:
    virtual ~IBitField() = default;
};

// Where a field lies in its integer: first bit and number of bits.
class BitFieldInfoAttribute {
public:
    BitFieldInfoAttribute(std::uint8_t offset, std::uint8_t length)
        : offset_(offset), length_(length) {}

    std::uint8_t Offset() const { return offset_; }
    std::uint8_t Length() const { return length_; }

private:
    std::uint8_t offset_;
    std::uint8_t length_;
};

// The number of bits of the integer that holds the fields.
class BitFieldNumberOfBitsAttribute {
public:
    // Throws ArgumentOutOfRangeError (argument "bitCount") when bitCount is not in 1..64.
    explicit BitFieldNumberOfBitsAttribute(std::uint8_t bitCount);

    std::uint8_t BitCount() const { return bitCount_; }

private:
    std::uint8_t bitCount_;
};

}  // namespace BrumelGameEngine
