/*
 * Turns JSON text into a rapidjson tree, or into a DataError that points at the line and column,
 * and words values for such messages.
 */
#include "engine/core/DataValue.h"

#include <algorithm>

#include <rapidjson/error/en.h>

#include "engine/core/DataError.h"

namespace engine {

DataDocument parseData(std::string_view text, const std::string& fileLabel) {
    constexpr unsigned kFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;
    DataDocument doc;
    doc.Parse<kFlags>(text.data(), text.size());
    if (doc.HasParseError()) {
        const std::size_t offset = std::min(doc.GetErrorOffset(), text.size());
        const auto before = text.substr(0, offset);
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column =
            offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        throw DataError(fileLabel, "", "",
                        "not valid JSON at line " + std::to_string(line) + ", column " +
                            std::to_string(column) + ": " +
                            rapidjson::GetParseError_En(doc.GetParseError()));
    }
    return doc;
}

std::string describeData(const DataValue& value) {
    if (value.IsNull())
        return "null";
    if (value.IsBool())
        return "a boolean";
    if (value.IsString())
        return "the string \"" + std::string(dataString(value)) + "\"";
    if (value.IsArray())
        return "a list of " + std::to_string(value.Size());
    if (value.IsObject())
        return "an object";
    // Whole numbers are tried first, signed and then unsigned for those above the int64 range,
    // because the double form below adds six decimals: 1.5 reads "1.500000".
    if (value.IsInt64())
        return "the number " + std::to_string(value.GetInt64());
    if (value.IsUint64())
        return "the number " + std::to_string(value.GetUint64());
    return "the number " + std::to_string(value.GetDouble());
}

}  // namespace engine
