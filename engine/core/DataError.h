#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A data file (scene, template, asset) that cannot be used as written. The message names
// the file, the object path and the field so that whoever made the file can fix it.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string objectPath, std::string field,
              const std::string& problem)
        : std::runtime_error(format(file, objectPath, field, problem)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }

private:
    static std::string format(const std::string& file, const std::string& objectPath,
                              const std::string& field, const std::string& problem) {
        std::string text = file.empty() ? std::string("<data>") : file;
        if (!objectPath.empty())
            text += ": object " + objectPath;
        if (!field.empty())
            text += ", field '" + field + "'";
        return text + ": " + problem;
    }

    std::string file_, objectPath_, field_;
};

}  // namespace engine
