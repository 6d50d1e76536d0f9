/*
 * Keeps properties in one map per value kind, so a name may hold a colour, a texture and a float
 * side by side. Getters look up without inserting; setters overwrite or add an entry and then
 * raise the version.
 */
#include "engine/render/material.hpp"

namespace eng {

Material::Material(std::string name, Vec4 color) : name_(std::move(name)) {
    // Written straight into the map, so a new material has its main colour while still at version
    // 0.
    colors_["_Color"] = color;
}

bool Material::hasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end() || textures_.find(property) != textures_.end() ||
           floats_.find(property) != floats_.end();
}

void Material::setColor(std::string_view property, Vec4 value) {
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        // A std::string key is built only for a new name; the lookup itself compares the view
        // directly.
        colors_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
    // Raised even when the new value equals the old one.
    ++version_;
}

Vec4 Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Vec4(0.0f) : it->second;
}

void Material::setTexture(std::string_view property, std::string texture) {
    auto it = textures_.find(property);
    if (it == textures_.end()) {
        textures_.emplace(std::string(property), std::move(texture));
    } else {
        it->second = std::move(texture);
    }
    ++version_;
}

std::string Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
    ++version_;
}

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace eng
