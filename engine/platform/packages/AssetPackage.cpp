/*
 * Reads and writes a package that holds many files in one block of bytes: a header, a table of
 * entries, then the contents. AssetPackage::open checks the whole block once, including bounds and
 * CRCs, and leaves the entries sorted by path. The lookups rely on both: they search by bisection
 * and return views into the package's own bytes without checking again. writeAssetPackage produces
 * the same layout, so a change to the order or width of a field has to be made on both sides.
 */
#include "engine/platform/packages/AssetPackage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/platform/packages/AssetPackageFormat.h"
#include "engine/platform/packages/Crc32.h"

namespace engine::platform {
namespace {

// Reads the little-endian fields of the package in order, never past the end.
class ByteReader {
public:
    // Keeps a view and a reference, not copies, so the bytes and the origin must outlive the
    // reader. In open() both are members of the package being built.
    ByteReader(std::span<const std::uint8_t> bytes, const std::string& origin)
        : bytes_(bytes), origin_(origin) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    // Builds the value byte by byte, so neither the machine's byte order nor the alignment of the
    // field matters. The bytes 34 12 read as a 16-bit number give 0x34 | 0x12 << 8 = 0x1234.
    template <typename T>
    T read(const char* what) {
        need(sizeof(T), what);
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<T>(static_cast<T>(bytes_[offset_ + i]) << (8 * i));
        offset_ += sizeof(T);
        return value;
    }

    // Returns a view into the package bytes with no terminator; a caller that wants to keep the
    // text apart from them copies it.
    std::string_view readText(std::size_t length, const char* what) {
        need(length, what);
        std::string_view text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        offset_ += length;
        return text;
    }

    [[noreturn]] void fail(std::size_t at, const std::string& problem) const {
        throw AssetPackageError(origin_ + ": " + problem + " (at byte " + std::to_string(at) + ")");
    }

private:
    // Compares with what is left instead of adding count to the offset, so a huge count cannot
    // overflow the test.
    void need(std::size_t count, const char* what) const {
        if (count > remaining())
            fail(offset_, std::string("the file ends inside the ") + what);
    }

    std::span<const std::uint8_t> bytes_;
    const std::string& origin_;
    std::size_t offset_ = 0;
};

// The counterpart of ByteReader::read. The type of value decides how many bytes are written, which
// is why callers cast to the field's width first.
template <typename T>
void putLittleEndian(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(
            static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFFu));
}

}  // namespace

bool isValidPackagePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPackagePathLength)
        return false;
    std::size_t partStart = 0;
    // Runs one step past the last character so that the final part is checked like those before a
    // slash. An empty part is refused, which rules out "/a", "a//b" and "a/".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string_view part = path.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..")
                return false;
            partStart = i + 1;
            continue;
        }
        // Taken as unsigned so that bytes above 0x7F, as in UTF-8 names, are not negative and do
        // not count as control characters.
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':')
            return false;
    }
    return true;
}

AssetPackage AssetPackage::open(std::vector<std::uint8_t> bytes, std::string origin) {
    AssetPackage package;
    package.origin_ = std::move(origin);
    package.bytes_ = std::move(bytes);
    ByteReader in(package.bytes_, package.origin_);

    const std::string_view magic = in.readText(4, "header");
    if (std::memcmp(magic.data(), kPackageMagic, 4) != 0)
        in.fail(0, "not an asset package (the file does not start with \"BRPK\")");
    const auto version = in.read<std::uint16_t>("header");
    if (version != kPackageFormatVersion)
        in.fail(4, "package format version " + std::to_string(version) +
                       " is not supported (this build reads " +
                       std::to_string(kPackageFormatVersion) + ")");
    // Two header bytes that are skipped whatever they hold; writeAssetPackage sets them to zero.
    in.read<std::uint16_t>("header");
    // Kept for error messages: both a count that is too large and a path that appears twice are
    // reported at this position.
    const std::size_t countAt = in.offset();
    const auto count = in.read<std::uint32_t>("header");
    // Each entry takes at least its fixed part and one path byte: a count the file cannot
    // hold is refused before anything is reserved for it.
    if (count > kMaxPackageEntries || count > in.remaining() / (kPackageEntryFixedSize + 1))
        in.fail(countAt, std::to_string(count) + " entries cannot fit in the " +
                             std::to_string(in.remaining()) + " bytes left");

    package.entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entryAt = in.offset();
        const auto length = in.read<std::uint16_t>("entry table");
        if (length == 0 || length > kMaxPackagePathLength)
            in.fail(entryAt, "entry " + std::to_string(i) + " has a path length of " +
                                 std::to_string(length));
        const std::string_view path = in.readText(length, "entry table");
        if (!isValidPackagePath(path))
            in.fail(entryAt, "entry " + std::to_string(i) + " has the path \"" + std::string(path) +
                                 "\", which is not a plain relative path");
        Entry entry;
        entry.path = std::string(path);
        entry.offset = in.read<std::uint64_t>("entry table");
        entry.size = in.read<std::uint32_t>("entry table");
        entry.crc = in.read<std::uint32_t>("entry table");
        package.entries_.push_back(std::move(entry));
    }

    // Paths vary in length, so where the data starts is known only once the whole table has been
    // read. That is why the entries are checked in a second pass.
    const std::uint64_t dataStart = in.offset();
    const std::uint64_t fileSize = package.bytes_.size();
    for (const Entry& entry : package.entries_) {
        // The offset is tested first so that the subtraction cannot wrap. In a file of 100 bytes,
        // an entry at offset 90 may have 10 bytes but not 11, and an empty entry may sit at offset
        // 100.
        if (entry.offset < dataStart || entry.offset > fileSize ||
            entry.size > fileSize - entry.offset)
            in.fail(static_cast<std::size_t>(std::min<std::uint64_t>(entry.offset, fileSize)),
                    "\"" + entry.path + "\" lies outside the data of the package (" +
                        std::to_string(entry.size) + " bytes at offset " +
                        std::to_string(entry.offset) + ", file of " + std::to_string(fileSize) +
                        " bytes)");
        const std::span<const std::uint8_t> content(package.bytes_.data() + entry.offset,
                                                    entry.size);
        // Each content is summed here, so opening costs a pass over the data while later reads
        // cost only the look-up.
        if (crc32(content) != entry.crc)
            in.fail(static_cast<std::size_t>(entry.offset),
                    "\"" + entry.path + "\" is damaged (its CRC does not match)");
    }

    // findEntry needs this order, and the order in the file is not relied on. Sorting also puts
    // equal paths next to each other, so comparing neighbours finds duplicates.
    std::sort(package.entries_.begin(), package.entries_.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    for (std::size_t i = 1; i < package.entries_.size(); ++i)
        if (package.entries_[i].path == package.entries_[i - 1].path)
            in.fail(countAt, "\"" + package.entries_[i].path + "\" appears twice");
    return package;
}

