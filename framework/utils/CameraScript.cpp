#include "framework/utils/CameraScript.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

engine::Ref<engine::Camera> CameraScript::backgroundCam;

namespace {

constexpr glm::vec4 kWholeScreen{0.0f, 0.0f, 1.0f, 1.0f};
// Below every other camera, so it only shows where the letterboxed camera leaves bars.
constexpr float kBackgroundDepth = -2147483648.0f;

// The shortest text that reads back as the same float.
std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Finite and above 0: what the fits below can divide by and truncate to hundredths.
bool usableRatio(float ratio) {
    return std::isfinite(ratio) && ratio > 0.0f && ratio < 1.0e6f;
}

// Ratios compared to two decimals, so that screens a hair off the target ratio count as it.
int hundredths(float ratio) {
    return static_cast<int>(std::trunc(ratio * 100.0f));
}

}  // namespace

void CameraScript::describe(engine::TypeInfo<CameraScript>& t) {
    t.field("updateIt", &CameraScript::updateIt)
        .field("cameraToUpdate", &CameraScript::cameraToUpdate)
        .field("forceAspectRatio", &CameraScript::forceAspectRatio)
        .field("useOrtoSize", &CameraScript::useOrtoSize)
        .field("ratioWidth", &CameraScript::ratioWidth)
        .field("ratioHeight", &CameraScript::ratioHeight)
        .field("useBackgroundCam", &CameraScript::useBackgroundCam);
}

void CameraScript::onCreate() {
    if (!cameraToUpdate)
        engine::logError("No camera available");
}

void CameraScript::onFirstFrame() {
    fit();
}

void CameraScript::onFrame() {
    if (!updateIt)
        return;
    updateIt = false;
    fit();
}

void CameraScript::fit() {
    engine::Camera* camera = cameraToUpdate.get();
    if (!camera) {
        engine::logError("No camera available");
        return;
    }
    const float screenRatio =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const float targetRatio = ratioWidth / ratioHeight;
    engine::log("screenRatio " + floatText(screenRatio));
    engine::log("targetRatio " + floatText(targetRatio));
    // A zero size gives an infinite or undefined ratio, which no fit (nor the conversion of
    // its hundredths to an integer) can use: the camera keeps its placement.
    if (!usableRatio(targetRatio)) {
        engine::logError("CameraScript on " + sceneObject().name() + ": ratioWidth " +
                         floatText(ratioWidth) + " and ratioHeight " + floatText(ratioHeight) +
                         " give no usable ratio; both must be above 0");
        return;
    }

    if (useOrtoSize)
        fitOrthographicSize(*camera, screenRatio, targetRatio);
    else
        fitViewport(*camera, screenRatio, targetRatio);
}

void CameraScript::fitOrthographicSize(engine::Camera& camera, float screenRatio,
                                       float targetRatio) {
    camera.rect = kWholeScreen;
    if (targetRatio <= screenRatio) {
        engine::log("1");
        camera.orthographicSize = ratioHeight * 0.5f;
    } else {
        // A narrower screen shows more height, so the target width still fits.
        engine::log("2");
        camera.orthographicSize = ratioHeight * 0.5f * (targetRatio / screenRatio);
    }
    camera.setAspect(forceAspectRatio ? targetRatio : screenRatio);
}

void CameraScript::fitViewport(engine::Camera& camera, float screenRatio, float targetRatio) {
    const int screenHundredths = hundredths(screenRatio);
    const int targetHundredths = hundredths(targetRatio);
    if (screenHundredths == targetHundredths) {
        engine::log("test 1");
        camera.rect = kWholeScreen;
    } else if (targetHundredths > screenHundredths) {
        // Screen narrower than the target: bars above and below.
        engine::log("test 2");
        const float bar = (1.0f - screenRatio / targetRatio) * 0.5f;
        camera.rect = {0.0f, bar, 1.0f, 1.0f - 2.0f * bar};
        if (!backgroundCam && useBackgroundCam)
            createBackgroundCamera();
    } else {
        engine::log("test 3");
        camera.rect = kWholeScreen;
        if (engine::Camera* background = backgroundCam.get()) {
            backgroundCam.reset();
            engine::destroyImmediate(background->sceneObject());
        }
    }
}

void CameraScript::createBackgroundCamera() {
    engine::SceneObject& object = engine::createObject("BackgroundCam", &transform());
    auto& camera = object.addComponent<engine::Camera>();
    camera.depth = kBackgroundDepth;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::black();
    camera.cullingMask = 0u;
    backgroundCam = &camera;
}
