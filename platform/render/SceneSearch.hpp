#pragma once
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

// Every enabled component of type T on a shown object of the scene, then of the surviving objects,
// in scene order.
template <class T, class F>
void forEachEnabled(const Scene& scene, F&& fn) {
    auto walk = [&](const Scene& s) {
        s.forEachObject([&](SceneObject& o) {
            if (o.destroyed() || !o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) fn(*t);
        });
    };
    walk(scene);
    const Scene& survivors = scene.engine().persistentScene();
    if (&survivors != &scene) walk(survivors);
}

template <class T>
T* firstEnabled(const Scene& scene) {
    T* found = nullptr;
    forEachEnabled<T>(scene, [&](T& t) {
        if (!found) found = &t;
    });
    return found;
}

}  // namespace zibu::rt