// lower_bound gives the first entry not less than path, which may be a different one or the end,
// hence the equality test. Returns null when there is no match.
const AssetPackage::Entry* AssetPackage::findEntry(std::string_view path) const {
    const auto it =
        std::lower_bound(entries_.begin(), entries_.end(), path,
                         [](const Entry& entry, std::string_view p) { return entry.path < p; });
    return it != entries_.end() && it->path == path ? &*it : nullptr;
}

// An empty file gives an empty span, while a missing one gives nullopt. The span points into
// bytes_ and must not be used after the package is gone.
std::optional<std::span<const std::uint8_t>> AssetPackage::read(std::string_view path) const {
    const Entry* entry = findEntry(path);
    if (!entry)
        return std::nullopt;
    return std::span<const std::uint8_t>(bytes_.data() + entry->offset, entry->size);
}

std::optional<std::string_view> AssetPackage::readText(std::string_view path) const {
    const auto content = read(path);
    if (!content)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(content->data()), content->size());
}

std::vector<std::string> AssetPackage::pathsUnder(std::string_view folder,
                                                  std::string_view suffix) const {
    std::vector<std::string> paths;
    // The added slash keeps folder "tex" from matching "textures/a.png". An empty folder matches
    // from the top, and files in nested folders are included.
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    for (const Entry& entry : entries_) {
        const std::string_view p = entry.path;
        // The length test keeps prefix and suffix from sharing characters: "ui/x" starts with
        // "ui/" and ends with "/x", but its 4 characters are fewer than 3 + 2, so it is left out.
        // Results come out sorted, as entries_ is.
        if (p.size() >= prefix.size() + suffix.size() && p.starts_with(prefix) &&
            p.ends_with(suffix))
            paths.push_back(entry.path);
    }
    return paths;
}

// Sorts its own copy of the list, so the same files give the same bytes in whatever order they are
// passed.
std::vector<std::uint8_t> writeAssetPackage(std::vector<AssetPackageFile> files) {
    std::sort(files.begin(), files.end(),
              [](const AssetPackageFile& a, const AssetPackageFile& b) { return a.path < b.path; });
    std::size_t tableSize = 0;
    // Checks the files and adds up the table before anything is written, because the first content
    // offset depends on the size of the complete table.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const AssetPackageFile& file = files[i];
        if (!isValidPackagePath(file.path))
            throw AssetPackageError("\"" + file.path +
                                    "\" cannot be put in a package: not a plain relative path");
        if (i > 0 && files[i - 1].path == file.path)
            throw AssetPackageError("\"" + file.path + "\" is given twice");
        if (file.content.size() > std::numeric_limits<std::uint32_t>::max())
            throw AssetPackageError("\"" + file.path +
                                    "\" is too big for a package (4 GB at most)");
        tableSize += kPackageEntryFixedSize + file.path.size();
    }
    if (files.size() > kMaxPackageEntries)
        throw AssetPackageError("too many files for one package (" + std::to_string(files.size()) +
                                ")");

    // Built from the magic rather than inserted into an empty vector: GCC 12 warns falsely
    // about the insert.
    std::vector<std::uint8_t> out(kPackageMagic, kPackageMagic + 4);
    putLittleEndian(out, kPackageFormatVersion);
    putLittleEndian(out, std::uint16_t{0});
    putLittleEndian(out, static_cast<std::uint32_t>(files.size()));
    // The first content starts right after the header and table. If it has 10 bytes, the second
    // starts 10 further on.
    std::uint64_t offset = kPackageHeaderSize + tableSize;
    // The fields must follow the order in which open() reads them: path length, path, offset,
    // size, CRC.
    for (const AssetPackageFile& file : files) {
        putLittleEndian(out, static_cast<std::uint16_t>(file.path.size()));
        out.insert(out.end(), file.path.begin(), file.path.end());
        putLittleEndian(out, offset);
        putLittleEndian(out, static_cast<std::uint32_t>(file.content.size()));
        putLittleEndian(out, crc32(file.content));
        offset += file.content.size();
    }
    // Contents follow in the same order as the table and without padding, since the offsets
    // already written assume exactly that.
    for (const AssetPackageFile& file : files)
        out.insert(out.end(), file.content.begin(), file.content.end());
    return out;
}

}  // namespace engine::platform
