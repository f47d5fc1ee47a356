/*
 * Reads Wavefront OBJ text into a Mesh, one line at a time. Vertex data lines fill the parser's
 * own lists; face lines look their corners up there, turn each distinct corner into one mesh
 * vertex and append triangles, while usemtl lines split the indices into sub-meshes. X is mirrored
 * and the winding reversed to suit the engine's left-handed space. Faces can refer only to data
 * read before them, and a bad statement stops the read with an AssetError naming file and line.
 */
#include "engine/render/ObjReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"

namespace engine::render {

namespace {

// The resolved indices of a face corner. Two corners are the same mesh vertex when all three
// indices match, absent ones included.
struct Corner {
    int position = -1;  // 0-based, -1 when absent
    int uv = -1;
    int normal = -1;
    bool operator==(const Corner&) const = default;
};

// Multiplying between fields makes the order of the indices count. The casts to 32 bits stop a -1
// from sign-extending over the bits mixed so far.
struct CornerHash {
    std::size_t operator()(const Corner& c) const noexcept {
        std::uint64_t h = static_cast<std::uint32_t>(c.position);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.uv);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.normal);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

class ObjParser {
public:
    ObjParser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    // Good for one call per parser, since the lists, line count and flags are not reset.
    std::shared_ptr<Mesh> parse() {
        mesh_ = std::make_shared<Mesh>();
        std::size_t start = 0;
        // With <=, text ending in a newline gets one more, empty line, which parseLine skips;
        // start then becomes size + 1 and ends the loop.
        while (start <= text_.size()) {
            const std::size_t end = std::min(text_.find('\n', start), text_.size());
            ++line_;
            parseLine(text_.substr(start, end - start));
            start = end + 1;
        }
        closeSubMesh();
        if (mesh_->indices.empty())
            fail("the file has no faces");
        // One sub-mesh needs no explicit ranges.
        if (mesh_->subMeshes.size() == 1)
            mesh_->subMeshes.clear();
        // One corner without a normal is enough to recalculate, as vertexFor stored a zero vector
        // in its place.
        if (!allCornersHaveNormals_)
            mesh_->recalculateNormals();
        mesh_->recalculateBounds();
        return mesh_;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw AssetError(file_ + ":" + std::to_string(line_) + ": " + problem);
    }

    // The next whitespace-separated word of `rest`, or empty at its end.
    static std::string_view nextWord(std::string_view& rest) {
        std::size_t i = 0;
        while (i < rest.size() && isSpace(rest[i]))
            ++i;
        std::size_t j = i;
        while (j < rest.size() && !isSpace(rest[j]))
            ++j;
        const std::string_view word = rest.substr(i, j - i);
        rest.remove_prefix(j);
        return word;
    }

    // The whole word must be consumed, so "1.5x" fails; from_chars also accepts "inf" and "nan",
    // which isfinite turns away.
    float number(std::string_view word, const char* what) const {
        float value = 0.0f;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            fail(std::string(what) + ": \"" + std::string(word) + "\" is not a number");
        return value;
    }

    // Reads between `min` and `max` numbers; the rest of `out` keeps its values.
    void numbers(std::string_view rest, float* out, int min, int max, const char* what) const {
        int count = 0;
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            if (count == max)
                fail(std::string(what) + " has more than " + std::to_string(max) + " numbers");
            out[count++] = number(word, what);
        }
        if (count < min)
            fail(std::string(what) + " needs " + std::to_string(min) + " numbers, has " +
                 std::to_string(count));
    }

    // An index of a face corner: 1-based, or negative counting back from the last one read.
    int index(std::string_view word, std::size_t available, const char* what) const {
        long long value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            fail(std::string("face ") + what + " index \"" + std::string(word) +
                 "\" is not an integer");
        const long long count = static_cast<long long>(available);
        // With 8 vertices read, 1 gives 0, 8 gives 7, -1 gives 7 and -8 gives 0; 9 and -9 fall
        // outside and fail.
        const long long resolved = value < 0 ? count + value : value - 1;
        if (value == 0 || resolved < 0 || resolved >= count)
            fail(std::string("face refers to ") + what + " " + std::to_string(value) +
                 ", but only " + std::to_string(count) + " are defined so far");
        return static_cast<int>(resolved);
    }

