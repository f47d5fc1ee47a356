/*
 * Turns walkable and obstacle triangles into a single-tile Detour navigation mesh, or into a
 * message that says why there is none. bakeNavMesh checks its input, rasterises both triangle sets
 * into one voxel grid, filters it, cuts out the obstacle footprints, then derives regions,
 * contours, polygons and height detail, which Detour packs into one buffer. Each stage reads what
 * earlier ones left, so their order matters. One Context runs through the Recast stages and
 * supplies the reason when one fails. Owning pointers hold the intermediate results, so an early
 * return frees them.
 */
#include "engine/nav/NavMeshBake.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

// Goes through Detour's own free function because the mesh comes from dtAllocNavMesh. It also
// releases the tile buffer, which bakeNavMesh hands over with DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// Polygon flag every walkable polygon carries: the default query filter rejects flag 0.
constexpr unsigned short kWalkableFlag = 1;
// Islands smaller than this many cells (per side, squared) are dropped; regions below the
// merge size join a neighbour.
constexpr int kMinRegionSide = 4;
// Squared at the call as well: 20 becomes 400 cells, so the area in square metres grows with the
// square of cellSize.
constexpr int kMergeRegionSide = 20;
constexpr float kMaxEdgeLength = 12.0f;          // metres, before contour edges are split
constexpr float kMaxSimplificationError = 1.3f;  // cells
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;
// Keeps a ratio that is a whole number in exact arithmetic from rounding to the next one.
constexpr float kCellRounding = 1e-4f;

