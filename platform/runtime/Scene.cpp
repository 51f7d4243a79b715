/*
 * Owns a tree of scene objects and runs the lifecycle hooks of their components through the
 * engine's guard. Components wait here for their start hook and destroyed objects for removal,
 * until runStarts and flushDestroyed empty those queues. Two counters tie the rest together:
 * structureVersion_ tells the tag index when to rebuild, liveVersion_ tells the update passes when
 * the set of running components may have changed. Objects built before activateAll get their hooks
 * from it, and teardown has to precede the destructor if onDestroy hooks are to run.
 */
#include "platform/runtime/Scene.hpp"

#include <algorithm>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

namespace {
// The runners know an owner only as a void pointer, so it must have been a Component pointer when
// handed to them. The engine and the text are kept by pointer and must outlive the sink.
RoutineRunner::ErrorSink sinkFor(Engine* engine, const char* what) {
    return [engine, what](const void* owner, const std::string& name, const std::string& msg) {
        engine->reportException(*static_cast<const Component*>(owner), std::string(what) + " " + name, msg);
    };
}
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      routines_(sinkFor(&engine, "routine")),
      scheduler_(sinkFor(&engine, "scheduled call")) {}

Scene::~Scene() {
    // Routine frames may hold references into components: end them before the objects go.
    routines_.clear();
    scheduler_.clear();
    roots_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    structureChanged();
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    ref.refreshActiveInHierarchy();
    return ref;
}

// The originals of one copy and what they became.
class Scene::Copy : public CopyMap {
  public:
    SceneObject* object(const SceneObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? const_cast<SceneObject*>(original) : it->second;
    }
    Component* component(const Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? const_cast<Component*>(original) : it->second;
    }
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

std::unique_ptr<SceneObject> Scene::cloneObject(const SceneObject& templ, SceneObject* parent, Copy& map) {
    auto obj = std::make_unique<SceneObject>(*this, templ.name_);
    map.objects[&templ] = obj.get();
    obj->tag_ = templ.tag_;
    obj->active_ = templ.active_;
    obj->transform_ = templ.transform_;
    obj->parent_ = parent;
    for (auto& c : templ.components_) {
        auto copy = c->clone();
        copy->object_ = obj.get();
        // Whatever clone carried over, the copy has not lived yet: with awoken_ left true it would
        // never get awake, and with startQueued_ left true queueStart would turn it away.
        copy->awoken_ = copy->started_ = copy->startQueued_ = false;
        map.components[c.get()] = copy.get();
        obj->components_.push_back(std::move(copy));
    }
    for (auto& ch : templ.children_) obj->children_.push_back(cloneObject(*ch, obj.get(), map));
    return obj;
}

SceneObject& Scene::instantiate(const SceneObject& templ, SceneObject* parent) {
    Copy map;
    auto obj = cloneObject(templ, parent, map);
    // Only after the whole subtree is copied, since a component may refer to an object cloned
    // after it. The map is unordered, so relinkCopy must not count on another copy being relinked
    // first.
    for (auto& [original, copy] : map.components) copy->relinkCopy(map);
    SceneObject& ref = *obj;
    structureChanged();
    if (parent)
        parent->children_.push_back(std::move(obj));
    else
        roots_.push_back(std::move(obj));
    ref.refreshActiveInHierarchy();
    if (activated_ && ref.activeInHierarchy()) ref.activate();
    return ref;
}

void Scene::destroy(SceneObject& obj) {
    // Also turns away descendants of an object already marked: destroying a parent and then its
    // child queues the parent alone.
    if (obj.destroyed_) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.destroyed_ = true;
        for (auto& ch : o.children_) mark(*ch);
    };
    // Hooks see the object as it was until the end of the frame; only then is it switched off.
    pendingDestroy_.push_back(&obj);
    // The objects stay in the component lists and tag index until the flush; readers of both check
    // destroyed_ themselves.
    mark(obj);
    liveChanged();
}

void Scene::flushDestroyed() {
    // Loops because an onDisable or onDestroy hook may destroy further objects; those land in the
    // emptied pendingDestroy_ and go in the next round.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (SceneObject* obj : batch) {
            // Skip objects whose ancestor in this batch already took them away.
            bool underAnother = false;
            // With child and then parent destroyed in one frame the batch is {child, parent}:
            // child is skipped and goes with parent's subtree, so its hooks run once.
            for (SceneObject* p = obj->parent_; p; p = p->parent_)
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) underAnother = true;
            if (underAnother) continue;

