/*
 * Replays a saved run as a pale, translucent copy of the current vehicle and shows the time
 * difference at checkpoints. RunStarted() clears the previous run, decides whether to race a
 * ghost, loads its file and builds or reuses the copy. From then on update() poses the copy by the
 * run clock and shows new splits, until RunFinished() hides it. An empty recording_ is the off
 * state, in which update() does nothing.
 */
#include "game/ghosts/ghost_playback.hpp"

#include <map>

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/ghosts/ghost_recorder.hpp"
#include "game/ghosts/run_clock.hpp"
#include "game/ghosts/run_time.hpp"

namespace game {

namespace {

constexpr eng::Vec4 kBehind{0.95f, 0.32f, 0.28f, 1.0f};
constexpr eng::Vec4 kAhead{0.35f, 0.9f, 0.4f, 1.0f};
constexpr eng::Vec3 kGhostTint{0.7f, 0.85f, 1.0f};

using Materials = std::map<const eng::Material*, std::shared_ptr<eng::Material>>;

// A translucent, pale copy of a material, made once per original.
std::shared_ptr<eng::Material> ghostMaterial(const std::shared_ptr<eng::Material>& original,
                                             Materials& made) {
    // Keyed by the original's address, so parts that share a material share its copy too. Parts
    // without a material share one entry, based on white.
    auto& copy = made[original.get()];
    if (!copy) {
        const eng::Vec4 c = original ? original->color() : eng::Vec4(1.0f);
        // Halfway between the colour and the tint: pure red (1, 0, 0) becomes (0.85, 0.425, 0.5).
        const eng::Vec3 pale = glm::mix(eng::Vec3(c), kGhostTint, 0.5f);
        copy = eng::Material::create("Ghost", eng::Vec4(pale, GhostPlayback::GhostAlpha));
    }
    return copy;
}

// Copies the drawn part of `from` (its active objects with their meshes)
// under `to`, keeping names and local poses.
void copyLook(eng::Engine& engine, const eng::SceneObject& from, eng::SceneObject& to, Materials& made) {
    for (const eng::SceneObject* child : from.children()) {
        // Skips an inactive object together with everything below it.
        if (!child->activeSelf()) continue;
        eng::SceneObject& copy = engine.createObject(child->name(), &to);
        copy.setLocalPosition(child->localPosition());
        copy.setLocalRotation(child->localRotation());
        copy.setLocalScale(child->localScale());
        // The object is created even when it draws nothing, so the poses of its children still add
        // up and wheels can be found by name.
        if (const auto* mesh = child->get<eng::MeshRenderer>(); mesh && mesh->enabled() && mesh->mesh) {
            copy.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
                r.mesh = mesh->mesh;
                r.material = ghostMaterial(mesh->material, made);
                r.castShadows = false;
            });
        }
        copyLook(engine, *child, copy, made);
    }
}

// Searches depth first and returns the first match, or null when there is none.
eng::SceneObject* findBelow(eng::SceneObject& root, std::string_view name) {
    for (eng::SceneObject* c : root.children()) {
        if (c->name() == name) return c;
        if (eng::SceneObject* found = findBelow(*c, name)) return found;
    }
    return nullptr;
}

}  // namespace

void GhostPlayback::RunStarted() {
    // Cleared before the early returns below, so a run without a ghost does not show the previous
    // one.
    recording_.reset();
    splitsShown_ = 0;
    HideSplit();
    if (ghost_) ghost_->setActive(false);
    if (!runClock || !gpController || !gpController->CurrentVehicle) return;
    eng::Engine& e = engine();
    eng::Store& store = e.store();
    const bool asked = store.getInt(keys::GhostRaceNext) == 1;
    // The request counts for one run only. It also overrides the GhostOff setting for that run.
    if (asked) store.setInt(keys::GhostRaceNext, 0);
    if (store.getInt(keys::GhostOff) == 1 && !asked) return;
    if (e.config().persistentDataPath.empty()) return;
    const int level = runClock->level(), vehicle = runClock->vehicle(), mode = runClock->mode();
    const auto file = ghostFileOf(e, level, vehicle, mode);
    GhostReadResult read = readGhostFile(file, ghostExpectationOf(e, level, vehicle, mode));
    if (!read.recording) {
        // A missing file carries no error text and passes silently; only a refused file is logged.
        if (!read.error.empty())
            eng::log::warningf("Ghost file {} refused: {}; racing without a ghost", file.string(),
                               read.error);
        return;
    }
    recording_ = std::move(read.recording);
    // The copy is rebuilt only when the vehicle object has changed.
    if (ghostOf_.get() != gpController->CurrentVehicle.get()) buildGhost(*gpController->CurrentVehicle);
    if (ghost_) ghost_->setActive(true);
    // Places the ghost at its first sample at once, without waiting for the clock to run.
    pose(0);
}

