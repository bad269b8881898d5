// Object pools (reuse before making, one idle entry per object, parked out of sight, a tile reset
// when handed out again) and the effect manager (finished instances reused, new ones made while
// others still play); the shipped effect assets.
#include "game/board/BoardFixture.h"

#include "resources/Templates.h"
#include "support/EffectManager.h"
#include "support/GameObjectPoolManager.h"
#include "support/IPooableParticle.h"
#include "tween/Tweens.h"
#include "ui/Canvas.h"

#include <set>

using namespace tn;
using namespace boardtest;

namespace {

// Drives the live pool and effect singletons against real scene objects, so a test writes its
// stage or asset files, calls BuildScene and only then asks for instances. Take() always draws
// from the tile template's pool, and Idle() reads that same pool's recycled list, which makes the
// two a matched pair. Idle() looks the pool up with at(), which does not create an entry, so the
// pool has to exist before the count is read.
class PoolAndEffectTest : public BoardTest {
protected:
    GameObjectPoolManager* Pool() { return GameObjectPoolManager::Instance(); }
    GameObject* Take() { return Pool()->GetGameObject(TileTemplate::PATH, Pool()->transform()); }
    size_t Idle() const { return GameObjectPoolManager::Instance()->Pool_List.at("TilePrefab")->Recycled_Objects.size(); }
};

} // namespace

TEST_F(PoolAndEffectTest, PoolsReuseIdleObjectsAndNeverHoldOneTwice) {
    WriteStages(1);
    BuildScene();
    GameObject* a = Take();
    GameObject* b = Take();
    GameObject* c = Take();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->name, "TilePrefab") << "named by the pool key";
    Pool()->UnusedGameObject(a, true);
    Pool()->UnusedGameObject(b, false);
    // Returned a second time with b already above it, a must keep its place. The idle list is then
    // a, b; had the repeat moved a to the end, the next Take() would hand out a instead of b.
    Pool()->UnusedGameObject(a, true);
    EXPECT_EQ(Idle(), 2u) << "giving the same object back twice leaves one entry";
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->position(), Vector3(-100000, -100000, 0)) << "moved out while idle";
    EXPECT_EQ(a->transform()->parent(), Pool()->Recycled_Object_Container.Get());

    const std::set<GameObject*> made{a, b, c};
    GameObject* d = Take();
    GameObject* e = Take();
    EXPECT_TRUE(made.count(d) && made.count(e)) << "no new object while idle ones exist";
    EXPECT_EQ(d, b) << "last in, first out";
    EXPECT_TRUE(d->activeInHierarchy());
    EXPECT_EQ(Idle(), 0u);

    // An emptied pool stays registered: the summary still lists TilePrefab, with 0 idle entries,
    // and the count of pools remains 1.
    EXPECT_EQ(Pool()->ToStringGameObjectPoolManager(), "Pool_List Count [1]\n==========\n[TilePrefab] => PoolManager : [0]\n==========\n");
    Pool()->UnusedGameObject(c, true);
    EXPECT_EQ(Pool()->Pool_List.at("TilePrefab")->ToString(), "PoolManager : [1]\n[TilePrefab]\n");
}