            const bool wasActive = [&] {
                for (const SceneObject* o = obj; o; o = o->parent_)
                    if (!o->active_) return false;
                return true;
            }();
            std::vector<Component*> comps;
            std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
                for (auto& c : o.components_) comps.push_back(c.get());
                for (auto& ch : o.children_) collect(*ch);
            };
            collect(*obj);
            if (wasActive && activated_) obj->deactivate();
            for (Component* c : comps) {
                if (c->awoken_) engine_->guard(*c, "onDestroy", [&] { c->onDestroy(); });
                // After onDestroy, so that a routine or call the hook itself started is ended too,
                // before its owner is freed.
                routines_.stopAll(c);
                scheduler_.cancelAll(c);
            }
            // runStarts would otherwise follow a pointer to a freed component.
            pendingStarts_.erase(
                std::remove_if(
                    pendingStarts_.begin(), pendingStarts_.end(),
                    [&](Component* c) { return std::find(comps.begin(), comps.end(), c) != comps.end(); }),
                pendingStarts_.end());
            // Makes the component lists and the tag index rebuild before their next use, as both
            // hold bare pointers into the subtree.
            structureChanged();
            auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; }),
                       list.end());
        }
    }
}

SceneObject* Scene::find(const std::string& name) const {
    for (auto& r : roots_) {
        if (r->name_ == name) return r.get();
        if (auto* f = r->findDescendant(name)) return f;
    }
    return nullptr;
}

void Scene::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        fn(o);
        // By index, since fn may add children and reallocate the vector; ones added at the end are
        // visited in the same walk.
        for (std::size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

// The index holds objects in every state, so callers filter, and switching an object on or off
// costs no rebuild. The returned reference is good only until a later call rebuilds the index.
const std::vector<SceneObject*>& Scene::tagged(const std::string& tag) const {
    if (tagIndexVersion_ != structureVersion_) {
        tagIndex_.clear();
        forEachObject([&](SceneObject& o) {
            if (!o.tag_.empty()) tagIndex_[o.tag_].push_back(&o);
        });
        tagIndexVersion_ = structureVersion_;
    }
    static const std::vector<SceneObject*> none;
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? none : it->second;
}

std::vector<SceneObject*> Scene::findWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : tagged(tag))
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

SceneObject* Scene::findFirstWithTag(const std::string& tag) const {
    for (SceneObject* o : tagged(tag))
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

void Scene::queueStart(Component& c) {
    // Without the flag, an enable, disable and enable before the next runStarts would queue the
    // component twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void Scene::activateAll() {
    if (activated_) return;
    // Set before the hooks, so an object they instantiate or a component they attach is woken at
    // once instead of being missed by the snapshot.
    activated_ = true;
    // A snapshot: creation hooks may move a root to the survivors or add new roots.
    std::vector<SceneObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (SceneObject* r : roots)
        if (&r->scene() == this && r->active_ && !r->destroyed_) r->activate();
}

void Scene::runStarts() {
    // A start hook may enable or create more components; they queue into the emptied vector and
    // start in this same call.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (Component* c : batch) {
            // Cleared even when the component is passed over, or queueStart would refuse it once
            // it is enabled again.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
            // Set before the hook, so that switching the component off and on inside start does
            // not queue it a second time. The live version moves because live reads started_.
            c->started_ = true;
            liveChanged();
            engine_->guard(*c, "start", [&] { c->start(); });
        }
    }
}

void Scene::collectComponents(const SceneObject& o) {
    for (auto& c : o.components_) {
        components_.push_back(c.get());
        const unsigned hooks = c->frameHooks();
        if (hooks & Component::kUpdateHook) updaters_.push_back(c.get());
        if (hooks & Component::kFixedUpdateHook) fixedUpdaters_.push_back(c.get());
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) collectComponents(*o.children_[i]);
}

const std::vector<Component*>& Scene::allComponents(unsigned hook) {
    if (componentsDirty_) {
        components_.clear();
        updaters_.clear();
        fixedUpdaters_.clear();
        for (std::size_t i = 0; i < roots_.size(); ++i) collectComponents(*roots_[i]);
        componentsDirty_ = false;
    }
    if (hook == Component::kUpdateHook) return updaters_;
    if (hook == Component::kFixedUpdateHook) return fixedUpdaters_;
    return components_;
}

