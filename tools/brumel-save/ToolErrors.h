#pragma once

#include <stdexcept>

namespace BrumelTools::Save {

// The JSON given to `write` is not what a file needs; the message names the key or member.
class JsonInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes that are none of the files the tool knows; the message says what each reading found.
class UnknownFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace BrumelTools::Save
