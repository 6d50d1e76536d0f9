/*
 * Turns a text and its screen rectangle into placed lines. layoutText scales the font size to
 * pixels, then takes the line breaks, widths and final size from a cache shared by the whole
 * process, or has them worked out on a miss. Only afterwards does it apply position and alignment,
 * so moving a widget reuses the cached result. Fonts and cached shapes sit behind one mutex: the
 * public functions that measure take it, and the helpers ending in Locked expect it to be held
 * already.
 */
#include "engine/widgets/text_layout.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/widgets/rect_transform.hpp"

namespace eng::ui {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDisplay = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The fonts measured so far, by file and pixel size. Fonts are read-only
// files, so every engine of the process measures with the same ones.
class Fonts {
public:
    static Fonts& get() {
        static Fonts fonts;
        return fonts;
    }
    std::mutex mutex;

    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // Fonts have to be closed before TTF_Quit shuts the library down. The null check is needed
    // because failed opens are stored too.
    ~Fonts() {
        for (auto& [key, f] : fonts_) {
            if (f) TTF_CloseFont(f);
        }
        if (ready_) TTF_Quit();
    }

    // The cache keeps ownership of the font, so callers must not close it. A failed open is stored
    // as nullptr and not tried again. Call with the mutex held.
    TTF_Font* font(const std::string& file, int pixels) {
        if (file.empty() || !ready()) return nullptr;
        const auto key = std::make_pair(file, pixels);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), pixels);
        fonts_[key] = f;
        return f;
    }

    // Laid-out texts by everything their lines depend on.
    using Key = std::tuple<std::string, int, int, bool, bool, int, int>;
    // Holds sizes only, no positions, so one shape serves every widget with an equal key.
    struct Shape {
        int pixelSize = 0;
        float lineSkip = 0;
        float height = 0;
        std::vector<std::pair<std::string, float>> lines;  // text and width
    };
    std::map<Key, Shape> shapes;

private:
    bool ready() {
        // One attempt per process: if TTF_Init fails, all later measuring uses the estimates.
        if (!tried_) {
            tried_ = true;
            ready_ = TTF_Init() == 0;
        }
        return ready_;
    }
    bool tried_ = false;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

float widthLocked(const std::string& line, int px, TextFace face, bool bold) {
    if (line.empty()) return 0.0f;
    if (TTF_Font* f = Fonts::get().font(fontFile(face, bold), px)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) return static_cast<float>(w);
    }
    // No font: count the characters (not the UTF-8 continuation bytes).
    const auto chars = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return 0.55f * static_cast<float>(px) * static_cast<float>(chars);
}

std::pair<float, float> skipAndHeightLocked(int px, TextFace face, bool bold) {
    if (TTF_Font* f = Fonts::get().font(fontFile(face, bold), px))
        return {static_cast<float>(TTF_FontLineSkip(f)), static_cast<float>(TTF_FontHeight(f))};
    // At 20 pixels, 23.4 is rounded up to 24 for both values.
    const float h = std::ceil(1.17f * static_cast<float>(px));
    return {h, h};
}

// The result has at least one entry, and a trailing newline adds an empty last line. The "size() -
// 1" in the height sums relies on the list never being empty.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Breaks each line at spaces so that it is at most `width` wide where words allow.
std::vector<std::string> wrapLines(const std::vector<std::string>& lines, float width, int px, TextFace face,
                                   bool bold) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string current;
        size_t i = 0;
        // The end position is included so that the last word is handled; i then becomes size + 1
        // and ends the loop.
        while (i <= line.size()) {
            size_t sp = line.find(' ', i);
            if (sp == std::string::npos) sp = line.size();
            const std::string word = line.substr(i, sp - i);
            const std::string tried = current.empty() ? word : current + " " + word;
            // An empty current line accepts a word of any width, so an overlong word is kept
            // whole. With 11 pixels per character and width 60, "aa bb" takes 55 and stays, while
            // "aa bb cc" would take 88, so "cc" starts a new line.
            if (!current.empty() && widthLocked(tried, px, face, bold) > width) {
                out.push_back(current);
                current = word;
            } else {
                current = tried;
            }
            i = sp + 1;
        }
        out.push_back(current);
    }
    return out;
}

