/*
 * Gathers type registration into a single call. The engine's own types go first, then the
 * managers, pooling and sound types one by one, and last the groups that have a registration
 * function of their own.
 */
#include "framework/core/FrameworkTypes.h"

#include "engine/app/EngineTypes.h"
#include "framework/core/CoreManager.h"
#include "framework/level/LevelObjectBase.h"
#include "framework/menus/MenuTypes.h"
#include "framework/notifications/MobileNotificationManager.h"
#include "framework/persistence/PersistentDatasManager.h"
#include "framework/resources/PoolObject.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/resources/ResourceTypes.h"
#include "framework/services/AdsManager_HostAdsImpl.h"
#include "framework/services/AnalyticsManager_HostImpl.h"
#include "framework/sound/PlaySFX.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/utils/UtilsTypes.h"

namespace BrumelGameEngine {

// Call this before loading data that names any of these types. A new component needs a line here
// or in its group's function; for instance, registerLevelTypes already covers ActionOnTrigger2D
// and its two bases.
void registerFrameworkTypes() {
    engine::registerEngineTypes();
    engine::registerType<CoreManager>();
    engine::registerType<PersistentDatasManager>();
    engine::registerType<MobileNotifications::MobileNotificationManager>();
    engine::registerType<AdsManager_HostAdsImpl>();
    engine::registerType<AnalyticsManager_HostImpl>();
    engine::registerType<PoolObjectManager>();
    engine::registerType<PoolObject>();
    engine::registerType<SoundManager>();
    engine::registerType<PlaySFX>();
    registerFrameworkUtilsTypes();
    registerMenuTypes();
    registerFrameworkUiTypes();
    registerLevelTypes();
    registerResourceTypes();
}

}  // namespace BrumelGameEngine
