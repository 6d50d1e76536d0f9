// A steady frame of a lit, shadowed scene with moving things, headlights and
// widgets allocates nothing: the renderer reads the engine's live lists into
// storage it keeps and walks no scene.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/selectable.hpp"  // complete type for the clone of Graphic's reference
#include "engine/widgets/text.hpp"
#include "gl_test_support.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the program goes through here; only those made while
// `counting` is on are counted. Not under AddressSanitizer, whose own
// operator new the libraries' allocations go through (this test skips there).
#if !defined(__SANITIZE_ADDRESS__)
#define COUNTS_ALLOCATIONS 1
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using eng::Vec3;
using eng::Vec4;

class SteadyFrame : public gltest::GlScene {};

TEST_F(SteadyFrame, AHundredSteadyFramesAllocateNothing) {
#if !defined(COUNTS_ALLOCATIONS)
    GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
#endif
    eng::SceneObject* mover = nullptr;
    draw([&](eng::Scene& s) {
        eng::RenderSettings::of(s.engine()).reset();
        auto& cam = s.create("Camera");
        cam.setPosition(Vec3(0, 12, -20));
        cam.lookAt(Vec3(0, 0, 0), Vec3(0, 1, 0));
        cam.add<eng::Camera>();
        auto& sun = s.create("Sun");
        sun.lookAt(Vec3(0.5f, -1.0f, 0.3f), Vec3(0, 1, 0));
        sun.add<eng::Light>();
        auto& lamp = s.create("Lamp");
        lamp.setPosition(Vec3(0, 3, -6));
        lamp.add<eng::Light>([](eng::Light& l) {
            l.type = eng::LightType::Spot;
            l.range = 30.0f;
        });
        for (int i = 0; i < 30; ++i) {
            auto& o = s.create("Static");
            o.setPosition(Vec3(static_cast<float>(i % 6) * 4 - 10, 0.5f, static_cast<float>(i / 6) * 4 - 8));
            o.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
                r.set(eng::Mesh::box(Vec3(1.5f)), Vec4(0.6f, 0.5f, 0.4f, 1));
                r.isStatic = true;
            });
        }
        mover = &s.create("Mover");
        mover->add<eng::MeshRenderer>(
            [](eng::MeshRenderer& r) { r.set(eng::Mesh::sphere(1.0f), Vec4(1, 0, 0, 1)); });
        auto& canvas = s.create("Canvas");
        canvas.add<eng::ui::Canvas>();
        auto& label = s.create("Label", &canvas);
        label.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) { r.sizeDelta = {200, 40}; });
        label.add<eng::ui::Image>();
        label.add<eng::ui::Text>([](eng::ui::Text& t) { t.text = "Two lines\nof text"; });
    });
    // Warm up: vertex buffers, text pictures, shader uniforms, list storage.
    for (int i = 0; i < 20; ++i) {
        mover->setPosition(Vec3(std::sin(i * 0.1f) * 5, 2, 0));
        h->frame();
    }
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
        mover->setPosition(Vec3(std::sin(i * 0.1f) * 5, 2, 0));
        h->frame();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0) << "allocations in 100 steady frames";
    EXPECT_GT(renderer->stats().drawCalls, 2);
}

}  // namespace