TEST_F(PoolAndEffectTest, PoolKeysAndMissingTemplates) {
    struct Case {
        const char* path;
        const char* key;
    };
    // The key is the part after the last slash without its extension, so a template gives the same
    // key with or without a folder. A path that ends in a slash, or an empty one, gives an empty
    // key.
    const Case cases[] = {{"Objects/TilePrefab", "TilePrefab"},
                          {"Objects/RewardParticle.prefab", "RewardParticle"},
                          {"TilePrefab", "TilePrefab"},
                          {"Objects/", ""},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(PoolManager::KeyOf(c.path), c.key) << c.path;
    WriteStages(1);
    BuildScene();
    // An empty key yields null instead of a pool without a name.
    EXPECT_EQ(Pool()->GetGameObject("Objects/", nullptr), nullptr);
    EXPECT_EQ(Pool()->GetGameObject("Objects/NoSuchThing", nullptr), nullptr);
    EXPECT_TRUE(LogMentions(log, "Objects/NoSuchThing"));
}

TEST_F(PoolAndEffectTest, AHandedOutTileStartsFresh) {
    WriteStage(1, {{Tile(-3, -3, 0, eTile::Tile_01), Tile(-2, -3, 0, eTile::Tile_01), Tile(-1, -3, 0, eTile::Tile_01)}});
    BuildScene();
    StartLevel();
    TileBase* t = TileAt(0, -3, -3);
    // From here to SetDisable the tile's state is moved off the values checked below, so a field
    // the reset forgets shows up as a failed check.
    t->hasCharacteristic = false;
    t->isExcludeSort = true;
    t->relatedTileList = {TileAt(0, -2, -3)};
    t->SetMove({5, 5, 0}, eDest::Undo, false);
    t->ColliderOn(false);
    t->transform()->SetLocalScale({0.3f, 0.3f, 1});
    t->faceRenderer()->SetColor({0.6f, 0.6f, 0.6f, 1});
    t->overlayRenderer()->SetColor(Color::white());
    t->overlayRenderer()->transform()->SetLocalPosition({0.5f, 0, -1});
    // Five seconds is far longer than the test runs, so this tween and the move to (5, 5) are both
    // unfinished when the tile is given back.
    Tweens::MoveY(t->transform(), 9, 5);
    t->SetDisable();
    EXPECT_FALSE(t->gameObject()->activeSelf());

    gm->tileList.clear();  // the board no longer owns them
    GameObject* again = Take();
    // The checks below read through t, so they mean something only if the object handed out is the
    // very one that was dirtied.
    ASSERT_EQ(again, t->gameObject()) << "the idle tile is reused";
    EXPECT_TRUE(t->hasCharacteristic);
    EXPECT_FALSE(t->isExcludeSort);
    EXPECT_FALSE(t->isMoving);
    EXPECT_TRUE(t->relatedTileList.empty());
    EXPECT_TRUE(t->collider()->enabled());
    EXPECT_EQ(t->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(t->faceRenderer()->color(), Color::white());
    EXPECT_EQ(t->overlayRenderer()->color(), Color::clear());
    EXPECT_EQ(t->overlayRenderer()->transform()->localPosition(), Vector3(0, 0, -1));
    EXPECT_EQ(t->destType, eDest::Take);
    EXPECT_FLOAT_EQ(t->timer, 1.0f);
    EXPECT_FLOAT_EQ(t->accumTime(), 0.0f);
    EXPECT_EQ(t->targetPos(), Vector3(0, 0, 0));
    t->transform()->SetPosition({1, 1, 0});
    // A surviving move would pull the tile towards (5, 5), and a surviving tween would pull y
    // towards 9; ten frames are enough for either to shift it from (1, 1).
    Engine::RunFrames(10);
    EXPECT_EQ(t->transform()->position(), Vector3(1, 1, 0)) << "the old move and animations are gone";
}

TEST_F(PoolAndEffectTest, FinishedEffectsAreReusedAndPlayingOnesAreNot) {
    // Two emitters of different length: the first is done by 0.05 + 0.2 = 0.25 s, while particles
    // of the second live 0.3 s. The effect as a whole has to wait for the longer one.
    stages.Write("ParticleSO/PopCircle.json",
                 R"({"particle":"Effects/PopCircle","emitters":[{"burstCount":4,"duration":0.05,"lifetimeMin":0.2,"lifetimeMax":0.2},)"
                 R"({"burstCount":2,"duration":0.05,"lifetimeMin":0.3,"lifetimeMax":0.3}]})");
    stages.Write("ParticleSO/Broken.json", R"({"emitters":[]})");
    WriteStages(1);
    BuildScene();
    EffectManager* fx = EffectManager::Instance();
    EXPECT_EQ(fx->particleDict.count("PopCircle"), 1u);
    EXPECT_EQ(fx->particleDict.count("Broken"), 0u) << "an asset without a template is left out";
    EXPECT_EQ(fx->GetParticle("NoSuchEffect", {0, 0, 0}), nullptr);

    IPooableParticle* first = fx->GetParticle("PopCircle", {100, 200, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->transform()->IsChildOf(ui->RootCvs())) << "shown on the scene's canvas";
    EXPECT_EQ(first->transform()->position(), Vector3(100, 200, 0));
    Engine::Step();
    IPooableParticle* second = fx->GetParticle("PopCircle", {300, 200, 0});
    EXPECT_NE(second, first) << "the first is still playing";
    EXPECT_EQ(fx->curActivedParticlesDict.at("PopCircle").size(), 2u);

    // With the single step before it, the first instance is now about 0.27 s old: past the end of
    // its short emitter, but inside the 0.3 s life of the long one's particles.
    RunSeconds(0.25f);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "its longer emitter still plays";
    RunSeconds(0.2f);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "a finished effect switches itself off";
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // Both instances are idle now, so the choice shows the order of search: the older one wins,
    // and the list stays at two because nothing new is made.
    EXPECT_EQ(fx->GetParticle("PopCircle", {0, 0, 0}), first) << "the first finished instance is reused";
    EXPECT_TRUE(first->IsPlaying()) << "and plays again";
    EXPECT_EQ(fx->curActivedParticlesDict.at("PopCircle").size(), 2u);
}

TEST_F(PoolAndEffectTest, TheShippedEffectsBuildPlayAndFinish) {
    // The fixture's test root, overlays and remembered stage counts are dropped before the scene
    // is built, so that the scene reads the shipped assets.
    Resources::SetRoot(savedRoot);
    Resources::ClearOverlays();
    Util::ForgetStageCounts();
    BuildScene();
    EffectManager* fx = EffectManager::Instance();
    for (const char* key : {"PopCircle", "FlowerPop"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(fx->particleDict.count(key), 1u);
        EXPECT_TRUE(Templates::Has(fx->particleDict.at(key)));
        IPooableParticle* p = fx->GetParticle(key, {270, 480, 0});
        ASSERT_NE(p, nullptr);
        EXPECT_GE(p->gameObject()->GetComponentsInChildren<ParticleSystem>().size(), 2u) << "layered emitters";
        // No frame has run since GetParticle, so the particles must have been emitted by the call
        // itself.
        EXPECT_GT(p->particleSystem()->particleCount(), 0);
        RunSeconds(1.5f);
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "done within a second and a half";
    }
    EXPECT_FALSE(LogMentions(log, "ParticleSO")) << "the shipped assets are complete";
}
