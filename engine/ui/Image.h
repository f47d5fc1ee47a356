#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };

}  // namespace engine::ui

namespace engine {
template <>
struct EnumTraits<ui::ImageType> {
    static constexpr std::array<std::pair<std::string_view, ui::ImageType>, 3> entries{{
        {"Simple", ui::ImageType::Simple},
        {"Filled", ui::ImageType::Filled},
        {"Sliced", ui::ImageType::Sliced},
    }};
};
template <>
struct EnumTraits<ui::FillMethod> {
    static constexpr std::array<std::pair<std::string_view, ui::FillMethod>, 3> entries{{
        {"Horizontal", ui::FillMethod::Horizontal},
        {"Vertical", ui::FillMethod::Vertical},
        {"Radial360", ui::FillMethod::Radial360},
    }};
};
}  // namespace engine

namespace engine::ui {

// A sprite (or, without one, plain colour) stretched over the element's rectangle. A Filled
// image shows only the part that fillAmount asks for (gauges, progress bars, timers), cut
// from the origin given by fillMethod and fillOrigin (see ImageFill.h); the sprite's texture
// stays in place, it is not squeezed. A Sliced image draws its sprite as a nine-slice (the
// sprite's border, see NineSlice.h): corners keep their size, edges and centre stretch, so one
// small panel or button picture fits any rectangle. A sprite with pixelsPerUnit 100 draws one
// border texel as one canvas unit (200: half a unit). Without a border it draws as Simple.
class Image final : public Graphic {
    ENGINE_TYPE("engine::ui::Image", engine::ui::Graphic)
public:
    static void describe(TypeInfo<Image>& t);

    AssetRef<Sprite> sprite;
    // "imageType" in files: "type" names the component there.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Part shown by a Filled image, always in [0, 1]: setting 1.5 reads back 1, and a file's
    // value out of range reads back clamped too. NaN reads as 0. Default 1.
    float fillAmount() const;
    void setFillAmount(float amount);

    // Sizes the element's RectTransform to the sprite's size in texels (nothing without one).
    void setNativeSize();

    void addGeometry(UiDrawBuilder& out, const Rect& rect, Color drawn) override;

    // Canvas units per sprite texel at pixelsPerUnit 100.
    static constexpr float kReferencePixelsPerUnit = 100.0f;

private:
    void addSliced(UiDrawBuilder& out, const Rect& rect, Color drawn);

    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
