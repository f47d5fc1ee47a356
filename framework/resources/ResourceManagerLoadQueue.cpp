// The load-function queue: steps run one after the other, each reporting when it is done.
#include "engine/core/Log.h"
#include "framework/menus/MenuManager.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGameEngine {

void ResourceManager::AddLoadFunctionToQueue(Callback_load func) {
    for (const Callback_load& queued : functionQueue)
        if (queued.sameStepAs(func))
            return;
    functionQueue.push_back(std::move(func));
}

int ResourceManager::StartLoadFunctionQueue(Callback_OperationDone _checkServerFilesCbk) {
    ShowLoadingIndicator();
    stepCheckServerFiles = static_cast<int>(functionQueue.size());
    if (functionQueueLoadIsStarted)
        return stepCheckServerFiles;
    functionQueueLoadIsStarted = true;
    ++queueRun;
    checkServerFilesCbk = std::move(_checkServerFilesCbk);
    NextLoadStep(true);
    return stepCheckServerFiles;
}

void ResourceManager::NextLoadStep(bool isDone) {
    if (cbkProgressOneStep)
        cbkProgressOneStep();
    if (!isDone) {
        HideLoadingIndicatorAndUnlockMenus();
        engine::logError(
            "ERROR: Check Server Files failed at step: " +
            std::to_string(stepCheckServerFiles - static_cast<int>(functionQueue.size())));
        // Taken first: the starter may start a new queue from its callback.
        Callback_OperationDone done = std::move(checkServerFilesCbk);
        checkServerFilesCbk = nullptr;
        StopLoadFunctionQueue();
        if (done)
            done(false);
        return;
    }
    if (functionQueue.empty()) {
        stepCheckServerFiles = 0;
        HideLoadingIndicatorAndUnlockMenus();
        functionQueueLoadIsStarted = false;
        Callback_OperationDone done = std::move(checkServerFilesCbk);
        checkServerFilesCbk = nullptr;
        if (done)
            done(true);
        return;
    }
    Callback_load step = std::move(functionQueue.front());
    functionQueue.pop_front();
    if (!step.run) {
        NextLoadStep(false);
        return;
    }
    // A step may finish after the manager is gone, or after its run was stopped: then
    // there is nobody to report to.
    engine::Ref<ResourceManager> self(this);
    step.run([self, run = queueRun](bool stepDone) {
        ResourceManager* manager = self.get();
        if (manager && manager->functionQueueLoadIsStarted && manager->queueRun == run)
            manager->NextLoadStep(stepDone);
    });
}

void ResourceManager::StopLoadFunctionQueue() {
    ++queueRun;
    functionQueue.clear();
    functionQueueLoadIsStarted = false;
    stepCheckServerFiles = 0;
    HideLoadingIndicator();
}

// The menus' loading indicator and lock.
void ResourceManager::ShowLoadingIndicator() {
    MenuManager::Instance()->ShowLoadingSprite();
}

void ResourceManager::HideLoadingIndicator() {
    MenuManager::Instance()->HideLoadingSprite();
}

void ResourceManager::HideLoadingIndicatorAndUnlockMenus() {
    MenuManager* menus = MenuManager::Instance();
    menus->HideLoadingSprite();
    menus->UnlockMenu();
}

}  // namespace BrumelGameEngine
