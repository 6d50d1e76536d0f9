#pragma once
// Ref<T>: a reference from one component to a scene object or component.
//
// It reads as null once its target has been destroyed (at the end of the
// frame in which it was destroyed), so a component never follows a dangling
// pointer to an object another component removed.
//
// When a template is instantiated, every Ref inside the copied components
// that points into the template is redirected to the matching copy, the way
// a designer expects a cloned dialogue's button to call the cloned dialogue.
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class SceneObject;
class Component;

namespace detail {

// Active while Engine::instantiate copies a tree of objects; maps each
// template object or component to its copy.
struct CloneContext {
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
    // Refs copied before their target's copy existed; fixed once all exist.
    std::vector<std::pair<void*, void (*)(void*, CloneContext&)>> fixups;
    static CloneContext*& current();
};

}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) : ptr_(std::shared_ptr<T>(p)) {}
    // From a live raw pointer (an object or component owned by the engine).
    Ref(T* raw) {
        if (raw) ptr_ = std::static_pointer_cast<T>(raw->shared_from_this());
    }

    Ref(const Ref& other) : ptr_(other.ptr_) { remapForClone(); }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.lock()) {}

    T* get() const { return ptr_.lock().get(); }
    std::shared_ptr<T> lock() const { return ptr_.lock(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { ptr_.reset(); }

private:
    template <class U>
    friend class Ref;

    void remapForClone();
    static void fixup(void* self, detail::CloneContext& ctx);

    std::weak_ptr<T> ptr_;
};

template <class T>
void Ref<T>::remapForClone() {
    detail::CloneContext* ctx = detail::CloneContext::current();
    if (!ctx) return;
    auto target = ptr_.lock();
    if (!target) return;
    if constexpr (std::is_same_v<T, SceneObject>) {
        auto it = ctx->objects.find(target.get());
        if (it != ctx->objects.end()) ptr_ = it->second;
    } else {
        auto it = ctx->components.find(static_cast<const Component*>(target.get()));
        if (it != ctx->components.end()) {
            ptr_ = std::static_pointer_cast<T>(it->second);
        } else {
            ctx->fixups.emplace_back(this, &Ref<T>::fixup);
        }
    }
}

template <class T>
void Ref<T>::fixup(void* self, detail::CloneContext& ctx) {
    auto* ref = static_cast<Ref<T>*>(self);
    if constexpr (!std::is_same_v<T, SceneObject>) {
        auto target = ref->ptr_.lock();
        if (!target) return;
        auto it = ctx.components.find(static_cast<const Component*>(target.get()));
        if (it != ctx.components.end()) ref->ptr_ = std::static_pointer_cast<T>(it->second);
    }
}

using ObjectRef = Ref<SceneObject>;

}  // namespace eng
