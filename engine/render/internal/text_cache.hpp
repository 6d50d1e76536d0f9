#pragma once
// Text lines rendered with SDL2_ttf into GL textures, cached by text, pixel
// size and weight. Lines unused for a while are dropped, so a changing
// counter does not pile up textures.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

struct _TTF_Font;

namespace eng::render::detail {

struct TextTexture {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ready() const { return ready_; }
    // White text on transparent in the font of `fontFile`; nullptr when the
    // font is missing or the line is empty.
    const TextTexture* line(std::string_view text, std::string_view fontFile, int pixelSize, uint64_t frame);
    // Drops lines not used in the last `frames` frames.
    void purge(uint64_t frame, uint64_t frames = 120);
    size_t size() const { return lines_.size(); }

private:
    _TTF_Font* font(std::string_view file, int pixelSize);
    bool ready_ = false;
    // Keys of texts and numbers, ordered element by element with the texts
    // compared as views, so a key of string_views finds one of strings.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return less(a, b, std::make_index_sequence<std::tuple_size_v<A>>{});
        }
        template <class A, class B, size_t... I>
        static bool less(const A& a, const B& b, std::index_sequence<I...>) {
            return std::forward_as_tuple(view(std::get<I>(a))...) <
                   std::forward_as_tuple(view(std::get<I>(b))...);
        }
        static std::string_view view(const std::string& s) { return s; }
        static std::string_view view(std::string_view s) { return s; }
        static int view(int i) { return i; }
    };
    // Both found by the caller's text without copying it (every frame draws
    // every line, and a copy of a font's path would allocate each time).
    std::map<std::tuple<std::string, int>, _TTF_Font*, KeyLess> fonts_;
    std::map<std::tuple<std::string, std::string, int>, TextTexture, KeyLess> lines_;
};

}  // namespace eng::render::detail
