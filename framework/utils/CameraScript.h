#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"

// Fits a camera to the screen's aspect ratio: an orthographic size that keeps the target
// ratio's width in view, or a letterboxed viewport with an optional black background camera
// behind the bars. Fits once before the first frame and again whenever updateIt is set.
class CameraScript : public engine::Behaviour {
    ENGINE_TYPE("CameraScript", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<CameraScript>& t);

    bool updateIt = false;  // redo the fit on the next frame; cleared by the fit
    engine::Ref<engine::Camera> cameraToUpdate;
    bool forceAspectRatio = false;  // orthographic fit: give the camera the target ratio
    bool useOrtoSize = true;        // orthographic fit instead of a letterboxed viewport
    float ratioWidth = 960.0f;
    float ratioHeight = 1280.0f;
    bool useBackgroundCam = false;  // draw black behind the letterbox bars

    // The one background camera, shared by every instance; empty when there is none.
    static engine::Ref<engine::Camera> backgroundCam;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void fit();
    void fitOrthographicSize(engine::Camera& camera, float screenRatio, float targetRatio);
    void fitViewport(engine::Camera& camera, float screenRatio, float targetRatio);
    void createBackgroundCamera();
};
