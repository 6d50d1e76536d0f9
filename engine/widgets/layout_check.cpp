/*
 * Works in two passes. The first walks the widgets in draw order and records each object that
 * shows something: where it is drawn, whether it can be pressed and whether it acts as a
 * full-screen shade. The later steps use only that list, in which a higher index means drawn later
 * and so on top. The index of the last shade splits it: widgets after it are tested against the
 * modal, and only they are paired for overlaps. Per-widget problems come first in the result,
 * overlaps last.
 */
#include "engine/widgets/layout_check.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/text_layout.hpp"
#include "engine/widgets/widget_group.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng::ui {
namespace {

// Below this opacity a graphic is not seen.
constexpr float kSeen = 0.02f;

// The pointers are borrowed from the scene, so a record holds good only while checkLayout runs and
// the objects stay alive.
struct Drawn {
    SceneObject* object = nullptr;
    SceneObject* canvas = nullptr;
    Rect rect;
    bool interactive = false;
    bool shade = false;
    const Text* text = nullptr;
};

// The opacity test is strict: an alpha of exactly kSeen counts as unseen, and so does a rectangle
// with no width or no height.
bool seen(const Graphic& g) {
    if (!g.visible()) return false;
    const Rect r = g.screenRect();
    return r.width > 0.0f && r.height > 0.0f && g.drawColor().a > kSeen;
}

bool interactive(const SceneObject& o) {
    for (const Selectable* s : o.getAll<Selectable>()) {
        if (s->isLive() && s->isInteractable()) return true;
    }
    return false;
}

// The walk starts at the object itself, so an object counts as below itself.
bool isBelow(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

// Rectangles that do not meet give a size of 0, never a negative one, so callers test the size.
// Spans 0..100 and 80..200 give x 80 and width 20; 0..100 and 150..200 give width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

const char* describe(LayoutProblem::Kind kind) {
    switch (kind) {
        case LayoutProblem::Kind::TextOverflow:
            return "text leaves its rectangle";
        case LayoutProblem::Kind::Overlap:
            return "interactive widgets overlap";
        case LayoutProblem::Kind::OffScreen:
            return "widget partly off-screen";
        case LayoutProblem::Kind::AboveModal:
            break;
    }
    return "widget drawn above a modal shade";
}

std::vector<LayoutProblem> checkLayout(Engine& engine) {
    const Vec2 screen = Screen::size();
    constexpr float kSlack = 0.5f;
    std::vector<Drawn> drawn;
    forEachWidgetInDrawOrder(engine, [&](SceneObject& o, Canvas& canvas) {
        Drawn d;
        d.object = &o;
        d.canvas = &canvas.object();
        bool any = false;
        for (const Graphic* g : o.getAll<Graphic>()) {
            if (!seen(*g)) continue;
            any = true;
            d.rect = g->screenRect();
            // A text is where its lines are drawn, not its (often wider) rectangle.
            if (const auto* t = dynamic_cast<const Text*>(g); t && !t->text.empty()) {
                d.text = t;
                d.rect = layoutText(*t).extent;
            }
            if (const auto* img = dynamic_cast<const Image*>(g);
                img && g->raycastTarget && WidgetGroup::effectiveBlocksRaycasts(o)) {
                const Rect r = img->screenRect();
                // On a 1280 × 720 screen an image from 0.4 to 1279.6 across still counts as
                // covering the width; one that starts at 10 does not.
                d.shade = r.x <= kSlack && r.y <= kSlack && r.xMax() >= screen.x - kSlack &&
                          r.yMax() >= screen.y - kSlack;
            }
        }
        if (!any) return;
        d.interactive = interactive(o);
        drawn.push_back(d);
    });

    std::vector<LayoutProblem> out;
    // drawn.size() stands for "no shade"; the tests below compare against it.
    size_t topShade = drawn.size();
    for (size_t i = drawn.size(); i-- > 0;) {
        if (drawn[i].shade) {
            topShade = i;
            break;
        }
    }
    // The modal: the shade's object and what lies below it; a shade that is
    // the first thing its canvas draws is that whole canvas's backdrop.
    SceneObject* modal = nullptr;
    if (topShade < drawn.size()) {
        modal = drawn[topShade].object;
        // The index 0 test must come first, as it keeps topShade - 1 from wrapping around. Unseen
        // widgets are not in the list, so they do not stop a shade from being its canvas's first.
        if (topShade == 0 || drawn[topShade - 1].canvas != drawn[topShade].canvas)
            modal = drawn[topShade].canvas;
    }
    const Rect whole{0.0f, 0.0f, screen.x, screen.y};
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        if (d.text) {
            const TextLayout layout = layoutText(*d.text);
            if (!layout.fits)
                out.push_back({LayoutProblem::Kind::TextOverflow, d.object->path(), "", d.text->screenRect(),
                               layout.extent});
        }
        const Rect onScreen = intersection(d.rect, whole);
        // With x -10 and width 100, 90 pixels remain on screen and the widget is reported; with x
        // -100 nothing remains and it is passed over.
        const bool partly = onScreen.width > 0.0f && onScreen.height > 0.0f &&
                            (d.rect.x < -kSlack || d.rect.y < -kSlack || d.rect.xMax() > screen.x + kSlack ||
                             d.rect.yMax() > screen.y + kSlack);
        if (partly) out.push_back({LayoutProblem::Kind::OffScreen, d.object->path(), "", d.rect, onScreen});
        if (modal && i > topShade && !isBelow(*d.object, *modal)) {
            out.push_back({LayoutProblem::Kind::AboveModal,
                           d.object->path(),
                           drawn[topShade].object->path(),
                           d.rect,
                           {}});
        }
    }
    // Overlaps among what can be pressed: nothing under the top-most shade.
    // Two interactive widgets may not overlap at all; an interactive widget
    // and another visible widget may not overlap in part (a panel behind a
    // button holds it whole, a label half under a button is cut off).
    const size_t firstPressable = topShade < drawn.size() ? topShade + 1 : 0;
    auto contains = [](const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    };
    for (size_t i = firstPressable; i < drawn.size(); ++i) {
        // Starting at i + 1 visits each pair once, with a drawn below b.
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            if (!a.interactive && !b.interactive) continue;
            if (a.shade || b.shade) continue;
            // Parts of one widget, such as a parent and its child, may cover each other.
            if (isBelow(*b.object, *a.object) || isBelow(*a.object, *b.object)) continue;
            const Rect both = intersection(a.rect, b.rect);
            if (both.width <= 1.0f || both.height <= 1.0f) continue;
            // Holding the other whole excuses a pair only when one of the two is not interactive;
            // a small button wholly inside an unrelated larger one is still reported.
            if (!(a.interactive && b.interactive) && (contains(a.rect, b.rect) || contains(b.rect, a.rect)))
                continue;
            out.push_back({LayoutProblem::Kind::Overlap, a.object->path(), b.object->path(), a.rect, both});
        }
    }
    return out;
}

}  // namespace eng::ui
