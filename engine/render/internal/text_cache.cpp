/*
 * Renders each line of text to a GL texture on first use and hands out the kept texture
 * afterwards. line() looks up the text, font file and size; on a miss it gets the font from
 * font(), renders, uploads and stores the result. It also stamps the entry with the caller's frame
 * number, from which purge() tells its age, so both need the same counter. Uploads and deletions,
 * the destructor's included, need the GL context current.
 */
#include "engine/render/internal/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/log.hpp"
#include "engine/widgets/text_layout.hpp"

namespace eng::render::detail {

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        log::warningf("Text drawing off: {}", TTF_GetError());
        return;
    }
    if (ui::fontFile(ui::TextFace::Regular, false).empty()) {
        log::warningf("Text drawing off: the interface font is missing (install fonts-dejavu-core)");
        // Balances TTF_Init() here, because the destructor calls TTF_Quit() only when ready_ is
        // set.
        TTF_Quit();
        return;
    }
    ready_ = true;
}

TextCache::~TextCache() {
    for (auto& [key, t] : lines_) glDeleteTextures(1, &t.texture);
    // Fonts are closed before TTF_Quit(); null entries stand for fonts that failed to open.
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::font(std::string_view file, int pixelSize) {
    // Clamped before the lookup, so sizes 2 and 3 share the font of size 4.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto it = fonts_.find(std::make_tuple(file, pixelSize));
    if (it != fonts_.end()) return it->second;
    const std::string path(file);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && std::filesystem::exists(path)) {
        log::warningf("Font {} is damaged and cannot be read ({})", path, TTF_GetError());
    } else if (!f) {
        log::warningf("Font {} not found ({})", path, TTF_GetError());
    }
    // A failed open is stored as null too, so a missing font is tried and logged once per size,
    // not on every frame.
    fonts_.emplace(std::make_tuple(path, pixelSize), f);
    return f;
}

const TextTexture* TextCache::line(std::string_view text, std::string_view fontFile, int pixelSize,
                                   uint64_t frame) {
    if (!ready_ || text.empty() || fontFile.empty()) return nullptr;
    auto it = lines_.find(std::make_tuple(text, fontFile, pixelSize));
    if (it != lines_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* f = font(fontFile, pixelSize);
    if (!f) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string textCopy(text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, textCopy.c_str(), white);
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
    // Rows may be padded, and GL counts the row length in pixels of 4 bytes: a pitch of 416 gives
    // 104, even if the text is 101 wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    // This setting outlives the upload and would skew the rows of later ones.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto [pos, added] = lines_.emplace(std::make_tuple(textCopy, std::string(fontFile), pixelSize), t);
    // Map nodes do not move, so the pointer holds until purge() drops the line or the cache is
    // destroyed.
    return &pos->second;
}

void TextCache::purge(uint64_t frame, uint64_t frames) {
    for (auto it = lines_.begin(); it != lines_.end();) {
        // Adding avoids the unsigned wrap a subtraction would give if lastUsed were ahead of
        // frame. A line last used in frame 100 with a limit of 120 survives frame 220 and goes in
        // 221.
        if (frame > it->second.lastUsed + frames) {
            glDeleteTextures(1, &it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::render::detail
