#pragma once
// A material: a bag of named properties the renderer reads by name.
//
// The properties the renderer uses on meshes:
//   "_Color"          (colour) the flat surface colour, also color()/setColor()
//   "_EmissionColor"  (colour) light the surface gives off itself (lamps, lenses)
//   "_MainTex"        (texture name) a picture multiplied over the colour;
//                     "Checker" is built in, other names are loaded from
//                     <shipped data>/textures/<name>.png
//   "_Unlit"          (float) 1 draws the colour without lighting
// Sky materials (sky_material.hpp) use their own properties.
//
// hasProperty() answers for colour, texture and float properties alike; a
// material has the properties it was made with plus every one set later.
// Reading a missing colour gives transparent black, a missing texture "",
// a missing float 0.
//
// Materials are shared between renderers through shared_ptr: changing a
// shared material changes everything drawn with it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace eng {

class Material {
public:
    explicit Material(std::string name = "Default", Vec4 color = Vec4(1.0f));
    virtual ~Material() = default;

    static std::shared_ptr<Material> create(std::string name, Vec4 color) {
        return std::make_shared<Material>(std::move(name), color);
    }
    // 0..255 channels, as art tools give them.
    static Vec4 rgba255(float r, float g, float b, float a = 255.0f) { return Vec4(r, g, b, a) / 255.0f; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool hasProperty(std::string_view property) const;
    // The same colours, textures and numbers (the names may differ): the
    // two draw alike.
    bool sameProperties(const Material& other) const {
        return colors_ == other.colors_ && textures_ == other.textures_ && floats_ == other.floats_;
    }

    void setColor(std::string_view property, Vec4 value);
    Vec4 getColor(std::string_view property) const;
    void setTexture(std::string_view property, std::string texture);
    std::string getTexture(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property) const;

    // The main colour ("_Color").
    Vec4 color() const { return getColor("_Color"); }
    void setColor(Vec4 value) { setColor("_Color", value); }

    // Bumped by every change (the renderer notices edits through it).
    uint64_t version() const { return version_; }

private:
    std::string name_;
    std::map<std::string, Vec4, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    uint64_t version_ = 0;
};

}  // namespace eng
