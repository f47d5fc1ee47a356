#pragma once

#include <array>
#include <string_view>
#include <utility>

// The phone's haptics kit: one call with a feedback kind. The game reaches it through
// haptics(). Headless runs keep the default, which logs each call as one plain line
// ("Haptics: medium impact"); the windowed run installs the desktop's game-controller rumble
// (SdlHaptics.h) while its window is open.
namespace engine::platform {

enum class HapticFeedback {
    Success,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

}  // namespace engine::platform

namespace engine {

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<platform::HapticFeedback> {
    static constexpr std::array<std::pair<std::string_view, platform::HapticFeedback>, 5> entries{{
        {"Success", platform::HapticFeedback::Success},
        {"Failure", platform::HapticFeedback::Failure},
        {"LightImpact", platform::HapticFeedback::LightImpact},
        {"MediumImpact", platform::HapticFeedback::MediumImpact},
        {"HeavyImpact", platform::HapticFeedback::HeavyImpact},
    }};
};

}  // namespace engine

namespace engine::platform {

// "success", "failure", "light impact", "medium impact", "heavy impact".
std::string_view describeFeedback(HapticFeedback kind);

class Haptics {
public:
    virtual ~Haptics() = default;
    // Gives the feedback now; never fails (a device that cannot logs instead).
    virtual void play(HapticFeedback kind) = 0;
};

// Logs "Haptics: " + the kind's description for every call.
class LoggedHaptics final : public Haptics {
public:
    void play(HapticFeedback kind) override;
};

// The installed kit; the logging one unless another was installed. Main thread.
Haptics& haptics();
// Installs a kit the caller keeps alive; nullptr goes back to the logging kit.
void setHaptics(Haptics* kit);

// Installs a kit for its own lifetime, then puts back the one that was installed before.
class ScopedHaptics {
public:
    explicit ScopedHaptics(Haptics& kit);
    ~ScopedHaptics();
    ScopedHaptics(const ScopedHaptics&) = delete;
    ScopedHaptics& operator=(const ScopedHaptics&) = delete;

private:
    Haptics* previous_;
};

}  // namespace engine::platform
