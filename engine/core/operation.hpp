#pragma once
// Operations by name.
//
// Every component class declares the operations that can be called by name:
// timed calls ("NormalStateOfVehicle"), messages to an object
// ("StuntBunnyHope"), buttons bound in a scene and the automation driver all
// go through this table. An operation takes no argument, or one int, float,
// bool or string.
//
// A class declares its table with a static function:
//
//     static void declareOperations(eng::Operations<MyComponent>& ops) {
//         ops.add("GameOver", &MyComponent::GameOver);
//         ops.add("GrayScaleEffect", &MyComponent::GrayScaleEffect);  // void(bool)
//         ops.routine("Blink", &MyComponent::Blink);                  // Routine()
//     }
//
// Argument rules: a no-argument operation ignores any argument it is given;
// an int and a float convert into each other; any other mismatch is logged
// as an error and the operation is not run.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Component;
class Routine;

using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

struct OperationInfo {
    ArgKind kind = ArgKind::None;
    std::function<void(Component&, const OpArg&)> run;
    // Set for operations that start a routine; run() then starts it under
    // the operation's name.
    bool isRoutine = false;
};

class OperationTable {
public:
    const OperationInfo* find(std::string_view name) const {
        auto it = ops_.find(name);
        return it == ops_.end() ? nullptr : &it->second;
    }
    void put(std::string name, OperationInfo info) { ops_[std::move(name)] = std::move(info); }
    const std::map<std::string, OperationInfo, std::less<>>& all() const { return ops_; }

private:
    std::map<std::string, OperationInfo, std::less<>> ops_;
};

// Converts an argument for an operation of kind `want`; false when it cannot.
bool convertArg(const OpArg& in, ArgKind want, OpArg& out);
std::string describeArg(const OpArg& arg);

template <class T>
class Operations {
public:
    explicit Operations(OperationTable& table) : table_(table) {}

    void add(std::string name, void (T::*fn)()) {
        table_.put(std::move(name),
                   {ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    }
    void add(std::string name, void (T::*fn)(int)) {
        table_.put(std::move(name), {ArgKind::Int, [fn](Component& c, const OpArg& a) {
                                         (static_cast<T&>(c).*fn)(std::get<int>(a));
                                     }});
    }
    void add(std::string name, void (T::*fn)(float)) {
        table_.put(std::move(name), {ArgKind::Float, [fn](Component& c, const OpArg& a) {
                                         (static_cast<T&>(c).*fn)(std::get<float>(a));
                                     }});
    }
    void add(std::string name, void (T::*fn)(bool)) {
        table_.put(std::move(name), {ArgKind::Bool, [fn](Component& c, const OpArg& a) {
                                         (static_cast<T&>(c).*fn)(std::get<bool>(a));
                                     }});
    }
    void add(std::string name, void (T::*fn)(const std::string&)) {
        table_.put(std::move(name), {ArgKind::String, [fn](Component& c, const OpArg& a) {
                                         (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                     }});
    }
    void add(std::string name, void (T::*fn)(std::string)) {
        table_.put(std::move(name), {ArgKind::String, [fn](Component& c, const OpArg& a) {
                                         (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                                     }});
    }
    // A routine started by name (see Component::startRoutine).
    template <class R>
    void routine(std::string name, R (T::*fn)()) {
        std::string n = name;
        OperationInfo info{ArgKind::None, [fn, n](Component& c, const OpArg&) {
                               static_cast<T&>(c).startRoutine(n, (static_cast<T&>(c).*fn)());
                           }};
        info.isRoutine = true;
        table_.put(std::move(name), std::move(info));
    }

private:
    OperationTable& table_;
};

}  // namespace eng
