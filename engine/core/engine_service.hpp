#pragma once
// Engine services: parts of the platform that hook into the frame (physics,
// web requests, rendering). They are owned by the engine and reached with
// Engine::service<T>().
namespace eng {

class Engine;

class EngineService {
public:
    virtual ~EngineService() = default;
    // Start of the frame, after input.
    virtual void onFrameBegin(Engine&) {}
    // After the frame's pending start() calls, before the fixed steps: where
    // pointer and touch input reaches the widgets, so a press on a scene's
    // first frame meets the scene as its components' start left it.
    virtual void onInput(Engine&) {}
    // After the components' fixedUpdate of each fixed step (the physics step
    // and its contact callbacks run here).
    virtual void onFixedStep(Engine&) {}
    // After late update, before deferred destruction.
    virtual void onLateFrame(Engine&) {}
    // After the end of the frame (render here).
    virtual void onFrameEnd(Engine&) {}
    // A scene was replaced (the old objects are gone).
    virtual void onSceneChanged(Engine&) {}
};

}  // namespace eng
