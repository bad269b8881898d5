#pragma once
// Small scenes of boxes for the physics query tests.
#include "engine/EngineFixture.h"

#include "core/GameObject.h"
#include "physics2d/BoxCollider2D.h"
#include "physics2d/Physics2D.h"

#include <string>
#include <vector>

class PhysicsTest : public EngineTest {
protected:
    // A box collider of `size` on a new object placed at world position `pos`.
    static tn::BoxCollider2D* Box(const std::string& name, tn::Vector3 pos, tn::Vector2 size = {1, 1},
                                  tn::Transform* parent = nullptr) {
        tn::GameObject* go = tn::GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<tn::BoxCollider2D>();
        c->SetSize(size);
        return c;
    }
    static std::vector<std::string> Names(const std::vector<tn::BoxCollider2D*>& colliders) {
        std::vector<std::string> out;
        for (auto* c : colliders) out.push_back(c->gameObject()->name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<tn::RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->gameObject()->name);
        return out;
    }
};
