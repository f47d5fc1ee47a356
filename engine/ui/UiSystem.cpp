/*
 * Lays out the enabled root canvases of the current world, finds the element under a screen point
 * and builds the draw lists. update sorts the roots and walks each object tree, appending visible
 * graphics to one flat element array in back-to-front order; each pass records its canvas and its
 * range in that array. drawLists runs update and then turns the elements into geometry, while
 * raycast reads the same arrays backwards, so it answers from the latest update.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawBuilder.h"
#include "engine/ui/UiParts.h"

namespace engine::ui {

namespace {

// A negative width means no clip, while a width of 0 is a real clip that is empty.
constexpr glm::vec4 kNoClip{0.0f, 0.0f, -1.0f, -1.0f};

// One world exists at a time. A world torn down without hooks leaves this system behind; it is
// replaced as soon as a canvas is enabled in the next world.
UiSystem*& theSystem() {
    // Returned by reference so that callers can replace or clear the pointer itself.
    static UiSystem* system = nullptr;
    return system;
}

bool joined(const World& world, const FrameSystem* system) {
    const auto& systems = world.systems();
    return std::find(systems.begin(), systems.end(), system) != systems.end();
}

// The same translate-rotate-scale as Transform::localToWorldMatrix, for one level.
glm::mat4 localMatrix(const Transform& t) {
    const glm::mat3 rotation = glm::mat3_cast(t.localRotation());
    const glm::vec3 scale = t.localScale();
    glm::mat4 m(1.0f);
    for (int axis = 0; axis < 3; ++axis)
        m[axis] = glm::vec4(rotation[axis] * scale[axis], 0.0f);
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

// Treats the point as lying at z = 0 and drops the resulting z.
glm::vec2 toScreen(const glm::mat4& m, glm::vec2 p) {
    return glm::vec2(m[0]) * p.x + glm::vec2(m[1]) * p.y + glm::vec2(m[3]);
}

// Screen bounding box of a local rectangle.
Rect screenBounds(const glm::mat4& m, const Rect& r) {
    // All four corners are needed because the element may be rotated; a 2 by 2 square turned by 45
    // degrees gets a box about 2.83 wide.
    const glm::vec2 corners[4] = {toScreen(m, r.min()), toScreen(m, {r.x, r.y + r.height}),
                                  toScreen(m, r.max()), toScreen(m, {r.x + r.width, r.y})};
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::fromMinMax(lo, hi);
}

glm::vec4 clipTo(glm::vec4 clip, const Rect& bounds) {
    Rect r = bounds;
    // Nested masks intersect; the first mask on the way down supplies its bounds as they are.
    if (clip.z >= 0.0f)
        r = Rect::intersect(Rect{clip.x, clip.y, clip.z, clip.w}, bounds);
    return {r.x, r.y, r.width, r.height};
}

// The screen's safe area, cut to a canvas's pixels.
Rect safeAreaIn(const Rect& pixels) {
    const Screen::PixelRect safe = Screen::safeArea();
    return Rect::intersect(pixels,
                           Rect{static_cast<float>(safe.x), static_cast<float>(safe.y),
                                static_cast<float>(safe.width), static_cast<float>(safe.height)});
}

// Whether a screen point falls inside an element's rectangle, through the inverse of its
// transform's x-y part. A transform squashed to nothing catches nothing.
bool hits(const UiElement& e, glm::vec2 p) {
    if (e.clip.z >= 0.0f && !Rect{e.clip.x, e.clip.y, e.clip.z, e.clip.w}.contains(p))
        return false;
    const glm::vec2 a(e.localToScreen[0]);
    const glm::vec2 b(e.localToScreen[1]);
    const glm::vec2 d = p - glm::vec2(e.localToScreen[3]);
    // Solves d = a * x + b * y by Cramer's rule. With scale 2 and origin (400, 300), the point
    // (420, 310) gives d = (20, 10), det = 4 and the local point (10, 5).
    const float det = a.x * b.y - b.x * a.y;
    if (std::abs(det) < 1e-12f)
        return false;
    const glm::vec2 local{(d.x * b.y - b.x * d.y) / det, (a.x * d.y - d.x * a.y) / det};
    return e.rect.contains(local);
}

}  // namespace

// What a parent hands down to its children. visit takes it by value, so a change made in one
// branch doesn't reach its siblings.
struct UiSystem::Inherited {
    bool worldSpace = false;  // masks clip screen rectangles, which a world canvas has none of
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;
    glm::vec4 clip = kNoClip;
};

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() {
    // A newer system may already be registered, so the pointer is cleared only if it is this one.
    if (theSystem() == this)
        theSystem() = nullptr;
}

UiSystem& UiSystem::forCurrentWorld() {
    World& world = World::current();
    auto& system = theSystem();
    // The address alone is not enough, since a new world may be allocated where the old one was;
    // the system must also be in the world's own list.
    if (!system || system->world_ != &world || !joined(world, system)) {
        UiSystem* stale = system;
        system = nullptr;
        delete stale;
        system = new UiSystem();
        system->world_ = &world;
        world.addSystem(*system);
    }
    return *system;
}

// Unlike forCurrentWorld this creates nothing and gives nullptr when there is no matching system.
UiSystem* UiSystem::ofCurrentWorld() {
    World* world = World::currentOrNull();
    UiSystem* system = theSystem();
    if (!world || !system || system->world_ != world || !joined(*world, system))
        return nullptr;
    return system;
}

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(roots_, &canvas);
}

void UiSystem::update() {
    roots_.clear();
    for (Canvas* canvas : canvases_) {
        // A canvas nested in another gets no pass of its own; visit reaches it through its root's
        // tree.
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            roots_.push_back(canvas);
    }
    // World canvases lie under everything on the screen, then camera canvases, then overlays.
    const auto rank = [](const Canvas* c) {
        return c->isWorldSpace() ? 0 : c->renderCamera() != nullptr ? 1 : 2;
    };
    std::sort(roots_.begin(), roots_.end(), [&rank](const Canvas* a, const Canvas* b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        // std::sort is not stable, so the enable order settles ties: the canvas enabled later lies
        // on top.
        return a->enableSequence() < b->enableSequence();
    });
    passes_.clear();
    elements_.clear();
    for (Canvas* canvas : roots_)
        layOutCanvas(*canvas);
}

void UiSystem::layOutCanvas(Canvas& canvas) {
    CanvasPass& pass = passes_.emplace_back();
    pass.canvas = &canvas;
    pass.firstElement = elements_.size();
    safePixels_ = Rect{};

    if (canvas.isWorldSpace()) {
        // Laid out in the canvas's own plane; the draw list carries it into the world.
        Transform& t = canvas.transform();
        if (canvas.faceCamera) {
            // Has to happen before the matrix is read below, or the canvas would be drawn with its
            // previous rotation.
            if (const Camera* camera = canvas.eventCamera())
                t.setRotation(camera->sceneObject().transform().rotation());
        }
        pass.canvasToWorld = t.localToWorldMatrix();
        Inherited world;
        world.worldSpace = true;
        // Starting from the identity keeps element positions in the canvas's plane, where
        // worldCanvasPoint also puts the pointer.
        visit(canvas.sceneObject(), glm::mat4(1.0f), canvas.canvasRect(), world);
        // The walk appends this canvas's elements in one run, so the growth is the count: 12
        // before and 20 after means 8.
        passes_.back().elementCount = elements_.size() - passes_.back().firstElement;
        return;
    }

    // The root canvas is placed on the screen whatever its parents say.
    const Rect pixels = canvas.pixelRect();
    const float scale = canvas.scaleFactor();
    // safePixels_ and pixels_ are read by visit for the safe area fitters, so both are set before
    // the walk.
    safePixels_ = safeAreaIn(pixels);
    pixels_ = pixels;
    Transform& t = canvas.transform();
    const glm::vec2 centre = pixels.center();
    t.setPosition({centre.x, centre.y, t.position().z});
    t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setLocalScale(glm::vec3(scale));

    // Repeats the placement just written to the transform, without any parents: with centre (960,
    // 540) and scale 2, local (10, 0) lands on (980, 540).
    glm::mat4 rootToScreen(1.0f);
    rootToScreen[0].x = scale;
    rootToScreen[1].y = scale;
    rootToScreen[2].z = scale;
    rootToScreen[3] = glm::vec4(centre, 0.0f, 1.0f);

    // The root's own parts apply as a child's would; its rectangle is the canvas's.
    const Rect rect = canvas.canvasRect();
    visit(canvas.sceneObject(), rootToScreen, rect, Inherited{});
    passes_.back().elementCount = elements_.size() - passes_.back().firstElement;
}

// Handles one object and then its children: its place first, then the group, mask and control
// state, then its graphic. That order makes an object's own group and mask apply to its own
// graphic too.
void UiSystem::visit(SceneObject& object, const glm::mat4& parentToScreen, const Rect& parentRect,
                     Inherited state) {
    const UiParts parts = uiPartsOf(object);
    // A root was already placed by layOutCanvas, so its rectangle and matrix are taken as passed
    // in.
    const bool isRoot = parts.canvas && parts.canvas->isActiveAndEnabled() &&
                        &object == &parts.canvas->sceneObject() && parts.canvas->isRootCanvas();
    glm::mat4 toScreen = parentToScreen;
    Rect rect = parentRect;
    if (!isRoot) {
        // A disabled canvas below another one hides its part of the tree.
        if (parts.canvas && !parts.canvas->isActiveAndEnabled())
            return;
        if (parts.rect) {
            // The fitter gets the RectTransform before applyLayout reads it.
            if (parts.fitter && parts.fitter->isActiveAndEnabled() && !state.worldSpace)
                parts.fitter->fit(*parts.rect, pixels_, safePixels_);
            rect = parts.rect->applyLayout(parentRect);
        } else {
            const glm::vec3 at = object.transform().localPosition();
            // Without a RectTransform the parent's rectangle passes through, shifted into this
            // object's space: a left edge at -50 with the object at x = 10 becomes -60.
            rect = {parentRect.x - at.x, parentRect.y - at.y, parentRect.width, parentRect.height};
        }
        // Read after applyLayout, so a position set there is included.
        toScreen = parentToScreen * localMatrix(object.transform());
    }

    if (parts.group && parts.group->isActiveAndEnabled()) {
        const CanvasGroup& g = *parts.group;
        // A group at 0.5 inside another at 0.5 gives 0.25; with ignoreParentGroups it gives 0.5,
        // and the two flags likewise start afresh.
        if (g.ignoreParentGroups) {
            state.alpha = g.alpha;
            state.interactable = g.interactable;
            state.blocksPointer = g.blocksPointer;
        } else {
            state.alpha *= g.alpha;
            state.interactable = state.interactable && g.interactable;
            state.blocksPointer = state.blocksPointer && g.blocksPointer;
        }
    }
    if (parts.mask && parts.mask->isActiveAndEnabled() && !state.worldSpace)
        state.clip = clipTo(state.clip, screenBounds(toScreen, rect));
    if (parts.selectable && parts.selectable->isActiveAndEnabled())
        parts.selectable->refreshState(state.interactable);
    if (parts.graphic && parts.graphic->isActiveAndEnabled()) {
        // The parent is appended before its children, so they draw over it and are hit first. The
        // reference must not be used after the recursion below, which may reallocate elements_.
        UiElement& e = elements_.emplace_back();
        e.graphic = parts.graphic;
        e.object = &object;
        e.localToScreen = toScreen;
        e.rect = rect;
        // Only the stored value is clamped; children inherit the raw product.
        e.alpha = std::clamp(state.alpha, 0.0f, 1.0f);
        e.blocksPointer = state.blocksPointer;
        e.clip = state.clip;
    }
    for (Transform* child : object.transform().children()) {
        SceneObject& c = *child->sceneObject();
        // An inactive child drops out together with everything below it.
        if (c.activeSelf())
            visit(c, toScreen, rect, state);
    }
}

SceneObject* UiSystem::raycast(glm::vec2 screenPoint) const {
    // Later canvases and later elements are drawn on top, so the search runs backwards.
    for (auto pass = passes_.rbegin(); pass != passes_.rend(); ++pass) {
        glm::vec2 point = screenPoint;
        if (pass->canvas->isWorldSpace()) {
            std::optional<glm::vec2> onCanvas = worldCanvasPoint(*pass, screenPoint);
            if (!onCanvas)
                continue;
            point = *onCanvas;
        }
        // The decrement sits in the test because the index is unsigned; an empty pass runs no
        // iteration.
        for (std::size_t i = pass->elementCount; i-- > 0;) {
            const UiElement& e = elements_[pass->firstElement + i];
            // Alpha is not tested, so a fully faded element still catches the pointer unless a
            // group or raycastTarget says otherwise.
            if (e.graphic->raycastTarget && e.blocksPointer && hits(e, point))
                return e.object;
        }
    }
    return nullptr;
}

std::optional<glm::vec2> UiSystem::worldCanvasPoint(const CanvasPass& pass, glm::vec2 screenPoint) {
    if (!pass.canvas->receivesPointer)
        return std::nullopt;
    const Camera* camera = pass.canvas->eventCamera();
    if (!camera)
        return std::nullopt;
    // The camera's ray in the canvas's space, met with the canvas's plane (z = 0).
    const Ray ray = camera->screenPointToRay({screenPoint, 0.0f});
    // The origin is multiplied with w = 1 and the direction with w = 0, so the canvas's position
    // moves only the origin.
    const glm::mat4 toCanvas = glm::inverse(pass.canvasToWorld);
    const glm::vec3 origin(toCanvas * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction(toCanvas * glm::vec4(ray.direction, 0.0f));
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::abs(direction.z) < 1e-9f)
        return std::nullopt;
    // An origin at z = -10 with a direction z of 0.5 meets the plane at along = 20.
    const float along = -origin.z / direction.z;
    // Written as a negation so that NaN is rejected together with planes at or behind the ray's
    // origin.
    if (!(along > 0.0f))
        return std::nullopt;
    return glm::vec2(origin + direction * along);
}

std::span<const UiDrawList> UiSystem::drawLists() {
    update();
    // The vector only grows, so lists not needed this frame keep their buffers for later.
    if (lists_.size() < passes_.size())
        lists_.resize(passes_.size());
    for (std::size_t p = 0; p < passes_.size(); ++p) {
        const CanvasPass& pass = passes_[p];
        UiDrawList& list = lists_[p];
        // clear leaves sortingOrder, canvasToWorld and layer as they were; the lines below
        // overwrite them on each call.
        list.clear();
        list.sortingOrder = pass.canvas->sortingOrder;
        list.camera = pass.canvas->renderCamera();
        list.worldSpace = pass.canvas->isWorldSpace();
        list.canvasToWorld = pass.canvasToWorld;
        list.layer = pass.canvas->sceneObject().layer();
        UiDrawBuilder builder(list);
        // The world canvas value is held at 0.01 or more, so the scale the labels multiply by
        // stays positive.
        builder.setPixelScale(list.worldSpace ? std::max(pass.canvas->worldTextPixelsPerUnit, 0.01f)
                                              : pass.canvas->scaleFactor());
        for (std::size_t i = 0; i < pass.elementCount; ++i) {
            const UiElement& e = elements_[pass.firstElement + i];
            const Color drawn = e.graphic->drawnColor(e.alpha);
            if (drawn.a <= 0.0f)
                continue;
            // The builder keeps its transform and clip between shapes, so both are set for each
            // element before its geometry.
            builder.setTransform(e.localToScreen);
            builder.setClip(e.clip);
            e.graphic->addGeometry(builder, e.rect, drawn);
        }
    }
    // Covers only this frame's passes: with three lists kept and two passes, the third stays
    // outside the span.
    return {lists_.data(), passes_.size()};
}

}  // namespace engine::ui
