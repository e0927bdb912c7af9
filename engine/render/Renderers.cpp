/*
 * Registers the fields of the render components for reflection and holds the working code of drawn
 * geometry, cameras and the sky. Enabled geometry enters a shared list that PrepareAll walks for
 * one world. Camera::Main and Sky::Drawn keep their last look-up and trust it while a change
 * counter per component type stands still; the lifecycle methods move that counter. The sky turns
 * its hour into a sun angle, light strength and colours, mostly through DayFactor.
 */
#include "engine/render/Renderers.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
// One list serves all worlds, so users must compare the world themselves. As a function's static
// it is built on first use, whatever the order in which other globals start.
std::vector<DrawnGeometry*>& LiveGeometry() {
    static std::vector<DrawnGeometry*> live;
    return live;
}
}  // namespace

namespace eng {
void DrawnGeometry::OnEnable() { LiveGeometry().push_back(this); }
void DrawnGeometry::OnDisable() { std::erase(LiveGeometry(), this); }
// A world torn down whole sends no disables.
DrawnGeometry::~DrawnGeometry() { std::erase(LiveGeometry(), this); }
void DrawnGeometry::PrepareAll(const World& world) {
    auto& live = LiveGeometry();
    // Walked by index with the size read afresh each time, so geometry enabled by a
    // PrepareForDrawing call can grow the list without breaking the loop.
    for (size_t i = 0; i < live.size(); ++i)
        if (&live[i]->GetWorld() == &world) live[i]->PrepareForDrawing();
}
}  // namespace eng

CARSHOP_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("mergeWhileMoving", &MeshRenderer::mergeWhileMoving);
}

CARSHOP_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewportPosition", &Camera::viewportPosition)
        .Field("viewportSize", &Camera::viewportSize);
}

CARSHOP_COMPONENT(BlurEffect) {
    t.Field("blurSize", &BlurEffect::blurSize).Field("iterations", &BlurEffect::iterations);
}

CARSHOP_COMPONENT(AmbientOcclusionEffect) {
    t.Field("intensity", &AmbientOcclusionEffect::intensity).Field("radius", &AmbientOcclusionEffect::radius);
}

