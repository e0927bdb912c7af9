#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class VehicleController;
class Template;
class Collider;
}  // namespace eng
class MenuController;

// On the player car: tracks when it leaves and meets the ground, notes what a flight touches,
// and hands every trigger volume the car enters or leaves to the scene's controller by its tag.
class CarCollision : public eng::Component {
   public:
    eng::Ref<MenuController> menuController;
    eng::Ref<eng::VehicleController> vehicleController;
    bool grounded = false;
    bool firstTimeGrounded = false;
    bool touched = false;
    eng::Ref<eng::Object> boosterObject;
    eng::Ref<eng::Object> g;
    int i = 0;
    std::shared_ptr<eng::Template> pointBoxRigidbody;
    std::shared_ptr<eng::Template> antiBoxRigidbody;

    // The free-roam controller tells the car it is there (before the first frame).
    void SetMenuController();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

   private:
    void Smash(eng::Object& box, std::shared_ptr<eng::Template>& cache, const char* templatePath);
    void Explode(eng::Object& barrel, float force);
    void Restart(eng::Object& zone);
};
