#pragma once
// An operation that finishes some frames later (a scene load, a web request).
// Routines wait for one with `co_await eng::WaitFor{op}`; the engine checks
// isDone() once per frame while a routine waits on it.
namespace eng {

class Pollable {
public:
    virtual ~Pollable() = default;
    virtual bool isDone() const = 0;
};

}  // namespace eng