// Keeps the first error Recast reports, so a failed build can say what went wrong.
class Context : public rcContext {
public:
    // Logging stays on because doLog depends on it; only the stage timers are switched off.
    Context() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    // Later errors are ignored, since they are often consequences of the first. The text is copied
    // because msg is only lent for the call.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

using HeightfieldPtr = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactPtr = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContoursPtr = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMeshPtr = RecastPtr<rcPolyMesh, rcFreePolyMesh>;
using DetailPtr = RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

NavBakeResult failure(std::string message) {
    NavBakeResult result;
    result.error = std::move(message);
    return result;
}

// Gives, for example, "navigation mesh: building regions failed", followed by Recast's own message
// in brackets if it logged one.
std::string stageError(const char* stage, const Context& ctx) {
    std::string text = std::string("navigation mesh: ") + stage + " failed";
    if (!ctx.firstError.empty())
        text += " (" + ctx.firstError + ")";
    return text;
}

// Needed before growBounds: a NaN loses every comparison there and would slip through unnoticed,
// while an infinity would make the grid size meaningless.
bool finite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Only widens the bounds it is given, so the caller starts them inverted at +/- infinity and can
// call this once per soup. An empty soup changes nothing.
void growBounds(const NavTriangleSoup& soup, float* bmin, float* bmax) {
    for (std::size_t i = 0; i + 2 < soup.vertices.size(); i += 3) {
        for (int axis = 0; axis < 3; ++axis) {
            bmin[axis] = std::min(bmin[axis], soup.vertices[i + axis]);
            bmax[axis] = std::max(bmax[axis], soup.vertices[i + axis]);
        }
    }
}

// Turns the walkable floor under every obstacle triangle into null area. Rasterising the
// obstacle is not enough: a low obstacle merges with the ground span under it and would
// keep the ground's walkable area.
void markObstacleFootprints(Context& ctx, const NavTriangleSoup& obstacles, float climb,
                            rcCompactHeightfield& chf) {
    for (int t = 0; t < obstacles.triangleCount(); ++t) {
        float verts[9];
        float ymin = INFINITY, ymax = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const int v = obstacles.indices[static_cast<std::size_t>(t) * 3 + k];
            for (int axis = 0; axis < 3; ++axis)
                verts[k * 3 + axis] = obstacles.vertices[static_cast<std::size_t>(v) * 3 + axis];
            ymin = std::min(ymin, verts[k * 3 + 1]);
            ymax = std::max(ymax, verts[k * 3 + 1]);
        }
        // Twice the signed area of the triangle seen from above (x and z only). Corners (0,0),
        // (2,0), (0,2) give 2 * 2 - 0 * 0 = 4; a vertical wall gives 0. The sign depends on the
        // winding, hence the abs below.
        const float area2 = (verts[3] - verts[0]) * (verts[8] - verts[2]) -
                            (verts[6] - verts[0]) * (verts[5] - verts[2]);
        if (std::abs(area2) < 1e-8f)
            continue;  // seen edge-on from above: the other faces cover its footprint
        // The height band is widened by the climb so that ground slightly below or above the
        // obstacle is cut too. With a climb of 0.4, a box floating 0.3 above the floor reaches
        // down to -0.1 and still removes the floor at 0.
        rcMarkConvexPolyArea(&ctx, verts, 3, ymin - climb, ymax + climb, RC_NULL_AREA, chf);
    }
}

}  // namespace

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    // Comes first because the settings are used as divisors below.
    if (std::string problem = settings.validate(); !problem.empty())
        return failure("navigation mesh: " + problem);
    if (geometry.walkable.empty())
        return failure("navigation mesh: no active walkable source");
    if (!finite(geometry.walkable.vertices) || !finite(geometry.obstacles.vertices))
        return failure("navigation mesh: a source has a position that is not a finite number");

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    // Metres become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With ch = 0.2, a height of 1.9 gives 9.5 and so 10 cells, and a climb of 0.5 gives 2.5 and
    // so 2.
    const int walkableHeight =
        static_cast<int>(std::ceil(settings.agentHeight / ch - kCellRounding));
    const int walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch + kCellRounding));
    const int walkableRadius =
        static_cast<int>(std::ceil(settings.agentRadius / cs - kCellRounding));

    float bmin[3] = {INFINITY, INFINITY, INFINITY};
    float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    growBounds(geometry.walkable, bmin, bmax);
    // Obstacles count towards the grid too, so one far from any ground can push the size over the
    // limit below.
    growBounds(geometry.obstacles, bmin, bmax);
    int width = 0, depth = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);
    if (width > NavBuildSettings::kMaxCellsPerSide || depth > NavBuildSettings::kMaxCellsPerSide) {
        return failure("navigation mesh: the sources span " + std::to_string(width) + " x " +
                       std::to_string(depth) + " cells of cellSize " + std::to_string(cs) +
                       ", more than " + std::to_string(NavBuildSettings::kMaxCellsPerSide) +
                       " per side; raise cellSize or shrink the sources");
    }
    // rcCalcGridSize rounds to the nearest cell, so a span under half a cell gives 0; the grid
    // needs at least one column.
    width = std::max(width, 1);
    depth = std::max(depth, 1);

    Context ctx;
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, depth, bmin, bmax, cs, ch))
        return failure(stageError("allocating the voxel grid", ctx));

    const NavTriangleSoup& ground = geometry.walkable;
    // Starts as null area, since rcMarkWalkableTriangles only sets the triangles within the slope
    // limit and leaves the rest untouched. Steep triangles are still rasterised and so still take
    // up space.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ground.triangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, settings.maxSlope, ground.vertices.data(), ground.vertexCount(),
                            ground.indices.data(), ground.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.vertices.data(), ground.vertexCount(),
                              ground.indices.data(), areas.data(), ground.triangleCount(), *solid,
                              walkableClimb))
        return failure(stageError("voxelising the walkable sources", ctx));

    // After the ground, so a tall obstacle's top wins where the two spans merge.
    const NavTriangleSoup& blocks = geometry.obstacles;
    if (!blocks.empty()) {
        const std::vector<unsigned char> nullAreas(static_cast<std::size_t>(blocks.triangleCount()),
                                                   RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, blocks.vertices.data(), blocks.vertexCount(),
                                  blocks.indices.data(), nullAreas.data(), blocks.triangleCount(),
                                  *solid, walkableClimb))
            return failure(stageError("voxelising the obstacles", ctx));
    }

    // This can make a low obstacle's top walkable again when it is within the climb of the ground;
    // markObstacleFootprints removes it later. The ledge filter follows so that it also tests the
    // spans restored here.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf))
        return failure(stageError("compacting the voxel grid", ctx));
    // The compact field replaces the voxel grid from here on, so its memory can go before the next
    // stages allocate theirs.
    solid.reset();

    // Must precede the erosion, which then keeps the agent radius from the edges of these holes as
    // well as from the outer edges.
    markObstacleFootprints(ctx, blocks, settings.maxClimb, *chf);
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf))
        return failure(stageError("keeping the agent radius from edges", ctx));
    // rcBuildRegions grows its regions from this field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *chf))
        return failure(stageError("building the distance field", ctx));
    if (!rcBuildRegions(&ctx, *chf, 0, kMinRegionSide * kMinRegionSide,
                        kMergeRegionSide * kMergeRegionSide))
        return failure(stageError("building regions", ctx));

    ContoursPtr contours(rcAllocContourSet());
    // In cells: 12 m at a cellSize of 0.25 is 48.
    const int maxEdgeCells = static_cast<int>(kMaxEdgeLength / cs);
    if (!contours || !rcBuildContours(&ctx, *chf, kMaxSimplificationError, maxEdgeCells, *contours))
        return failure(stageError("tracing contours", ctx));

    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys))
        return failure(stageError("building polygons", ctx));
    // Recast counts an empty result as success, so it is caught here, where the cause can be
    // named, rather than as a packing failure later.
    if (polys->npolys == 0) {
        return failure(
            "navigation mesh: nothing walkable is left (slopes, obstacles, low ceilings or the "
            "agent radius cover all walkable sources)");
    }

    DetailPtr detail(rcAllocPolyMeshDetail());
    // Still samples heights from the compact field, which is why that is freed only afterwards.
    // Both limits are in metres: with cs = 0.25 the samples lie 1.5 m apart.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cs * kDetailSampleCells,
                                          ch * kDetailMaxErrorCells, *detail))
        return failure(stageError("building the height detail", ctx));
    chf.reset();
    contours.reset();

    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // Zeroed, so the fields not set below, such as off-mesh connections and tile coordinates, stay
    // empty.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts given to Recast.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Copies everything into one buffer of its own, so the Recast meshes may die when this
    // function returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return failure("navigation mesh: packing the polygons failed (too many vertices?)");

    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return failure("navigation mesh: out of memory");
    }
    // On success the mesh owns the buffer and frees it with the tile; until then it belongs to
    // this function, and the failure paths free it with dtFree.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failure("navigation mesh: Detour refused the packed mesh");
    }

    NavBakeResult result;
    result.polygonCount = polys->npolys;
    result.mesh = std::move(mesh);
    return result;
}

}  // namespace engine
