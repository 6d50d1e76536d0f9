#pragma once
// Pointer and touch input for widgets, hit testing, draw order, and the
// checked click that automation uses.
//
// WidgetSystem is an engine service, one per engine; it also keeps that
// engine's screen size (Screen::size()) and sprite sizes
// (Image::spriteSize()). The running game adds it with its other run-wide
// services before its first scene (engine/core/class_wide.hpp); on a bare
// engine making a Canvas adds it. Early in each frame, after input and the
// frame's pending start() calls (EngineService::onInput), it delivers
// pointer events (pointer_event.hpp) for the mouse pointer and for every
// further touch, so bindings run before update() and a press on a scene's
// first frame meets what the components' start made of it.
//
// Hit testing: among the graphics with raycastTarget on live components of
// objects active in the hierarchy, under root canvases, whose widget groups
// all block raycasts, the one drawn last (top-most) whose screen rectangle
// contains the point. The event receiver is the nearest live button /
// slider / toggle on that graphic's object or above it; when there is none
// the press is swallowed (a plain image over a button shields it).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/pointer_event.hpp"

namespace eng {
class Engine;
class SceneObject;
class Component;
}  // namespace eng

namespace eng::ui {

class Canvas;
struct Picture;

enum class ClickStatus { Clicked, NotFound, NotInteractable };

struct ClickResult {
    ClickStatus status = ClickStatus::NotFound;
    // Why the click did not happen ("" when clicked).
    std::string reason;
    explicit operator bool() const { return status == ClickStatus::Clicked; }
};

class WidgetSystem : public EngineService {
public:
    WidgetSystem();

    // The engine's widget system, added when missing.
    static WidgetSystem& ensure(Engine& engine);

    void onInput(Engine& engine) override;
    void onSceneChanged(Engine& engine) override;

    // A checked click (click() below) delivered in the next frame where
    // real input arrives, after that frame's start() calls; its result is
    // kept for takeQueuedClickResult(). One at a time: a second queued
    // before the frame replaces the first.
    void queueClick(SceneObject& widget, bool checkCovered = true);
    // The result of the queued click once its frame ran (and forgets it);
    // NotFound when the widget was destroyed before it.
    ClickResult takeQueuedClickResult();

    // The drawable size in pixels the interface is laid out on; sizes below
    // 1 pixel are raised to 1.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 pixels);
    // How big a named sprite is, as the renderer (or a test) tells; (0, 0)
    // for a sprite it never told.
    void registerSpriteSize(const std::string& sprite, Vec2 pixels) { spriteSizes_[sprite] = pixels; }
    Vec2 spriteSize(const std::string& sprite) const;
    // A picture made in code that images naming `sprite` show (registering
    // its size too); nullptr for a sprite with no picture.
    void registerSpritePicture(const std::string& sprite, std::shared_ptr<const Picture> picture);
    std::shared_ptr<const Picture> spritePicture(const std::string& sprite) const;

    // The receiver currently under the mouse pointer (hover), or nullptr.
    Component* hovered() const { return hovered_.get(); }

    // Enabled canvases, in the order they were enabled (Canvas use).
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    struct Contact {
        Ref<Component> receiver;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
    };
    void press(Engine& engine, int id, Vec2 position);
    void move(int id, Vec2 position);
    // A cancelled contact (mayClick false) is released without a click.
    void release(Engine& engine, int id, Vec2 position, bool mayClick = true);
    void hover(Engine& engine, Vec2 position);

    struct QueuedClick {
        Ref<SceneObject> widget;
        bool checkCovered = true;
        bool pending = false;
    };
    std::vector<Canvas*> canvases_;
    QueuedClick queuedClick_;
    std::optional<ClickResult> queuedClickResult_;
    std::unordered_map<int, Contact> contacts_;
    Ref<Component> hovered_;
    Vec2 lastPointer_{0.0f, 0.0f};  // where eng::Input starts
    Vec2 screenSize_;
    std::unordered_map<std::string, Vec2> spriteSizes_;
    std::unordered_map<std::string, std::shared_ptr<const Picture>> spritePictures_;
};

// Root canvases on active objects, in draw order (ascending sortOrder, ties
// in the order they were enabled).
std::vector<Canvas*> canvasesInDrawOrder(Engine& engine);
// The same into `out` (its storage reused).
void canvasesInDrawOrder(Engine& engine, std::vector<Canvas*>& out);
// Visits every object active in the hierarchy under the root canvases in
// draw order (the canvas object first, then depth-first, children in
// sibling order). The renderer draws the Image / Text of each in this order.
void forEachWidgetInDrawOrder(Engine& engine, const std::function<void(SceneObject&, Canvas&)>& visit);

// The object of the top-most graphic that catches a press at `screenPoint`
// (pixels, origin top-left), or nullptr (always outside the screen).
SceneObject* hitTest(Engine& engine, Vec2 screenPoint);
// The live button / slider / toggle on `object` or the nearest one above
// it, or nullptr.
Component* eventReceiver(SceneObject& object);

// Presses and releases `widget` as a player's tap at the centre of its
// screen rectangle would: the object must be active in the hierarchy and
// carry (or sit below) a live button / slider / toggle that is interactable
// with every widget group above allowing interaction and letting presses
// through; with checkCovered, the top-most widget at that centre must lead
// to the same receiver (a dialogue over it blocks the click). Then it fires
// pointer down, pointer up and click, in that order.
ClickResult click(Engine& engine, SceneObject& widget, bool checkCovered = true);
// The same for an object path "Canvas/Pause/Resume" (active or not).
ClickResult click(Engine& engine, std::string_view path, bool checkCovered = true);

}  // namespace eng::ui