CARSHOP_COMPONENT(Light) {
    // The reflected name is lightType although the member is called type.
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

CARSHOP_COMPONENT(Projector) {
    t.Field("material", &Projector::material)
        .Field("orthographic", &Projector::orthographic)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("nearClip", &Projector::nearClip)
        .Field("farClip", &Projector::farClip)
        .Field("fieldOfView", &Projector::fieldOfView);
}

CARSHOP_COMPONENT(LensFlare) {
    t.Field("brightness", &LensFlare::brightness)
        .Field("color", &LensFlare::color)
        .Field("fadeSpeed", &LensFlare::fadeSpeed)
        .Field("size", &LensFlare::size);
}

CARSHOP_COMPONENT(Sky) {
    t.Field("hour", &Sky::hour)
        .Field("advanceTime", &Sky::advanceTime)
        .Field("dayLengthMinutes", &Sky::dayLengthMinutes)
        .Field("sunriseHour", &Sky::sunriseHour)
        .Field("sunsetHour", &Sky::sunsetHour)
        .Field("sun", &Sky::sun)
        .Method("SetHour", &Sky::SetHour);
}

namespace eng {

namespace {

// A look-up over the whole object tree, kept until one of its kind of component comes, goes or
// is switched. The pointer stays valid while the count stands still: its going moves the count.
template <class T>
struct Found {
    // One counter per component type, shared by all worlds. It starts at 1 while `at` starts at 0,
    // so a look-up never made cannot pass as fresh.
    static inline unsigned long long changes = 1;
    const World* world = nullptr;
    unsigned long long at = 0;
    T* result = nullptr;
    bool byTag = false;
    bool Fresh(const World* w) const { return world == w && at == changes; }
    void Keep(const World* w, T* r) {
        world = w;
        at = changes;
        result = r;
    }
};

Found<Camera> mainCamera;
Found<Sky> drawnSky;

}  // namespace

// Answers from the kept look-up when it can. Otherwise it searches the tagged objects first, then
// all cameras, and keeps the outcome, even when that is null.
Camera* Camera::Main() {
    World* w = World::CurrentPtr();
    if (!w) return nullptr;
    if (mainCamera.Fresh(w)) {
        Camera* c = mainCamera.result;
        if (!c) return nullptr;
        // A tag or target texture can change without moving the counter, so the condition that won
        // the camera its place is tested again. If it fails, the search below runs anew.
        if (mainCamera.byTag ? c->GetObject().tag == "MainCamera" : !c->targetTexture) return c;
    }
    // A tagged camera is accepted even with a target texture; only the fallback search demands one
    // that draws to the screen.
    for (Object* o : w->FindObjectsWithTag("MainCamera"))
        if (auto c = o->GetComponent<Camera>(); c && c->Enabled()) {
            mainCamera.Keep(w, c);
            mainCamera.byTag = true;
            return c;
        }
    mainCamera.byTag = false;
    for (Camera* c : w->FindComponents<Camera>())
        if (c->Enabled() && !c->targetTexture) {
            mainCamera.Keep(w, c);
            return c;
        }
    mainCamera.Keep(w, nullptr);
    return nullptr;
}

// An override that adds a camera lifecycle step must keep moving the counter: Main could otherwise
// return a destroyed camera.
void Camera::Awake() { ++Found<Camera>::changes; }
void Camera::OnEnable() {
    ++Found<Camera>::changes;
    DrawnComponent::OnEnable();
}
void Camera::OnDisable() {
    ++Found<Camera>::changes;
    DrawnComponent::OnDisable();
}
void Camera::OnDestroy() {
    ++Found<Camera>::changes;
    DrawnComponent::OnDestroy();
}

Sky* Sky::Drawn(const World& world) {
    if (drawnSky.Fresh(&world)) return drawnSky.result;
    Sky* sky = nullptr;
    for (auto& r : world.Roots())
        if ((sky = r->GetComponentInChildren<Sky>())) break;
    // The search stops at the first sky found, enabled or not. If that one is disabled the result
    // is null, and a second sky further on is not tried.
    if (sky && !sky->Enabled()) sky = nullptr;
    drawnSky.Keep(&world, sky);
    return sky;
}

void Sky::Awake() { ++Found<Sky>::changes; }
void Sky::OnEnable() { ++Found<Sky>::changes; }
void Sky::OnDisable() { ++Found<Sky>::changes; }
void Sky::OnDestroy() { ++Found<Sky>::changes; }

void Sky::SetHour(float h) {
    // fmod keeps the sign of its input, so negative hours need the extra day: 25 becomes 1, and -1
    // becomes 23.
    h = std::fmod(h, 24.0f);
    if (h < 0) h += 24.0f;
    hour = h;
    UpdateSun();
}

void Sky::Update() {
    if (!advanceTime || dayLengthMinutes <= 0) return;
    // Real seconds become game hours. With a 24 minute day, one second adds 24 / 1440 = 1/60 of an
    // hour, which is one game minute.
    float h = std::fmod(hour + Time::DeltaTime() * 24.0f / (dayLengthMinutes * 60.0f), 24.0f);
    hour = h < 0 ? h + 24.0f : h;
    UpdateSun(false);
}

static float DayFactor(const Sky& s) {
    // 0 at night, 1 at noon, smooth through dawn and dusk.
    float span = s.sunsetHour - s.sunriseHour;
    if (span <= 0) return 1;
    float t = (s.hour - s.sunriseHour) / span;
    if (t <= 0 || t >= 1) {
        float toDawn = std::fabs(s.hour - s.sunriseHour), toDusk = std::fabs(s.hour - s.sunsetHour);
        float d = std::fmin(toDawn, toDusk);
        // The last hour before sunrise and the first after sunset hold a faint glow. With sunrise
        // at 6.5, hour 6 gives 0.5 * 0.15 = 0.075. It reaches 0.15 at the horizon, where the
        // daytime curve begins, so there is no jump.
        return d < 1 ? (1 - d) * 0.15f : 0.0f;
    }
    return 0.15f + 0.85f * std::sin(t * Pi);
}

void Sky::UpdateSun(bool turn) {
    Light* l = sun.Get();
    if (!l) return;
    float span = sunsetHour - sunriseHour;
    // The share of daylight gone by: 0 at sunrise, 1 at sunset, outside that range at night. An
    // empty or reversed day counts as noon.
    float t = span > 0 ? (hour - sunriseHour) / span : 0.5f;
    const bool night = !IsDay();
    // Sun elevation from the east horizon over to the west. At night the light is the moon's,
    // high enough over the streets to show their shapes.
    float elevation = std::fmax(5.0f, std::fmin(175.0f, t * 180.0f));
    // A span of 24 leaves no night, and the division below would be by zero.
    if (night && span > 0 && span < 24) {
        // Adding 24 carries the count past midnight. With sunset at 19.5 and sunrise at 6.5, hour
        // 1 is 5.5 hours into an 11 hour night: halfway, so the moon stands at its highest, 25 +
        // 35 = 60 degrees.
        float since = std::fmod(hour - sunsetHour + 24.0f, 24.0f);
        elevation = 25.0f + 35.0f * std::sin(Clamp01(since / (24.0f - span)) * Pi);
    }
    // An advancing day turns the sun by a quarter of a degree at a time: finer steps do not show
    // in the shading, and each turn moves the light's transform and what hangs off it.
    constexpr float kVisibleStep = 0.25f;
    // Elevation is never below 5, so the initial -1 means not yet turned and forces the first
    // turn. The comparison is with the last angle applied, not the last frame's, so small steps
    // add up until they show.
    if (turn || sunElevation < 0 || std::fabs(elevation - sunElevation) >= kVisibleStep) {
        l->GetObject().SetEulerAngles({elevation, -30.0f, 0});
        sunElevation = elevation;
    }
    float day = DayFactor(*this);
    if (night) {
        // Cool moonlight, brightening from the dusk's last light.
        l->intensity = 0.2f + 0.1f * day;
        l->color = Color{0.62f, 0.72f, 1.0f, 1};
        return;
    }
    l->intensity = 0.05f + 1.05f * day;
    // 0 at either horizon and 1 at midday. Doubled below, it reaches the full daylight colour a
    // quarter of the way through the day: t = 0.25 gives 0.5, then 1.
    float warm = 1 - std::fabs(2 * t - 1);
    l->color = Lerp(Color{1.0f, 0.62f, 0.38f, 1}, Color{1.0f, 0.97f, 0.92f, 1}, Clamp01(warm * 2));
}

// With sunrise at 6.5, hour 7.25 is 0.75 hours away and gives 1 - 0.75 / 1.5 = 0.5.
float Sky::Twilight() const {
    float toDawn = std::fabs(hour - sunriseHour), toDusk = std::fabs(hour - sunsetHour);
    return Clamp01(1 - std::fmin(toDawn, toDusk) / 1.5f);
}

Color Sky::SkyColor() const {
    float d = DayFactor(*this);
    return Lerp(Color{0.02f, 0.03f, 0.08f, 1}, Color{0.42f, 0.62f, 0.9f, 1}, d);
}

Color Sky::AmbientColor() const {
    float d = DayFactor(*this);
    return Lerp(Color{0.06f, 0.07f, 0.12f, 1}, Color{0.45f, 0.48f, 0.52f, 1}, d);
}

// Unlike Drawn, this asks the current world directly and keeps no result of its own. It is null
// when there is no current world.
Sky* Sky::Current() {
    World* w = World::CurrentPtr();
    return w ? w->FindComponent<Sky>() : nullptr;
}

}  // namespace eng
