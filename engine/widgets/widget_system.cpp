/*
 * Turns each frame's mouse, touch and queued-click state into calls on the component that should
 * receive them. onInput drives it all: the queued click first, then the mouse, then the touches.
 * Press, move and release share contacts_, keyed by pointer id, so the receiver found at the press
 * also gets the drags and the release. The free functions below hold no widget state; they walk
 * the canvases registered with the service, drawing forwards and hit testing backwards over the
 * same order.
 */
#include "engine/widgets/widget_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/widget_group.hpp"

namespace eng::ui {
namespace {

// Gives null both for a null component and for one that takes no pointer events, so callers test
// only the result.
PointerReceiver* asReceiver(Component* c) {
    return c ? dynamic_cast<PointerReceiver*>(c) : nullptr;
}

bool catchesPresses(const SceneObject& o, Vec2 point) {
    for (const Graphic* g : o.getAll<Graphic>()) {
        if (!g->raycastTarget || !g->isLive()) continue;
        const RectTransform* rt = o.get<RectTransform>();
        if (!rt || !rt->containsScreenPoint(point)) continue;
        // The first graphic that qualifies settles the answer: the groups are looked up by object,
        // so another graphic on it could not change the outcome.
        return WidgetGroup::effectiveBlocksRaycasts(o);
    }
    return false;
}

// Depth-first in reverse draw order: later siblings and children first.
SceneObject* topMostUnder(SceneObject& o, Vec2 point) {
    // An inactive object ends the search for its whole subtree, so its children are not tested.
    if (!o.activeInHierarchy() || o.isDestroyed()) return nullptr;
    const auto& kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (SceneObject* hit = topMostUnder(**it, point)) return hit;
    }
    return catchesPresses(o, point) ? &o : nullptr;
}

void visitInOrder(SceneObject& o, Canvas& canvas, const std::function<void(SceneObject&, Canvas&)>& visit) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    // The visit comes before the children are counted, so children it adds to this object are
    // visited in the same pass.
    visit(o, canvas);
    // Children may be added while visiting; index instead of iterating.
    for (size_t i = 0; i < o.childCount(); ++i) visitInOrder(*o.child(i), canvas, visit);
}

}  // namespace

// ---------------------------------------------------------------- system

WidgetSystem::WidgetSystem() : screenSize_(Screen::kDefaultSize) {}

WidgetSystem& WidgetSystem::ensure(Engine& engine) {
    if (auto* s = engine.service<WidgetSystem>()) return *s;
    return engine.addService<WidgetSystem>();
}

void WidgetSystem::setScreenSize(Vec2 pixels) {
    // NaN fails every comparison, so it needs its own test; NaN, -5 and 0.5 all become 1.
    const auto atLeastOnePixel = [](float v) { return std::isnan(v) || v < 1.0f ? 1.0f : v; };
    screenSize_ = {atLeastOnePixel(pixels.x), atLeastOnePixel(pixels.y)};
}

Vec2 WidgetSystem::spriteSize(const std::string& sprite) const {
    auto it = spriteSizes_.find(sprite);
    return it == spriteSizes_.end() ? Vec2{0.0f} : it->second;
}

void WidgetSystem::registerSpritePicture(const std::string& sprite, std::shared_ptr<const Picture> picture) {
    // A null picture leaves an earlier size in place but still replaces the stored picture, so
    // spritePicture then returns nullptr.
    if (picture)
        spriteSizes_[sprite] = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
    spritePictures_[sprite] = std::move(picture);
}

std::shared_ptr<const Picture> WidgetSystem::spritePicture(const std::string& sprite) const {
    auto it = spritePictures_.find(sprite);
    return it == spritePictures_.end() ? nullptr : it->second;
}

void WidgetSystem::addCanvas(Canvas& canvas) {
    // Adding a canvas twice keeps its first position, which matters because list order breaks ties
    // between equal sort orders.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void WidgetSystem::removeCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void WidgetSystem::onSceneChanged(Engine&) {
    // Contacts are dropped without a pointerUp. A finger held across the change has no contact
    // left, so its later release does nothing in the new scene.
    contacts_.clear();
    hovered_.reset();
}

void WidgetSystem::queueClick(SceneObject& widget, bool checkCovered) {
    queuedClick_ = {&widget, checkCovered, true};
    // Forgets the previous outcome, so it cannot be taken for the result of this click.
    queuedClickResult_.reset();
}

ClickResult WidgetSystem::takeQueuedClickResult() {
    // Taking a result before the frame has run, or taking it twice, gives NotFound.
    ClickResult r =
        queuedClickResult_.value_or(ClickResult{ClickStatus::NotFound, "the click was not delivered"});
    queuedClickResult_.reset();
    return r;
}