void GhostPlayback::buildGhost(const eng::SceneObject& vehicle) {
    if (ghost_) ghost_->destroy();
    eng::Engine& e = engine();
    eng::SceneObject& root = e.createObject("Ghost");
    Materials made;
    copyLook(e, vehicle, root, made);
    ghost_ = &root;
    ghostOf_ = const_cast<eng::SceneObject*>(&vehicle);
    front_[0] = findBelow(root, "Wheel0");
    // Wheel2 tells the layouts apart. With it, wheels 0 and 1 are front and 2 and 3 rear; without
    // it, wheel 0 is front and wheel 1 rear.
    front_[1] =
        vehicle.findChild("Wheel2") ? findBelow(root, "Wheel1") : nullptr;  // a car's second front wheel
    rear_[0] = findBelow(root, "Wheel2");
    rear_[1] = rear_[0] ? findBelow(root, "Wheel3") : findBelow(root, "Wheel1");
}

void GhostPlayback::pose(uint32_t ms) {
    if (!recording_ || !ghost_ || recording_->samples.empty()) return;
    const auto& samples = recording_->samples;
    const uint32_t last = static_cast<uint32_t>(samples.size() - 1);
    // At 1020 ms this gives samples 20 and 21 with t = 0.4. Past the end both indices stop at the
    // last sample and t is 0, so the ghost holds its final pose.
    const uint32_t i = std::min(ms / kGhostSampleIntervalMs, last);
    const uint32_t j = std::min(i + 1, last);
    const float t =
        i == j ? 0.0f : static_cast<float>(ms - i * kGhostSampleIntervalMs) / kGhostSampleIntervalMs;
    const GhostSample& a = samples[i];
    const GhostSample& b = samples[j];
    ghost_->setPosition(glm::mix(a.position, b.position, t));
    ghost_->setRotation(glm::slerp(a.rotation, b.rotation, t));
    const eng::Quat front = glm::slerp(a.frontWheel, b.frontWheel, t);
    const eng::Quat rear = glm::slerp(a.rearWheel, b.rearWheel, t);
    for (auto& w : front_)
        if (w) w->setLocalRotation(front);
    for (auto& w : rear_)
        if (w) w->setLocalRotation(rear);
}

void GhostPlayback::update() {
    if (!recording_ || !runClock) return;
    if (runClock->running()) pose(runClock->elapsedMs());
    // Shows one split per frame at most; the counter catches up over the next frames if several
    // are due.
    if (runClock->checkpointMs().size() > splitsShown_) showSplit();
}

void GhostPlayback::showSplit() {
    // Counted before the checks, so a checkpoint that cannot be shown is passed over and not tried
    // again every frame.
    const size_t k = splitsShown_++;
    if (!recording_ || k >= recording_->checkpointMs.size() || !SplitText) return;
    // Widened to signed before subtracting, as unsigned values would wrap when the player is
    // ahead: 41200 - 42000 must give -800. A tie takes the ahead colour.
    const int64_t delta =
        static_cast<int64_t>(runClock->checkpointMs()[k]) - static_cast<int64_t>(recording_->checkpointMs[k]);
    SplitText->text = formatSplit(delta);
    SplitText->color = delta > 0 ? kBehind : kAhead;
    if (SplitPanel) SplitPanel->setActive(true);
    // Cancels the hide still pending from an earlier split, which would otherwise close this one
    // too soon.
    cancelInvoke("HideSplit");
    invoke("HideSplit", SplitSeconds);
}

void GhostPlayback::HideSplit() {
    if (SplitPanel) SplitPanel->setActive(false);
}

void GhostPlayback::RaceYourGhost() {
    // Must be stored before the restart, because the next RunStarted() reads it.
    engine().store().setInt(keys::GhostRaceNext, 1);
    if (gpController) gpController->RestartButtonPressed();
}

void GhostPlayback::RunFinished() {
    // The copy is only hidden, so the next run with the same vehicle can reuse it.
    if (ghost_) ghost_->setActive(false);
    recording_.reset();
}

}  // namespace game