Fonts::Shape shapeLocked(const Text& t, int px, Vec2 box) {
    Fonts::Shape s;
    const std::vector<std::string> written = splitLines(t.text);
    auto measure = [&](int size, const std::vector<std::string>& lines) {
        Fonts::Shape shape;
        shape.pixelSize = size;
        std::tie(shape.lineSkip, shape.height) = skipAndHeightLocked(size, t.face, t.bold);
        for (const std::string& l : lines) shape.lines.emplace_back(l, widthLocked(l, size, t.face, t.bold));
        return shape;
    };
    auto fitsBox = [&](const Fonts::Shape& shape) {
        float widest = 0.0f;
        for (const auto& [line, w] : shape.lines) widest = std::max(widest, w);
        // The last line adds its full height rather than a skip: three lines with skip 24 and
        // height 24 are 72 tall.
        const float tall = shape.lineSkip * static_cast<float>(shape.lines.size() - 1) + shape.height;
        return widest <= box.x + 0.5f && tall <= box.y + 0.5f;
    };
    s = measure(px, written);
    if (!t.fit || fitsBox(s)) return s;
    // At each size the written breaks are tried before wrapping, so wrapping is preferred to
    // shrinking. At the smallest size the wrapped shape is returned even if it still overflows,
    // and layoutText then reports that it does not fit.
    for (int size = px; size >= kMinTextPixels; --size) {
        Fonts::Shape asWritten = size == px ? s : measure(size, written);
        if (fitsBox(asWritten)) return asWritten;
        Fonts::Shape wrapped = measure(size, wrapLines(written, box.x, size, t.face, t.bold));
        if (fitsBox(wrapped)) return wrapped;
        if (size == kMinTextPixels) return wrapped;
    }
    // Reached when px is already below kMinTextPixels: the loop never runs and the text keeps its
    // size.
    return s;
}

}  // namespace

std::string fontFile(TextFace face, bool bold) {
    namespace fs = std::filesystem;
    // The files are looked up once per process, so a font installed later is not noticed. A
    // missing display face falls back to bold, and a missing bold to regular.
    static const bool hasDisplay = fs::exists(kDisplay);
    static const bool hasBold = fs::exists(kBold);
    static const bool hasRegular = fs::exists(kRegular);
    if (face == TextFace::Display && hasDisplay) return kDisplay;
    if ((bold || face == TextFace::Display) && hasBold) return kBold;
    return hasRegular ? kRegular : "";
}

float textWidth(const std::string& line, int pixelSize, TextFace face, bool bold) {
    std::lock_guard lock(Fonts::get().mutex);
    return widthLocked(line, pixelSize, face, bold);
}

float lineHeight(int pixelSize, TextFace face, bool bold) {
    std::lock_guard lock(Fonts::get().mutex);
    return skipAndHeightLocked(pixelSize, face, bold).second;
}

TextLayout layoutText(const Text& t) {
    TextLayout out;
    const Rect r = t.screenRect();
    float scale = 1.0f;
    if (const RectTransform* rt = t.rectTransform()) scale = rt->screenScale().y;
    // Only the vertical scale counts: font size 24 at scale 1.5 gives 36 pixels.
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)), 4, 400);
    out.pixelSize = px;
    if (t.text.empty()) return out;

    Fonts::Shape shape;
    {
        Fonts& fonts = Fonts::get();
        std::lock_guard lock(fonts.mutex);
        // Everything shapeLocked reads must be in the key, or texts would share wrong shapes. The
        // box is keyed in quarter pixels: widths 100 and 100.1 both become 400.
        const Fonts::Key key{t.text,
                             px,
                             static_cast<int>(t.face),
                             t.bold,
                             t.fit,
                             static_cast<int>(std::lround(r.width * 4.0f)),
                             static_cast<int>(std::lround(r.height * 4.0f))};
        auto it = fonts.shapes.find(key);
        if (it == fonts.shapes.end()) {
            if (fonts.shapes.size() > 4096) fonts.shapes.clear();  // a counter that keeps changing
            // The mutex is held here and is not recursive, so shapeLocked must not call textWidth
            // or lineHeight.
            it = fonts.shapes.emplace(key, shapeLocked(t, px, {r.width, r.height})).first;
        }
        // Copied under the lock, because another thread may clear the cache once it is released.
        shape = it->second;
    }
    out.pixelSize = shape.pixelSize;
    out.lineSkip = shape.lineSkip;
    const float tall = shape.lineSkip * static_cast<float>(shape.lines.size() - 1) + shape.height;
    // A block 24 tall in a rectangle at y 100 with height 60 starts at 118. One taller than the
    // rectangle sticks out equally above and below.
    float y = r.y + (r.height - tall) * 0.5f;
    bool first = true;
    for (const auto& [line, w] : shape.lines) {
        float x = r.x;
        if (t.align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
        if (t.align == TextAlign::Right) x = r.x + r.width - w;
        const Rect lr{x, y, w, shape.height};
        out.lines.push_back({line, lr});
        // Empty lines still move y down but do not enlarge the extent.
        if (w > 0.0f) {
            if (first) {
                out.extent = lr;
                first = false;
            } else {
                const float x0 = std::min(out.extent.x, lr.x), y0 = std::min(out.extent.y, lr.y);
                const float x1 = std::max(out.extent.xMax(), lr.xMax()),
                            y1 = std::max(out.extent.yMax(), lr.yMax());
                out.extent = {x0, y0, x1 - x0, y1 - y0};
            }
        }
        y += shape.lineSkip;
    }
    constexpr float kSlack = 0.5f;
    // If first is still true, no line had any width, and nothing drawn can overflow.
    out.fits = first || (out.extent.x >= r.x - kSlack && out.extent.y >= r.y - kSlack &&
                         out.extent.xMax() <= r.xMax() + kSlack && out.extent.yMax() <= r.yMax() + kSlack);
    return out;
}

}  // namespace eng::ui