void WidgetSystem::onInput(Engine& engine) {
    if (queuedClick_.pending) {
        queuedClick_.pending = false;
        SceneObject* widget = queuedClick_.widget.get();
        queuedClickResult_ =
            widget && !widget->isDestroyed()
                ? click(engine, *widget, queuedClick_.checkCovered)
                : ClickResult{ClickStatus::NotFound, "the widget was destroyed before the click"};
        queuedClick_.widget.reset();
    }
    const Input& in = engine.input();
    const Vec2 p = in.pointerPosition();
    // A press or release can change what lies under a pointer that has not moved, so either one
    // forces a new hover test.
    const bool pointerEvent = in.pointerDown() || in.pointerUp();
    if (in.pointerDown()) press(engine, kMousePointerId, p);
    if (in.pointerHeld()) move(kMousePointerId, p);
    if (in.pointerUp()) release(engine, kMousePointerId, p);
    // Hover follows the mouse; a pointer that never moved hovers nothing.
    if (pointerEvent || p != lastPointer_) hover(engine, p);
    lastPointer_ = p;

    // Copy: bindings run from here may change the input's touch list.
    const std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        // A touch that began and ended within one frame is pressed and released here with no move
        // between.
        if (t.began) press(engine, t.id, t.position);
        if (!t.began && !t.ended) move(t.id, t.position);
        if (t.ended) release(engine, t.id, t.position, !t.cancelled);
    }
}

void WidgetSystem::press(Engine& engine, int id, Vec2 position) {
    // A contact still open under this id is finished first, so its receiver gets pointerUp before
    // the new pointerDown.
    if (contacts_.count(id)) release(engine, id, position);
    SceneObject* hit = hitTest(engine, position);
    Component* receiver = hit ? eventReceiver(*hit) : nullptr;
    // Stored even when nothing was hit: a press that starts on empty space stays bound to no
    // receiver, and sliding onto a button later does not press it.
    contacts_[id] = Contact{Ref<Component>(receiver), position, position};
    if (PointerReceiver* r = asReceiver(receiver)) r->pointerDown({id, position, position});
}

void WidgetSystem::move(int id, Vec2 position) {
    auto it = contacts_.find(id);
    // An unchanged position sends no drag, so holding still is silent.
    if (it == contacts_.end() || it->second.lastPosition == position) return;
    it->second.lastPosition = position;
    Component* receiver = it->second.receiver.get();
    // Drags go to the receiver of the press, wherever the pointer is now, which lets a drag
    // continue outside the widget's rectangle.
    if (PointerReceiver* r = asReceiver(receiver); r && receiver->isLive()) {
        r->drag({id, position, it->second.pressPosition});
    }
}

void WidgetSystem::release(Engine& engine, int id, Vec2 position, bool mayClick) {
    auto it = contacts_.find(id);
    if (it == contacts_.end()) return;
    // Copied and erased before any handler runs, because a handler may change contacts_ and leave
    // the iterator invalid.
    const Contact contact = it->second;
    contacts_.erase(it);
    Component* receiver = contact.receiver.get();
    PointerReceiver* r = asReceiver(receiver);
    if (!r) return;
    const PointerEvent e{id, position, contact.pressPosition};
    r->pointerUp(e);
    if (!mayClick) return;
    // Tested after pointerUp, so the click respects whatever that handler changed. Receivers are
    // compared, not hit objects: pressing a button's label and releasing on its icon still clicks.
    SceneObject* hit = hitTest(engine, position);
    if (hit && eventReceiver(*hit) == receiver) r->pointerClick(e);
}

void WidgetSystem::hover(Engine& engine, Vec2 position) {
    SceneObject* hit = hitTest(engine, position);
    Component* now = hit ? eventReceiver(*hit) : nullptr;
    Component* before = hovered_.get();
    // Moving between two graphics that lead to the same receiver sends neither exit nor enter.
    if (now == before) return;
    const PointerEvent e{kMousePointerId, position, position};
    if (PointerReceiver* r = asReceiver(before)) r->pointerExit(e);
    // Updated between the two calls, so hovered() already names the new receiver when pointerEnter
    // runs.
    hovered_ = Ref<Component>(now);
    if (PointerReceiver* r = asReceiver(now)) r->pointerEnter(e);
}

// ---------------------------------------------------------------- queries

