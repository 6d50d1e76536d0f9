#pragma once
// Textures of materials and widgets, made once and kept: named textures
// (the built-in "Checker" and "Circle", or textures/<name>.png of the shipped
// data) and widget pictures, which are dropped when their picture is gone.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/widgets/image.hpp"

namespace eng::render::detail {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Where textures/<name>.png files are looked up.
    void setShippedData(const std::filesystem::path& path) {
        if (path != shippedData_) shippedData_ = path;
    }

    // 0 for an empty name or a texture that could not be loaded (warned once).
    GLuint named(const std::string& name);
    // 0 when the picture is missing or its pixels do not fill its size.
    GLuint picture(const std::shared_ptr<const ui::Picture>& picture);
    // Deletes the textures of pictures nobody holds any more.
    void dropExpiredPictures();
    // A texture someone else owns (a camera's target), shown under `name`
    // before any file of that name until it is withdrawn.
    void lend(const std::string& name, GLuint texture) { lent_[name] = texture; }
    void withdraw(const std::string& name) { lent_.erase(name); }

private:
    struct CachedPicture {
        std::weak_ptr<const ui::Picture> owner;
        GLuint texture = 0;
    };
    std::filesystem::path shippedData_;
    std::map<std::string, GLuint, std::less<>> named_;  // 0: failed to load
    std::map<std::string, GLuint, std::less<>> lent_;
    std::unordered_map<const ui::Picture*, CachedPicture> pictures_;
};

}  // namespace eng::render::detail
