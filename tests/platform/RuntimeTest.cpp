/*
 * Pins down the life cycle the engine gives to components and scenes: which hook runs when, when
 * destruction and scene changes take effect, and what lookups find in between. Scenes are
 * registered as builder functions and loaded; the recorders in them write each hook to one list,
 * which the tests compare whole, so an extra, absent or misplaced call fails. Tests clear the list
 * after loading when only later calls matter. Changes asked for within a frame are often applied
 * at its end, hence the frames run between request and check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Engine.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

// Set by the fixture for the length of one test; the recorders skip writing while it is null.
std::vector<std::string>* gCalls = nullptr;

// Records every hook into the shared list as "name.hook".
class Recorder : public rt::ComponentOf<Recorder> {
  public:
    ZIBU_COMPONENT(Recorder)
    std::string id;
    bool throwInAwake = false;
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    void awake() override {
        rec("awake");
        if (throwInAwake) throw std::runtime_error("boom");
        // This second entry shows that the hook ran to its end; after a throw it is absent from
        // the list.
        rec("awake-end");
    }
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }
    void start() override { rec("start"); }
    void update() override {
        // Off by default, or each frame would add entries to the lists of tests that only care
        // about the other hooks.
        if (logUpdates) rec("update");
    }
    void onDestroy() override { rec("destroy"); }
    bool logUpdates = false;

  private:
    void rec(const char* h) {
        if (gCalls) gCalls->push_back(id + "." + h);
    }
};

// Holds a plain value so that lookups and copies can be told apart.
class Marker : public rt::ComponentOf<Marker> {
  public:
    ZIBU_COMPONENT(Marker)
    int value = 0;
};

class RuntimeTest : public EngineFixture {
  protected:
    RuntimeTest() { gCalls = &calls; }
    ~RuntimeTest() override { gCalls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(RuntimeTest, CreationOfEveryActiveObjectRunsBeforeAnyStart) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& a = s.createObject("A");
        a.addComponent<Recorder>("a");
        auto& b = a.addChild("B");
        b.addComponent<Recorder>("b");
        auto& off = s.createObject("Off");
        off.setActive(false);
        off.addComponent<Recorder>("off");
    });
    ASSERT_TRUE(engine->loadInitialScene("S"));
    frames(1);
    // Awake and enable come as a pair per object, parent before child, and both starts wait until
    // all of that is done. "off" appears nowhere because its object is inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.awake-end", "a.enable", "b.awake", "b.awake-end",
                                               "b.enable", "a.start", "b.start"}));
    // An inactive object is created when first activated; its start comes with the next frame.
    calls.clear();
    engine->activeScene()->find("Off")->setActive(true);
    // Activation runs awake and enable inside the call, before any frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"off.awake", "off.awake-end", "off.enable"}));
    frames(1);
    EXPECT_EQ(calls.back(), "off.start");
}

TEST_F(RuntimeTest, DeactivatingDisablesTheSubtreeAndReactivatingDoesNotCreateAgain) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& a = s.createObject("A");
        a.addComponent<Recorder>("a");
        a.addChild("B").addComponent<Recorder>("b");
    });
    engine->loadInitialScene("S");
    frames(1);
    calls.clear();
    auto* a = engine->activeScene()->find("A");
    a->setActive(false);
    // The child is inactive only through its parent: its own flag stays set, which is why it comes
    // back with the parent.
    EXPECT_FALSE(engine->activeScene()->find("B")->activeInHierarchy());
    EXPECT_TRUE(engine->activeScene()->find("B")->activeSelf());
    a->setActive(true);
    frames(1);
    // Disabling goes from the child up and enabling from the parent down. No awake or start
    // appears the second time, as both run once in a component's life.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.disable", "a.disable", "a.enable", "b.enable"}));
}

TEST_F(RuntimeTest, AThrowInAHookIsLoggedAndEndsOnlyThatHook) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& r = s.createObject("Bad").addComponent<Recorder>("bad");
        r.throwInAwake = true;
        s.createObject("Good").addComponent<Recorder>("good");
    });
    engine->loadInitialScene("S");
    frames(1);
    EXPECT_TRUE(log.contains("Exception in Recorder.awake on 'Bad': boom"));
    // Only "bad.awake-end" is absent: the component whose awake threw is still enabled and
    // started, and the next object is created as usual.
    EXPECT_EQ(calls, (std::vector<std::string>{"bad.awake", "bad.enable", "good.awake", "good.awake-end",
                                               "good.enable", "bad.start", "good.start"}));
}

TEST_F(RuntimeTest, DestructionIsDeferredToTheEndOfTheFrame) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& r = s.createObject("A").addComponent<Recorder>("a");
        r.logUpdates = true;
    });
    engine->loadInitialScene("S");
    frames(1);
    auto* a = engine->activeScene()->find("A");
    // This only marks the object; pointers to it hold until the end of the next frame run.
    engine->activeScene()->destroy(*a);
    EXPECT_NE(engine->activeScene()->find("A"), nullptr);  // still there within the frame
    calls.clear();
    frames(1);
    EXPECT_EQ(engine->activeScene()->find("A"), nullptr);
    // The recorder logs its updates, yet none appears: an object marked for destruction no longer
    // updates in its last frame. Disable comes before destroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.disable", "a.destroy"}));
}

// Switches other objects on or off from its own update, as a spawner or a pool does.
class Switcher : public rt::ComponentOf<Switcher> {
  public:
    ZIBU_COMPONENT(Switcher)
    std::vector<std::pair<rt::SceneObject*, bool>> changes;
    void update() override {
        for (auto& [o, on] : changes) o->setActive(on);
        // Each change is applied once; without this the next frames would repeat it and undo what
        // the test sets later.
        changes.clear();
    }
};

// Who updates follows every change at once, also in the middle of a frame's pass: an object switched
// on by an earlier one updates in that frame if it comes later in the scene, one switched off does not.
TEST_F(RuntimeTest, ObjectsSwitchedOnOrOffDuringTheUpdatePassAreSeenAtOnce) {
    engine->registerScene("S", [](rt::Scene& s) {
        s.createObject("Sw").addComponent<Switcher>();
        for (const char* name : {"A", "B", "C", "D"}) {
            auto& o = s.createObject(name);
            o.addComponent<Recorder>(name).logUpdates = true;
            // Switching off here, while the scene is still being built, comes before any hook, so
            // B and D are not yet awake when the test starts.
            if (name[0] == 'B' || name[0] == 'D') o.setActive(false);
        }
    });
    ASSERT_TRUE(engine->loadInitialScene("S"));
    frames(2);  // B and D never started: they are made and started once first switched on
    rt::Scene& scene = *engine->activeScene();
    // The switcher's object was created first, so it updates before A to D and its changes meet a
    // pass that still has them ahead.
    auto& sw = *scene.find("Sw")->getComponent<Switcher>();
    sw.changes = {{scene.find("B"), true}, {scene.find("C"), false}};
    calls.clear();
    frames(1);
    // B wakes inside the switcher's update but does not update yet, since it has not started. C is
    // switched off before its turn and misses the pass.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"B.awake", "B.awake-end", "B.enable", "C.disable", "A.update"}));
    calls.clear();
    frames(1);
    // B's start comes ahead of all updates of the frame, and from then on B updates in scene
    // order, after A.
    EXPECT_EQ(calls, (std::vector<std::string>{"B.start", "A.update", "B.update"}));
    // Switched on by the first updater, a started component further down updates in the same pass.
    sw.changes = {{scene.find("C"), true}, {scene.find("A"), false}};
    calls.clear();
    frames(1);
    // C started during the first frames, so it needs no new start and updates at once; A is
    // switched off before its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"C.enable", "A.disable", "B.update", "C.update"}));
}

TEST_F(RuntimeTest, LookupsTagsAndTemplateCopies) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& off = s.createObject("Off");
        off.setActive(false);
        off.addComponent<Marker>().value = 1;
        auto& on = s.createObject("On");
        on.setTag("Player");
        on.addComponent<Marker>().value = 2;
        on.addChild("Child").addComponent<Marker>().value = 3;
    });
    engine->loadInitialScene("S");
    auto& scene = *engine->activeScene();
    ASSERT_NE(scene.findFirst<Marker>(), nullptr);
    EXPECT_EQ(scene.findFirst<Marker>()->value, 2);  // inactive objects are skipped
    EXPECT_EQ(scene.findFirstWithTag("Player")->name(), "On");
    EXPECT_EQ(scene.find("On")->child("Child")->getComponent<Marker>()->value, 3);

    // Copies the whole subtree with tag and component values. The copy has its own components, as
    // the differing addresses below show.
    auto& copy = scene.instantiate(*scene.find("On"));
    EXPECT_EQ(copy.tag(), "Player");
    ASSERT_NE(copy.child("Child"), nullptr);
    EXPECT_EQ(copy.child("Child")->getComponent<Marker>()->value, 3);
    EXPECT_NE(copy.child("Child")->getComponent<Marker>(),
              scene.find("On")->child("Child")->getComponent<Marker>());
    EXPECT_EQ(scene.findWithTag("Player").size(), 2u);

    // Tag searches follow every change between them: activity, tags, parents and destruction.
    auto names = [&] {
        // Puts order and number of the matches into one string, so one comparison checks both.
        std::string out;
        for (rt::SceneObject* o : scene.findWithTag("Player")) out += o->name() + " ";
        return out;
    };
    scene.find("On")->setActive(false);
    EXPECT_EQ(names(), "On ");  // the copy, also named On
    scene.find("Off")->setActive(true);
    scene.find("Off")->setTag("Player");
    // Off comes first although it was tagged last: the result follows the order in the scene, not
    // that of tagging. The original On is still inactive and left out.
    EXPECT_EQ(names(), "Off On ");
    // Under Off the copy shares its parent's state, so switching Off off hides both tagged objects
    // from the search.
    copy.setParent(scene.find("Off"), true);
    scene.find("Off")->setActive(false);
    EXPECT_EQ(names(), "");
    scene.find("Off")->setActive(true);
    scene.destroy(copy);
    // Destruction waits for the end of the frame, so the search is only repeated after one has
    // run.
    frames(1);
    EXPECT_EQ(names(), "Off ");
    EXPECT_EQ(scene.findFirstWithTag("Player")->name(), "Off");
    scene.find("Off")->setTag("Untagged");
    EXPECT_EQ(scene.findFirstWithTag("Player"), nullptr);
}

TEST_F(RuntimeTest, SceneChangeEndsTheOldSceneButNotTheSurvivors) {
    engine->registerScene("A", [](rt::Scene& s) {
        s.createObject("Local").addComponent<Recorder>("local");
        s.createObject("Keeper").addComponent<Recorder>("keeper");
    });
    engine->registerScene("B", [](rt::Scene& s) { s.createObject("New").addComponent<Recorder>("new"); });
    engine->loadInitialScene("A");
    frames(1);
    // Moves the object into the persistent scene, which a scene change leaves alone.
    engine->dontDestroyOnLoad(*engine->activeScene()->find("Keeper"));
    calls.clear();
    EXPECT_TRUE(engine->loadScene("B"));
    EXPECT_EQ(engine->activeScene()->name(), "A");  // applied at the end of the frame
    frames(1);
    EXPECT_EQ(engine->activeScene()->name(), "B");
    // Nothing of "keeper" appears, so surviving causes no hooks. The old scene is torn down before
    // the new one wakes, and "new.start" is still to come because the swap closes the frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"local.disable", "local.destroy", "new.awake", "new.awake-end",
                                               "new.enable"}));
    EXPECT_NE(engine->persistentScene().find("Keeper"), nullptr);
    // The search covers the active scene alone, so this is the new recorder and not the keeper.
    EXPECT_NE(engine->activeScene()->findFirst<Recorder>(), nullptr);

    EXPECT_FALSE(engine->loadScene("Nowhere"));
    EXPECT_TRUE(log.contains("Scene 'Nowhere' does not exist"));
}

TEST_F(RuntimeTest, BackgroundLoadReportsDoneWhenTheSceneHasReplacedTheOld) {
    engine->registerScene("A", [](rt::Scene& s) { s.createObject("X"); });
    engine->registerScene("B", [](rt::Scene& s) { s.createObject("Y"); });
    engine->loadInitialScene("A");
    auto op = engine->loadSceneAsync("B");
    // The handle reports neither success nor failure until the swap.
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(engine->activeScene()->name(), "A");
    frames(1);  // the swap comes at the end of the first frame after the request
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine->activeScene()->name(), "B");

    auto bad = engine->loadSceneAsync("Missing");
    EXPECT_TRUE(bad->failed);
    engine->registerScene("Broken", [](rt::Scene&) { throw std::runtime_error("no content"); });
    // The failure is known as soon as the call returns, with no frame run: the builder's exception
    // is caught and logged rather than passed on.
    EXPECT_TRUE(engine->loadSceneAsync("Broken")->failed);
    EXPECT_TRUE(log.contains("Scene 'Broken' could not be built: no content"));
    // Failed requests must leave nothing pending that could replace the scene some frames later.
    frames(3);
    EXPECT_EQ(engine->activeScene()->name(), "B");
}

}  // namespace