void canvasesInDrawOrder(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    const WidgetSystem* ws = engine.service<WidgetSystem>();
    if (!ws) return;
    for (Canvas* c : ws->canvases()) {
        if (c->isLive() && !c->isDestroyed() && c->object().activeInHierarchy() && c->isRootCanvas())
            out.push_back(c);
    }
    // Stable by sort order, in place: there are a few canvases, and this
    // runs every frame.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // Insertion sort; the strict comparison keeps equal canvases in the order they were
        // enabled. With A=2, B=1, C=1, B moves before A, then C passes A but stops at B, giving B,
        // C, A.
        for (; j > 0 && out[j - 1]->sortOrder > c->sortOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

std::vector<Canvas*> canvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> out;
    canvasesInDrawOrder(engine, out);
    return out;
}

void forEachWidgetInDrawOrder(Engine& engine, const std::function<void(SceneObject&, Canvas&)>& visit) {
    // The list's storage is kept for the next frame; a visit that draws
    // widgets again gets a list of its own.
    thread_local std::vector<Canvas*> kept;
    // Counts nested calls: refilling the kept list from inside a visit would invalidate the outer
    // loop over it.
    thread_local int depth = 0;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& list = depth == 0 ? kept : own;
    ++depth;
    canvasesInDrawOrder(engine, list);
    for (Canvas* c : list) visitInOrder(c->object(), *c, visit);
    --depth;
}

SceneObject* hitTest(Engine& engine, Vec2 screenPoint) {
    // Nobody can press what lies outside the screen.
    if (!Rect{0.0f, 0.0f, Screen::width(), Screen::height()}.contains(screenPoint)) return nullptr;
    const std::vector<Canvas*> canvases = canvasesInDrawOrder(engine);
    // Canvases are asked from the last drawn to the first; one that catches nothing at the point
    // lets the press fall to the canvas below.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (SceneObject* hit = topMostUnder((*it)->object(), screenPoint)) return hit;
    }
    return nullptr;
}

Component* eventReceiver(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // Only liveness is checked, so a live but non-interactable widget is still returned
            // and hides receivers above it; a disabled one is passed over and the search goes on
            // upwards.
            if (!c->isDestroyed() && c->isLive() && asReceiver(c.get())) return c.get();
        }
    }
    return nullptr;
}

ClickResult click(Engine& engine, SceneObject& widget, bool checkCovered) {
    auto refuse = [](ClickStatus status, std::string reason) {
        return ClickResult{status, std::move(reason)};
    };
    if (widget.isDestroyed() || !widget.activeInHierarchy()) {
        return refuse(ClickStatus::NotInteractable, "\"" + widget.path() + "\" is not active");
    }
    Component* receiver = eventReceiver(widget);
    if (!receiver) {
        return refuse(ClickStatus::NotFound,
                      "no button, slider or toggle on or above \"" + widget.path() + "\"");
    }
    // A receiver that is not a Selectable has no interactable switch and skips both checks.
    if (auto* s = dynamic_cast<Selectable*>(receiver)) {
        if (!s->interactable) {
            return refuse(ClickStatus::NotInteractable,
                          "\"" + receiver->object().path() + "\" is not interactable");
        }
        if (!WidgetGroup::effectiveInteractable(receiver->object())) {
            return refuse(ClickStatus::NotInteractable,
                          "a widget group above \"" + receiver->object().path() + "\" is not interactable");
        }
    }
    // Starts at the widget, since that is where the press lands, while the interactable check
    // above starts at the receiver. A group on a button's label can therefore refuse the click by
    // letting presses through, but not by being non-interactable.
    if (!WidgetGroup::effectiveBlocksRaycasts(widget)) {
        return refuse(ClickStatus::NotInteractable,
                      "a widget group above \"" + widget.path() + "\" lets presses through");
    }
    const RectTransform* rt = widget.get<RectTransform>();
    // A widget without a rectangle borrows its receiver's; with neither, the point is (0, 0).
    if (!rt) rt = receiver->object().get<RectTransform>();
    const Vec2 point = rt ? rt->screenRect().center() : Vec2{0.0f};
    if (checkCovered) {
        SceneObject* hit = hitTest(engine, point);
        // hitTest also returns null for a point off the screen, so a widget whose centre is
        // outside it is refused here.
        if (!hit) {
            return refuse(ClickStatus::NotInteractable,
                          "nothing on \"" + widget.path() + "\" catches a press at its centre");
        }
        // Comparing receivers lets a button's own label or icon lie over its centre without
        // counting as cover.
        if (eventReceiver(*hit) != receiver) {
            return refuse(ClickStatus::NotInteractable,
                          "\"" + widget.path() + "\" is covered by \"" + hit->path() + "\"");
        }
    }
    // The receiver stays allocated until the end of the frame even if a
    // binding destroys it, so the calls below are safe.
    PointerReceiver* r = asReceiver(receiver);
    // Press and release share one point, and the handlers are called directly, so contacts_ and
    // hovered_ stay untouched and a real press in progress is not disturbed.
    const PointerEvent e{kAutomationPointerId, point, point};
    r->pointerDown(e);
    r->pointerUp(e);
    // Either handler above may disable the receiver, in which case no click follows.
    if (receiver->isLive()) r->pointerClick(e);
    return {ClickStatus::Clicked, ""};
}

ClickResult click(Engine& engine, std::string_view path, bool checkCovered) {
    // Inactive objects are found too, so the caller is told that the widget is not active rather
    // than that it does not exist.
    SceneObject* o = engine.findPathAnyState(path);
    if (!o) return {ClickStatus::NotFound, "no object \"" + std::string(path) + "\""};
    return click(engine, *o, checkCovered);
}

}  // namespace eng::ui
