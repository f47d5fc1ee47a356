#pragma once

// A headless world for runners and weapons: an object pool holding the damage text, burst and
// bullet templates built in code, runners with a capsule tagged "Player", and a race that
// names the player's runner and records the deaths it is told of.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Template.h"
#include "engine/ui/TextTarget.h"
#include "framework/resources/PoolObject.h"
#include "framework/resources/PoolObjectManager.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelRace.h"
#include "game/runners/BasePlayerEntity.h"
#include "game/runners/HealthBar.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DamageText.h"
#include "game/weapons/Weapon.h"
#include "support/EngineTest.h"

namespace BrumelGame::tests {

// A runner that counts its deaths (the subclasses' overrides call the base the same way).
class CountingRunner : public BasePlayerEntity {
    ENGINE_TYPE("Test::CountingRunner", BasePlayerEntity)
public:
    static void describe(engine::TypeInfo<CountingRunner>&) {}
    int deaths = 0;
    void Die() override {
        BasePlayerEntity::Die();
        ++deaths;
    }
};

class RecordingRace : public engine::Behaviour, public LevelRace, public RunnerDeathListener {
    ENGINE_TYPE("Test::RecordingRace", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<RecordingRace>&) {}
    engine::Ref<engine::Behaviour> player;
    std::vector<std::string> deaths;

    void onCreate() override { LevelRace::Register(*this); }
    void PrepareToRace() override {}
    void StartRace() override {}
    void ContinueRace() override {}
    engine::Behaviour* playerRunner() override { return player.get(); }
    engine::AnimationController* playerAnimator() override { return nullptr; }
    void ReturnPlayerToLastGoodPosition() override {}
    void RunnerDied(BasePlayerEntity& runner) override {
        deaths.push_back(runner.sceneObject().name());
    }
};

class CombatTest : public engine::tests::EngineTest {
protected:
    static constexpr const char* kBulletName = "Bullet_Pellet";

    CombatTest() {
        registerGameTypes();
        engine::registerType<CountingRunner>();
        engine::registerType<RecordingRace>();
        auto& poolObject = engine::createObject("Pool");
        poolObject.setActive(false);  // settings go in before the creation hook runs
        pool = &poolObject.addComponent<BrumelGameEngine::PoolObjectManager>();
        pool->objectTemplates = {damageTextTemplate(), plainTemplate("SoulExplosionCrimson"),
                                 plainTemplate("ParticlesLeaf"), bulletTemplate()};
        pool->amountToBuffer = {4, 2, 2, 8};
        poolObject.setActive(true);
        race = &engine::createObject("Race").addComponent<RecordingRace>();
        frames(1);  // the buffered clones come to rest
    }

    // A runner at `position` whose capsule (on its root, tagged "Player") is a kinematic
    // body, with a health bar that is only data (no image).
    CountingRunner& makeRunner(const std::string& name, glm::vec3 position, int maxLife) {
        auto& object = engine::createObject(name);
        object.setActive(false);
        object.setTag("Player");
        object.transform().setPosition(position);
        auto& body = object.addComponent<engine::Body>();
        body.setKinematic(true);
        auto& capsule = object.addComponent<engine::CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.6f);
        capsule.setCenter({0.0f, 0.8f, 0.0f});
        auto& runner = object.addComponent<CountingRunner>();
        runner.body = &body;
        runner.maxLife = maxLife;
        auto& barObject = engine::createObject("Bar", &object.transform());
        runner.healthBar = &barObject.addComponent<HealthBar>();
        object.setActive(true);
        return runner;
    }

    // A gun on a child of `carrier`, its muzzle 0.65 ahead at chest height, facing +Z.
    Weapon& giveWeapon(BasePlayerEntity& carrier) {
        auto& gun = engine::createObject("Gun", &carrier.transform());
        gun.setActive(false);
        auto& muzzle = engine::createObject("Muzzle", &gun.transform());
        muzzle.transform().setLocalPosition({0.0f, 1.0f, 0.65f});
        auto& weapon = gun.addComponent<Weapon>();
        weapon.bulletTemplate = pool->objectTemplates[3];
        weapon.bulletStartPosition = &muzzle;
        carrier.weapon = &weapon;
        carrier.weaponNode = {&weapon};
        gun.setActive(true);
        return weapon;
    }

    // The handed-out clones of the pool's template `index` (active ones).
    std::vector<engine::SceneObject*> handedOut(std::size_t index) const {
        std::vector<engine::SceneObject*> out;
        for (const auto& clone : pool->pooledObjects[index])
            if (clone && !clone->isPooled && clone->sceneObject().activeSelf())
                out.push_back(&clone->sceneObject());
        return out;
    }
    std::vector<DamageText*> labelsShown() const {
        std::vector<DamageText*> out;
        for (engine::SceneObject* clone : handedOut(0))
            out.push_back(clone->getComponent<DamageText>());
        return out;
    }
    static std::string textOf(const DamageText& label) {
        return static_cast<const engine::WorldText*>(label.damageText.get())->text;
    }

    // A bullet from the pool, launched from `position` along +X by `shooter`.
    Bullet& flyingBullet(glm::vec3 position, engine::SceneObject* shooter, int damage) {
        engine::SceneObject* clone = pool->GetObjectForType(kBulletName, false);
        Bullet& bullet = *clone->getComponent<Bullet>();
        clone->transform().setPosition(position);
        bullet.damage = damage;
        bullet.Shoot(eCOLOR_POINT::BLUE, {1.0f, 0.0f, 0.0f}, 10.0f, shooter);
        return bullet;
    }

    // A game manager to score kills; its boot never runs (its behaviour is switched off).
    GameManager& makeGameManager() {
        auto& game = engine::createObject("Game").addComponent<GameManager>();
        game.setEnabled(false);
        return game;
    }

    BrumelGameEngine::PoolObjectManager* pool = nullptr;
    RecordingRace* race = nullptr;

private:
    static engine::AssetRef<engine::Template> plainTemplate(const std::string& name) {
        auto holder = std::make_unique<engine::Scene>("template:" + name);
        holder->createObject(name);
        return std::make_shared<engine::Template>(std::move(holder));
    }
    static engine::AssetRef<engine::Template> damageTextTemplate() {
        auto holder = std::make_unique<engine::Scene>("template:DamageText");
        auto& root = holder->createObject("DamageText");
        auto& label = root.addComponent<DamageText>();
        label.damageText = &root.addComponent<engine::WorldText>();
        label.damageColor = {1, 0, 0, 1};
        label.energyColor = {0, 1, 0, 1};
        return std::make_shared<engine::Template>(std::move(holder));
    }
    static engine::AssetRef<engine::Template> bulletTemplate() {
        auto holder = std::make_unique<engine::Scene>(std::string("template:") + kBulletName);
        auto& root = holder->createObject(kBulletName);
        root.setTag("Bullet");
        auto& body = root.addComponent<engine::Body>();
        body.setKinematic(true);
        body.setUseGravity(false);
        auto& sphere = root.addComponent<engine::SphereCollider>();
        sphere.setRadius(0.12f);
        sphere.setTrigger(true);
        auto& bullet = root.addComponent<Bullet>();
        bullet.body = &body;
        bullet.collider = &sphere;
        bullet.poolObject = &root.addComponent<BrumelGameEngine::PoolObject>();
        return std::make_shared<engine::Template>(std::move(holder));
    }
};

}  // namespace BrumelGame::tests
