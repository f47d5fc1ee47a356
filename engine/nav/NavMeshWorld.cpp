/*
 * Owns the navigation mesh of the current engine world, with its query, crowd and list of sources.
 * forCurrentWorld creates the single instance or replaces a stale one, while ofCurrentWorld only
 * looks it up. A rebuild gathers triangles from the sources, bakes them and passes the result to
 * setMesh, which rebinds the query and then the crowd. Point lookups go through findNearest, and
 * each physics step advances the crowd.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

// Search nodes of the world's own queries (nearest polygon, path lengths).
constexpr int kQueryNodes = 2048;

// One world exists at a time. A world torn down without hooks leaves this system behind; it is
// replaced as soon as something asks for the navigation of the next world.
NavMeshWorld*& theSystem() {
    static NavMeshWorld* system = nullptr;
    return system;
}

// Comparing world addresses is not enough, because a new World can be allocated where the old one
// stood. Only pointers are compared here; the system is not dereferenced.
bool joined(const World& world, const FrameSystem* system) {
    const auto& systems = world.systems();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

}  // namespace

// The crowd receives this object half built: members declared after crowd_, such as sources_, do
// not exist yet while its constructor runs. The query is allocated here but has no mesh until
// setMesh.
NavMeshWorld::NavMeshWorld()
    : query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()),
      crowd_(std::make_unique<NavCrowd>(*this)) {
    sources_.reserve(256);
}

NavMeshWorld::~NavMeshWorld() {
    crowd_.reset();  // before the mesh it points into
    // Sources can outlive this object; clearing their pointer keeps their later onDisabled or
    // setters from calling into it.
    for (NavMeshSource* source : sources_)
        source->world_ = nullptr;
    dtFreeNavMeshQuery(query_);
    // engineWorld_ may already be gone, so it is compared with the current world before it is
    // used.
    if (engineWorld_ && World::currentOrNull() == engineWorld_)
        engineWorld_->removeSystem(*this);
}

NavMeshWorld& NavMeshWorld::forCurrentWorld() {
    World& world = World::current();
    auto& system = theSystem();
    if (!system || system->engineWorld_ != &world || !joined(world, system)) {
        delete system;
        system = new NavMeshWorld();
        system->engineWorld_ = &world;
        world.addSystem(*system);
    }
    return *system;
}

NavMeshWorld* NavMeshWorld::ofCurrentWorld() {
    World* world = World::currentOrNull();
    auto* system = theSystem();
    if (!world || !system || system->engineWorld_ != world || !joined(*world, system))
        return nullptr;
    return system;
}

std::size_t NavMeshWorld::agentCount() const {
    return crowd_->agentCount();
}

// ---- building ----

bool NavMeshWorld::rebuild() {
    NavGeometry geometry;
    for (const NavMeshSource* source : sources_) {
        if (std::string problem = source->appendTo(geometry); !problem.empty())
            logError(problem + "; the source is left out of the navigation mesh");
    }
    NavBakeResult baked = bakeNavMesh(geometry, settings_);
    // Cleared even when the bake failed, so NavMeshBuilder does not retry every frame but waits
    // for the next change of a source.
    sourcesChanged_ = false;
    if (!baked.mesh) {
        lastError_ = baked.error;
        logError(lastError_);
        setMesh(nullptr, 0);
        return false;
    }
    lastError_.clear();
    setMesh(std::move(baked.mesh), baked.polygonCount);
    return true;
}

// Leaves sourcesChanged_ and lastError_ as they were.
void NavMeshWorld::clear() {
    setMesh(nullptr, 0);
}

void NavMeshWorld::setMesh(NavMeshPtr mesh, int polygonCount) {
    // The crowd moves its agents over before the old mesh goes.
    NavMeshPtr old = std::move(mesh_);
    mesh_ = std::move(mesh);
    polygonCount_ = mesh_ ? polygonCount : 0;
    // With no mesh the query is not set up again, so its users must check for a mesh first, as
    // findNearest does.
    if (mesh_ && dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        logError("navigation mesh: the query could not be set up");
        mesh_.reset();
        polygonCount_ = 0;
    }
    // Runs on every path, with null when there is no mesh, and before `old` is destroyed at the
    // end of the function.
    crowd_->setMesh(mesh_.get());
}

// ---- queries ----

unsigned int NavMeshWorld::findNearest(glm::vec3 point, glm::vec3 halfExtents,
                                       glm::vec3* nearest) const {
    if (!mesh_)
        return 0;
    dtPolyRef ref = 0;
    float found[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(
            query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref, found)))
        return 0;
    // Detour picks among polygons whose bounds touch the box; the point itself may lie
    // outside it (a polygon curving round a hole).
    const glm::vec3 p(found[0], found[1], found[2]);
    const glm::vec3 off = glm::abs(p - point);
    if (!ref || off.x > halfExtents.x || off.y > halfExtents.y || off.z > halfExtents.z)
        return 0;
    // Written only on success, so the caller's value survives a miss.
    if (nearest)
        *nearest = p;
    return ref;
}

std::optional<glm::vec3> NavMeshWorld::samplePosition(glm::vec3 point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f))
        return std::nullopt;
    glm::vec3 nearest;
    if (!findNearest(point, glm::vec3(maxDistance), &nearest))
        return std::nullopt;
    // findNearest searches a cube, whose corners reach further than maxDistance. With a limit of
    // 1, an offset of (0.8, 0.8, 0) passes the cube but is about 1.13 away and is refused.
    if (glm::distance(nearest, point) > maxDistance)
        return std::nullopt;
    return nearest;
}

// ---- membership and stepping ----

void NavMeshWorld::addSource(NavMeshSource& source) {
    // Registering twice would list the source twice and add its triangles twice.
    if (source.world_ == this)
        return;
    source.world_ = this;
    sources_.push_back(&source);
    sourcesChanged_ = true;
}

void NavMeshWorld::removeSource(NavMeshSource& source) {
    if (source.world_ != this)
        return;
    source.world_ = nullptr;
    std::erase(sources_, &source);
    sourcesChanged_ = true;
}

void NavMeshWorld::physicsStep(float fixedDelta) {
    // A zero or negative step leaves the crowd untouched.
    if (fixedDelta > 0.0f)
        crowd_->step(fixedDelta);
}

}  // namespace engine