// A template rather than a std::function: the update pass calls it for every live component of
// every frame.
template <class F>
void Scene::forEachComponent(unsigned hook, F&& fn) {
    // Objects made during the pass wait for the next frame: the list is walked up to its length at
    // the start, and only this walk rebuilds it, so it stays put meanwhile (a pass started from
    // inside another works on a list of its own). Components of objects destroyed during it stay
    // allocated until the end of the frame.
    if (inPass_) {
        // A private list, because allComponents or live could otherwise rewrite the vectors the
        // outer pass is indexing.
        std::vector<Component*> comps;
        forEachObject([&](SceneObject& o) {
            for (auto& c : o.components_)
                if (c->frameHooks() & hook) comps.push_back(c.get());
        });
        for (Component* c : comps)
            if (c->started_ && c->isActiveAndEnabled()) fn(*c);
        return;
    }
    const std::vector<Component*>& comps = allComponents(hook);
    inPass_ = true;
    struct Fin {
        bool& flag;
        ~Fin() { flag = false; }
    } fin{inPass_};
    const std::size_t n = comps.size();
    // isActiveAndEnabled, inline: the lists hold every pooled object's components too.
    auto runs = [](const Component* c) {
        const SceneObject* o = c->object_;
        return c->started_ && c->enabled_ && o && !o->destroyed_ && o->activeInHierarchy_;
    };
    std::size_t from = 0;
    if (hook == Component::kUpdateHook || hook == Component::kFixedUpdateHook) {
        // Only those that would run, while nothing changes which; after a change the rest of the
        // pass walks the whole list again, so one switched on further down still runs this frame.
        // Every change of what `runs` reads moves the live version, so while it holds still the
        // live list needs no second look.
        const std::vector<std::uint32_t>& which = live(hook, comps);
        const std::uint64_t version = liveVersion_;
        // Say which is {0, 3, 7} and component 3 enables the already started 5: the version moves,
        // the loop stops before 7 with from at 4, and the plain walk below covers 4 to n - 1, so 5
        // and 7 both run while 0 and 3 do not run twice.
        for (const std::uint32_t i : which) {
            if (liveVersion_ != version) break;
            from = i + 1;
            fn(*comps[i]);
        }
        if (liveVersion_ == version) return;
    }
    for (std::size_t i = from; i < n; ++i)
        if (runs(comps[i])) fn(*comps[i]);
}

// Keeps positions in comps rather than pointers, so the pass knows where to resume. A rebuilt
// comps cannot leave them stale, since structureChanged moves liveVersion_ too.
const std::vector<std::uint32_t>& Scene::live(unsigned hook, const std::vector<Component*>& comps) {
    const bool update = hook == Component::kUpdateHook;
    std::vector<std::uint32_t>& which = update ? liveUpdaters_ : liveFixedUpdaters_;
    std::uint64_t& at = update ? liveUpdatersAt_ : liveFixedUpdatersAt_;
    if (at == liveVersion_) return which;
    which.clear();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        const Component* c = comps[i];
        const SceneObject* o = c->object_;
        if (c->started_ && c->enabled_ && o && !o->destroyed_ && o->activeInHierarchy_)
            which.push_back(static_cast<std::uint32_t>(i));
    }
    at = liveVersion_;
    return which;
}

void Scene::runUpdates() {
    forEachComponent(Component::kUpdateHook,
                     [&](Component& c) { engine_->guard(c, "update", [&] { c.update(); }); });
}

void Scene::runFixedUpdates() {
    forEachComponent(Component::kFixedUpdateHook,
                     [&](Component& c) { engine_->guard(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
}

void Scene::tickRoutinesAndCalls() {
    routines_.tick(engine_->clock());
    scheduler_.tick(engine_->clock());
}

// The onDisable hooks run before the first onDestroy, and no object is freed here, so an onDestroy
// hook can still reach the rest of the tree.
void Scene::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    for (auto& r : roots_)
        if (activated_ && r->activeInHierarchy()) r->deactivate();
    forEachObject([&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->awoken_) engine_->guard(*c, "onDestroy", [&] { c->onDestroy(); });
    });
    routines_.clear();
    scheduler_.clear();
    pendingStarts_.clear();
    pendingDestroy_.clear();
}

// Accepts any object of a tree and moves the root above it. No lifecycle hook runs, as the
// components simply go on under the other scene.
void Scene::moveRootTo(SceneObject& obj, Scene& other) {
    SceneObject* root = &obj;
    while (root->parent_) root = root->parent_;
    if (&root->scene() != this || &other == this) return;
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return;
    std::vector<Component*> comps;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        for (auto& c : o.components_) comps.push_back(c.get());
        for (auto& ch : o.children_) collect(*ch);
    };
    collect(*root);
    for (Component* c : comps) {
        routines_.moveOwnerTo(c, other.routines_);
        scheduler_.moveOwnerTo(c, other.scheduler_);
        // startQueued_ stays set because the component is still waiting, only in the other scene's
        // queue.
        if (c->startQueued_) {
            pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c),
                                 pendingStarts_.end());
            other.pendingStarts_.push_back(c);
        }
    }
    structureChanged();
    other.structureChanged();
    other.roots_.push_back(std::move(*it));
    roots_.erase(it);
    root->setSceneRecursive(other);
}

}  // namespace zibu::rt
