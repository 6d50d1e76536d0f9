/*
 * Turns names and widget pictures into OpenGL textures, each uploaded on first request and then
 * answered from a map. A name is looked up among the lent textures first, then in the cache, and
 * only then drawn as a built-in pattern or decoded from a PNG. Pictures are cached by address
 * beside a weak pointer, so the cache does not keep them alive; dropExpiredPictures() frees what
 * they leave behind. Creating and deleting both need the GL context to be current.
 */
#include "engine/render/internal/textures.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/render/internal/gl_objects.hpp"

namespace eng::render::detail {

namespace {

std::vector<unsigned char> checkerPixels(int n) {
    std::vector<unsigned char> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Squares are 8 pixels wide: at y = 0, x = 7 gives 0 and grey 190, while x = 8 gives 1
            // and white 255.
            const unsigned char v = ((x / 8 + y / 8) % 2) ? 255 : 190;
            unsigned char* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return px;
}

// A white disc with a one-pixel soft edge on transparent.
std::vector<unsigned char> circlePixels(int n) {
    std::vector<unsigned char> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            // The distance to the rim in pixels, clamped, is the alpha. For n = 64 the pixel x =
            // 63, y = 31 lies about 0.496 pixels inside, which gives alpha 126.
            const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * n * 0.5f, 0.0f, 1.0f);
            unsigned char* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255.0f);
        }
    }
    return px;
}

}  // namespace

// Textures in lent_ are left alone, since they belong to whoever lent them.
TextureCache::~TextureCache() {
    for (auto& [name, t] : named_) {
        if (t) glDeleteTextures(1, &t);
    }
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.texture);
}

GLuint TextureCache::named(const std::string& name) {
    if (name.empty()) return 0;
    if (auto lent = lent_.find(name); lent != lent_.end()) return lent->second;
    auto it = named_.find(name);
    if (it != named_.end()) return it->second;
    GLuint t = 0;
    if (name == "Checker") {
        t = makeTexture(64, 64, checkerPixels(64).data(), true);
    } else if (name == "Circle") {
        t = makeTexture(64, 64, circlePixels(64).data(), false);
    } else {
        const auto file = shippedData_ / "textures" / (name + ".png");
        int w = 0, h = 0, comp = 0;
        // The final 4 makes stb return RGBA whatever the file holds; comp receives the file's own
        // channel count.
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &comp, 4);
        if (data) {
            t = makeTexture(w, h, data, true);
            stbi_image_free(data);
            ui::Image::registerSpriteSize(name, Vec2(static_cast<float>(w), static_cast<float>(h)));
        } else if (std::error_code ec; std::filesystem::exists(file, ec)) {
            log::warningf("Texture \"{}\": the picture {} is damaged and cannot be read ({})", name,
                          file.string(), stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
        } else {
            log::warningf("Texture \"{}\" not found ({})", name, file.string());
        }
    }
    // A failure is stored as 0 as well, so later calls do not touch the disk again.
    named_.emplace(name, t);
    return t;
}

GLuint TextureCache::picture(const std::shared_ptr<const ui::Picture>& pic) {
    if (!pic || pic->width <= 0 || pic->height <= 0 ||
        pic->rgba.size() < static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height) * 4) {
        return 0;
    }
    auto it = pictures_.find(pic.get());
    // A new picture can be allocated at a freed one's address, so the key alone proves nothing;
    // the weak pointer must still lead to this very picture.
    if (it != pictures_.end() && it->second.owner.lock() == pic) return it->second.texture;
    if (it != pictures_.end()) {
        glDeleteTextures(1, &it->second.texture);
        // The stale entry has to go first, because emplace() leaves an existing key unchanged.
        pictures_.erase(it);
    }
    CachedPicture c;
    c.owner = pic;
    c.texture = makeTexture(pic->width, pic->height, pic->rgba.data(), false);
    pictures_.emplace(pic.get(), c);
    return c.texture;
}

void TextureCache::dropExpiredPictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::render::detail