    // In "7//3" the part between the slashes is empty, so uv stays -1, while position becomes 6
    // and normal 2.
    Corner corner(std::string_view word) const {
        Corner c;
        const std::size_t slash1 = word.find('/');
        c.position = index(word.substr(0, slash1), positions_.size(), "vertex");
        if (slash1 == std::string_view::npos)
            return c;
        const std::string_view rest = word.substr(slash1 + 1);
        const std::size_t slash2 = rest.find('/');
        const std::string_view uvPart = rest.substr(0, slash2);
        if (!uvPart.empty())
            c.uv = index(uvPart, uvs_.size(), "texture coordinate");
        if (slash2 != std::string_view::npos) {
            const std::string_view normalPart = rest.substr(slash2 + 1);
            if (normalPart.empty() || normalPart.find('/') != std::string_view::npos)
                fail("face corner \"" + std::string(word) + "\" is not v, v/vt, v//vn or v/vt/vn");
            c.normal = index(normalPart, normals_.size(), "normal");
        }
        return c;
    }

    // Reuses the vertex of an identical corner, across faces and sub-meshes alike. A cube with 8
    // positions and a normal per side ends up with 24 vertices, as each position meets three
    // normals. The three arrays grow together to stay the same length.
    std::uint32_t vertexFor(const Corner& c) {
        if (auto it = vertices_.find(c); it != vertices_.end())
            return it->second;
        if (c.normal < 0)
            allCornersHaveNormals_ = false;
        mesh_->positions.push_back(positions_[c.position]);
        mesh_->normals.push_back(c.normal >= 0 ? normals_[c.normal] : glm::vec3(0.0f));
        mesh_->uvs.push_back(c.uv >= 0 ? uvs_[c.uv] : glm::vec2(0.0f));
        const auto index = static_cast<std::uint32_t>(mesh_->positions.size() - 1);
        vertices_.emplace(c, index);
        return index;
    }

    // A quad with corners a, b, c, d gives the triangles (a, c, b) and (a, d, c); n corners give n
    // - 2 triangles.
    void face(std::string_view rest) {
        corners_.clear();
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest))
            corners_.push_back(vertexFor(corner(word)));
        if (corners_.size() < 3)
            fail("a face needs at least 3 corners, this one has " +
                 std::to_string(corners_.size()));
        // A fan, each triangle turned round: the file's counter-clockwise faces become
        // clockwise once X is mirrored.
        for (std::size_t i = 1; i + 1 < corners_.size(); ++i)
            mesh_->indices.insert(mesh_->indices.end(),
                                  {corners_[0], corners_[i + 1], corners_[i]});
    }

    // Records the indices added since the last call as a start and a count: 36 indices, a usemtl
    // and 12 more give {0, 36} and {36, 12}. A usemtl with no new faces before it adds no empty
    // range.
    void closeSubMesh() {
        const auto end = static_cast<std::uint32_t>(mesh_->indices.size());
        if (end > subMeshStart_)
            mesh_->subMeshes.push_back({subMeshStart_, end - subMeshStart_});
        subMeshStart_ = end;
    }

    void parseLine(std::string_view line) {
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::string_view rest = line;
        const std::string_view keyword = nextWord(rest);
        if (keyword.empty())
            return;
        if (keyword == "v") {
            float v[4] = {0, 0, 0, 1};
            numbers(rest, v, 3, 4, "vertex");
            // X changes sign here and for normals below; flipping just one would leave the normals
            // at odds with the surface.
            positions_.push_back({-v[0], v[1], v[2]});
        } else if (keyword == "vt") {
            float v[3] = {0, 0, 0};
            numbers(rest, v, 1, 3, "texture coordinate");
            uvs_.push_back({v[0], v[1]});
        } else if (keyword == "vn") {
            float v[3] = {0, 0, 0};
            numbers(rest, v, 3, 3, "normal");
            const glm::vec3 n{-v[0], v[1], v[2]};
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Tested before the division below, which would otherwise give NaN.
            if (length <= 0.0f)
                fail("normal has zero length");
            normals_.push_back(n / length);
        } else if (keyword == "f") {
            face(rest);
        } else if (keyword == "usemtl") {
            closeSubMesh();
        } else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "mtllib" ||
                   keyword == "l" || keyword == "p") {
            // Names, smoothing groups, material libraries, lines and points: nothing to draw.
        } else {
            fail("unknown statement \"" + std::string(keyword) + "\"");
        }
    }

    std::string_view text_;
    // A reference, so the caller's string must outlive the parser.
    const std::string& file_;
    int line_ = 0;
    std::shared_ptr<Mesh> mesh_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::unordered_map<Corner, std::uint32_t, CornerHash> vertices_;
    std::vector<std::uint32_t> corners_;
    std::uint32_t subMeshStart_ = 0;
    bool allCornersHaveNormals_ = true;
};

}  // namespace

std::shared_ptr<Mesh> readObj(std::string_view text, const std::string& fileLabel) {
    return ObjParser(text, fileLabel).parse();
}

}  // namespace engine::render
