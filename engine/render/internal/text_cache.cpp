#include "engine/render/internal/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/log.hpp"

namespace eng::render::detail {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        log::warningf("Text drawing off: {}", TTF_GetError());
        return;
    }
    if (!std::filesystem::exists(kRegular)) {
        log::warningf("Text drawing off: font {} is missing (install fonts-dejavu-core)", kRegular);
        TTF_Quit();
        return;
    }
    ready_ = true;
}

TextCache::~TextCache() {
    for (auto& [key, t] : lines_) glDeleteTextures(1, &t.texture);
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const char* file = bold && std::filesystem::exists(kBold) ? kBold : kRegular;
    TTF_Font* f = TTF_OpenFont(file, pixelSize);
    if (!f && std::filesystem::exists(file)) {
        log::warningf("Font {} is damaged and cannot be read ({})", file, TTF_GetError());
    } else if (!f) {
        log::warningf("Font {} not found ({})", file, TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

int TextCache::lineSkip(int pixelSize, bool bold) {
    if (!ready_) return pixelSize;
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

const TextTexture* TextCache::line(std::string_view text, int pixelSize, bool bold, uint64_t frame) {
    if (!ready_ || text.empty()) return nullptr;
    auto it = lines_.find(std::make_tuple(text, pixelSize, bold));
    if (it != lines_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    auto key = std::make_tuple(std::string(text), pixelSize, bold);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::get<0>(key).c_str(), white);
    if (!s) return nullptr;
    // SDL_ttf gives ARGB8888; ABGR8888 is R, G, B, A in memory order, which
    // is what GL_RGBA / GL_UNSIGNED_BYTE reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto [pos, added] = lines_.emplace(std::move(key), t);
    return &pos->second;
}

void TextCache::purge(uint64_t frame, uint64_t frames) {
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame > it->second.lastUsed + frames) {
            glDeleteTextures(1, &it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::render::detail
