#include "engine/render/Primitives.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::render {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

std::uint32_t addVertex(Mesh& mesh, const Vertex& v) {
    mesh.positions.push_back(v.position);
    mesh.normals.push_back(v.normal);
    mesh.uvs.push_back(v.uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void addTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Rows that meet in a pole give zero-area faces; they draw nothing and have no normal.
    const auto& p = mesh.positions;
    if (p[a] == p[b] || p[b] == p[c] || p[a] == p[c])
        return;
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A grid of (columns + 1) x (rows + 1) vertices from vertexAt(column, row). Columns run to the
// surface's right and rows upwards as seen from the front, so the faces (bottom-left, top-left,
// top-right) and (bottom-left, top-right, bottom-right) are clockwise seen from the front.
template <typename VertexAt>
void addGrid(Mesh& mesh, int columns, int rows, VertexAt&& vertexAt) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            addVertex(mesh, vertexAt(column, row));
    const auto at = [&](int column, int row) {
        return first + static_cast<std::uint32_t>(row * (columns + 1) + column);
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t bl = at(column, row), tl = at(column, row + 1);
            const std::uint32_t tr = at(column + 1, row + 1), br = at(column + 1, row);
            addTriangle(mesh, bl, tl, tr);
            addTriangle(mesh, bl, tr, br);
        }
    }
}

// A flat rectangle facing `normal`, its texture upright when `up` points up.
void addFace(Mesh& mesh, glm::vec3 center, glm::vec3 normal, glm::vec3 up, glm::vec2 size,
             int columns, int rows) {
    // Seen from the front the viewer looks along -normal; right = up x forward (left-handed).
    const glm::vec3 right = glm::cross(up, -normal);
    addGrid(mesh, columns, rows, [&](int column, int row) {
        const float s = static_cast<float>(column) / static_cast<float>(columns);
        const float t = static_cast<float>(row) / static_cast<float>(rows);
        const glm::vec3 p = center + right * ((s - 0.5f) * size.x) + up * ((t - 0.5f) * size.y);
        return Vertex{p, normal, {s, t}};
    });
}

// Horizontal direction at fraction s of a turn: s = 0 at -Z, growing to the right seen from
// outside (through +X, +Z, -X).
glm::vec3 around(float s) {
    const float a = kTau * s;
    return {std::sin(a), 0.0f, -std::cos(a)};
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> mesh) {
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> makeCube() {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const glm::vec2 size{1.0f, 1.0f};
    addFace(*mesh, x * 0.5f, x, y, size, 1, 1);
    addFace(*mesh, -x * 0.5f, -x, y, size, 1, 1);
    addFace(*mesh, y * 0.5f, y, z, size, 1, 1);
    addFace(*mesh, -y * 0.5f, -y, -z, size, 1, 1);
    addFace(*mesh, z * 0.5f, z, y, size, 1, 1);
    addFace(*mesh, -z * 0.5f, -z, y, size, 1, 1);
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> makeSphere() {
    auto mesh = std::make_shared<Mesh>();
    addGrid(*mesh, kSphereSegments, kSphereRings, [](int column, int row) {
        const float s = static_cast<float>(column) / kSphereSegments;
        const float t = static_cast<float>(row) / kSphereRings;
        const float latitude = std::numbers::pi_v<float> * (t - 0.5f);
        glm::vec3 n = around(s) * std::cos(latitude) + glm::vec3(0, std::sin(latitude), 0);
        // Exact poles, so that the pole rows collapse to one point and their faces drop out.
        if (row == 0 || row == kSphereRings)
            n = {0.0f, row == 0 ? -1.0f : 1.0f, 0.0f};
        return Vertex{n * 0.5f, glm::normalize(n), {s, t}};
    });
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> makeCapsule() {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kHalfRings = kSphereRings / 2;
    constexpr float kRadius = 0.5f, kHalfHeight = 1.0f;
    constexpr float kCentre = kHalfHeight - kRadius;
    // Rows 0..kHalfRings are the lower half-sphere (its equator last), the rows above the
    // upper one (its equator first); the band between the two equators is the straight side.
    addGrid(*mesh, kSphereSegments, 2 * kHalfRings + 1, [&](int column, int row) {
        const float s = static_cast<float>(column) / kSphereSegments;
        const bool upper = row > kHalfRings;
        const int ring = upper ? row - 1 : row;  // 0..2 * kHalfRings over both halves
        const float latitude =
            std::numbers::pi_v<float> * (static_cast<float>(ring) / (2 * kHalfRings) - 0.5f);
        glm::vec3 n = around(s) * std::cos(latitude) + glm::vec3(0, std::sin(latitude), 0);
        if (row == 0 || row == 2 * kHalfRings + 1)
            n = {0.0f, row == 0 ? -1.0f : 1.0f, 0.0f};
        n = glm::normalize(n);
        const glm::vec3 p = n * kRadius + glm::vec3(0, upper ? kCentre : -kCentre, 0);
        return Vertex{p, n, {s, (p.y + kHalfHeight) / (2 * kHalfHeight)}};
    });
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> makeCylinder() {
    auto mesh = std::make_shared<Mesh>();
    constexpr float kRadius = 0.5f, kHalfHeight = 1.0f;
    addGrid(*mesh, kCylinderSegments, 1, [&](int column, int row) {
        const float s = static_cast<float>(column) / kCylinderSegments;
        const glm::vec3 n = around(s);
        return Vertex{n * kRadius + glm::vec3(0, row == 0 ? -kHalfHeight : kHalfHeight, 0),
                      n,
                      {s, static_cast<float>(row)}};
    });
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 normal{0.0f, side, 0.0f};
        const glm::vec3 centre{0.0f, side * kHalfHeight, 0.0f};
        // Planar uvs, upright seen from outside: v along +Z on top, along -Z underneath.
        const auto uvOf = [&](glm::vec3 p) { return glm::vec2(0.5f + p.x, 0.5f + side * p.z); };
        const std::uint32_t hub = addVertex(*mesh, {centre, normal, {0.5f, 0.5f}});
        const auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (int i = 0; i < kCylinderSegments; ++i) {
            const glm::vec3 p =
                centre + around(static_cast<float>(i) / kCylinderSegments) * kRadius;
            addVertex(*mesh, {p, normal, uvOf(p)});
        }
        for (int i = 0; i < kCylinderSegments; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i);
            const std::uint32_t b = first + static_cast<std::uint32_t>((i + 1) % kCylinderSegments);
            // Going round the ring turns clockwise seen from above: the lower cap keeps that
            // order, the upper one (seen from above) reverses it.
            if (side < 0.0f)
                addTriangle(*mesh, hub, a, b);
            else
                addTriangle(*mesh, hub, b, a);
        }
    }
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> makePlane() {
    auto mesh = std::make_shared<Mesh>();
    addFace(*mesh, glm::vec3(0.0f), {0, 1, 0}, {0, 0, 1}, {10.0f, 10.0f}, 10, 10);
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> makeQuad() {
    auto mesh = std::make_shared<Mesh>();
    addFace(*mesh, glm::vec3(0.0f), {0, 0, -1}, {0, 1, 0}, {1.0f, 1.0f}, 1, 1);
    return finish(std::move(mesh));
}

std::shared_ptr<Mesh> makePrimitive(std::string_view name) {
    if (name == "Cube")
        return makeCube();
    if (name == "Sphere")
        return makeSphere();
    if (name == "Capsule")
        return makeCapsule();
    if (name == "Cylinder")
        return makeCylinder();
    if (name == "Plane")
        return makePlane();
    if (name == "Quad")
        return makeQuad();
    return nullptr;
}

}  // namespace engine::render
