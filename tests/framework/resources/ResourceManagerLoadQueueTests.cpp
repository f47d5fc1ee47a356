// The load-function queue: steps one after the other, progress per step, failure reports.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "framework/menus/MenuManager.h"
#include "framework/resources/ResourceTestSupport.h"

namespace BrumelGameEngine::tests {
namespace {

class LoadQueueTest : public ResourceTest {
protected:
    LoadQueueTest() : manager(makeManager()) {
        manager.cbkProgressOneStep = [this] { ++progress; };
    }

    // A step that records its start and keeps its completion for the test to call.
    Callback_load step(std::string name) {
        return Callback_load{this, name, [this, name](Callback_OperationDone done) {
                                 started.push_back(name);
                                 pending = std::move(done);
                             }};
    }
    void finishStep(bool isDone) {
        ASSERT_TRUE(pending);
        Callback_OperationDone done = std::move(pending);
        pending = nullptr;
        done(isDone);
    }
    int start() {
        return manager.StartLoadFunctionQueue([this](bool isDone) { results.push_back(isDone); });
    }

    ResourceManager& manager;
    int progress = 0;
    std::vector<std::string> started;
    std::vector<bool> results;
    Callback_OperationDone pending;
};

TEST_F(LoadQueueTest, NoStepsReportSuccessAtOnceAndReturnZero) {
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(progress, 1);
    EXPECT_FALSE(manager.LoadFunctionQueueIsStarted());
}

TEST_F(LoadQueueTest, StepsRunInOrderWithOneProgressCallPerFinishedStep) {
    for (const char* name : {"a", "b", "c"})
        manager.AddLoadFunctionToQueue(step(name));
    EXPECT_EQ(start(), 3);
    EXPECT_EQ(started, std::vector<std::string>{"a"});
    EXPECT_TRUE(manager.LoadFunctionQueueIsStarted());
    // Starting again while it runs changes nothing but reports the count.
    EXPECT_EQ(start(), 2);
    EXPECT_EQ(started.size(), 1u);

    finishStep(true);
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b"}));
    finishStep(true);
    EXPECT_TRUE(results.empty());
    finishStep(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(progress, 4);  // the start, then one per step
    EXPECT_FALSE(manager.LoadFunctionQueueIsStarted());
}

TEST_F(LoadQueueTest, AFailingStepStopsTheQueueAndNamesTheStep) {
    for (const char* name : {"a", "b", "c", "d", "e"})
        manager.AddLoadFunctionToQueue(step(name));
    EXPECT_EQ(start(), 5);
    finishStep(true);   // a
    finishStep(false);  // b fails while c, d, e wait
    EXPECT_TRUE(log.contains("ERROR: Check Server Files failed at step: 2"));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(manager.QueuedLoadFunctions(), 0u);
    EXPECT_FALSE(manager.LoadFunctionQueueIsStarted());

    // The queue can run again afterwards.
    manager.AddLoadFunctionToQueue(step("again"));
    EXPECT_EQ(start(), 1);
    finishStep(true);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

TEST_F(LoadQueueTest, AStepAlreadyQueuedIsNotQueuedTwice) {
    manager.AddLoadFunctionToQueue(step("a"));
    manager.AddLoadFunctionToQueue(step("a"));
    manager.AddLoadFunctionToQueue(Callback_load{&manager, "a", step("a").run});  // other owner
    EXPECT_EQ(manager.QueuedLoadFunctions(), 2u);

    // Once it has been taken off the queue it may be queued again.
    start();
    manager.AddLoadFunctionToQueue(step("a"));
    EXPECT_EQ(manager.QueuedLoadFunctions(), 2u);
}

TEST_F(LoadQueueTest, TheMenusLoadingIndicatorShowsWhileTheQueueRuns) {
    auto& indicator = engine::createObject("Loading");
    indicator.setActive(false);
    MenuManager::Instance()->SetLoading(&indicator, &indicator);
    manager.AddLoadFunctionToQueue(step("a"));
    start();
    EXPECT_TRUE(indicator.activeSelf());
    finishStep(true);
    EXPECT_FALSE(indicator.activeSelf());

    manager.AddLoadFunctionToQueue(step("b"));
    start();
    EXPECT_TRUE(indicator.activeSelf());
    finishStep(false);
    EXPECT_FALSE(indicator.activeSelf());
}

TEST_F(LoadQueueTest, StoppingEmptiesTheQueueAndALateStepFindsItIdle) {
    manager.AddLoadFunctionToQueue(step("a"));
    manager.AddLoadFunctionToQueue(step("b"));
    start();
    manager.StopLoadFunctionQueue();
    EXPECT_EQ(manager.QueuedLoadFunctions(), 0u);
    EXPECT_FALSE(manager.LoadFunctionQueueIsStarted());

    // The stopped run's step reports late, after a new run has started: it is ignored.
    Callback_OperationDone late = std::move(pending);
    manager.AddLoadFunctionToQueue(step("c"));
    start();
    late(true);
    EXPECT_EQ(started, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(results.empty());
    finishStep(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(progress, 3);  // two starts and step c; nothing for the late report
}

TEST_F(LoadQueueTest, AStepMayFinishFramesLater) {
    manager.AddLoadFunctionToQueue(
        Callback_load{this, "wait", [this](Callback_OperationDone done) {
                          manager.startRoutine([](Callback_OperationDone d) -> engine::Routine {
                              co_await engine::nextFrame();
                              co_await engine::nextFrame();
                              d(true);
                          }(std::move(done)));
                      }});
    start();
    EXPECT_TRUE(results.empty());
    frames(3);
    EXPECT_EQ(results, std::vector<bool>{true});
}

}  // namespace
}  // namespace BrumelGameEngine::tests
