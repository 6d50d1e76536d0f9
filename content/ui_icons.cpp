/*
 * Rasterises the icons in software: draw stacks shapes on a Painter from back to front, each shape
 * given as a signed distance function, and the finished canvas becomes an 8-bit RGBA picture.
 * Coordinates are pixels with y growing downwards, so a smaller y is nearer the top. iconPicture
 * is the way in and keeps one shared picture per icon behind a mutex. The table kSpriteNames ties
 * icons to sprite names, both for iconSprite and for registerIconSprites, which hands the pictures
 * to the widget system. productIcon only chooses an icon from the words of a name and draws
 * nothing.
 */
#include "content/ui_icons.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/widgets/widget_system.hpp"

namespace content::ui {
namespace {

using Vec2 = eng::Vec2;

struct Rgb {
    float r, g, b;
};

// A canvas of premultiplied-free RGBA floats that shapes are painted on,
// each with anti-aliased coverage from a signed distance (pixels, < 0 inside).
class Painter {
public:
    // The canvas starts as transparent black, four floats per pixel, row by row.
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h) * 4, 0.0f) {}

    // Paints where `dist` is inside, in `colour` (optionally varying per point).
    void fill(const std::function<float(Vec2)>& dist, const std::function<Rgb(Vec2)>& colour,
              float alpha = 1.0f) {
        // Every fill visits the whole canvas and blends over what is there, so the order of fills
        // is the stacking order: outlines and shadows have to come first.
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // Samples at the pixel's centre. On a 128 pixel canvas the middle, 64, falls
                // between the samples 63.5 and 64.5, which keeps centred shapes symmetric.
                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Turns distance into coverage over a ramp one pixel wide: -0.5 gives 1, 0 gives
                // 0.5, and 0.5 gives 0. This smooths edges properly only if `dist` grows by about
                // 1 per pixel near the edge.
                const float cover = std::clamp(0.5f - dist(p), 0.0f, 1.0f) * alpha;
                if (cover <= 0.0f) continue;
                const Rgb c = colour(p);
                float* o = &px_[static_cast<size_t>(y * w_ + x) * 4];
                // Source-over blending with straight alpha, hence the division by the new alpha in
                // mixTo. On an empty pixel with cover 0.5, a is 0.5 and the colour is src * 0.5 /
                // 0.5, the pure source colour, so soft edges carry no dark fringe from the black
                // canvas.
                const float a = cover + o[3] * (1.0f - cover);
                auto mixTo = [&](float& dst, float src) {
                    dst = a > 0.0f ? (src * cover + dst * o[3] * (1.0f - cover)) / a : 0.0f;
                };
                mixTo(o[0], c.r);
                mixTo(o[1], c.g);
                mixTo(o[2], c.b);
                // Stored last, because mixTo still reads the old alpha from o[3] for all three
                // colours.
                o[3] = a;
            }
        }
    }
    void fill(const std::function<float(Vec2)>& dist, Rgb colour, float alpha = 1.0f) {
        fill(
            dist, [colour](Vec2) { return colour; }, alpha);
    }

    std::shared_ptr<eng::ui::Picture> picture() const {
        auto pic = std::make_shared<eng::ui::Picture>();
        pic->width = w_;
        pic->height = h_;
        pic->rgba.resize(px_.size());
        // Clamps before rounding, so a value outside 0 to 1 cannot wrap around in the byte; 0.5
        // becomes 127.5 and rounds to 128.
        for (size_t i = 0; i < px_.size(); ++i)
            pic->rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
        return pic;
    }

private:
    int w_, h_;
    std::vector<float> px_;
};

// Signed distances (pixels).
float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
// The width straddles the radius: r 24 with width 3 covers radii 22.5 to 25.5.
float ring(Vec2 p, Vec2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width * 0.5f;
}
// `half` is the full half extent, rounding included. The code measures to a core shrunk by
// `radius` and then grows it back: half {46, 12} with radius 12 leaves a core of {34, 0}, a bar
// with fully round ends. Keep `radius` no larger than the smaller half extent. The length term
// counts outside the core, the min term inside it.
float box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f) {
    const Vec2 d = glm::abs(p - c) - (half - Vec2(radius));
    return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}
// h is the nearest point along the line, clamped to its ends, which gives round caps reaching
// width / 2 past a and b. The two points must differ, or the division is 0 / 0.
float segment(Vec2 p, Vec2 a, Vec2 b, float width) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}
// A convex polygon given counter-clockwise or clockwise (the sign is fixed).
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    // Needs at least one point. Squared distances are compared throughout, so a single square root
    // at the end is enough.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips the sign for each edge crossed at the height of p on one side of it; an odd number
        // of crossings means inside, whichever way the points wind. Pairing >= with < counts a
        // vertex exactly level with p for one of its two edges, not both.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Ten points 36 degrees apart, starting at -90, which is straight up here. Even entries are tips,
// odd ones the notches between them; star relies on that order.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return pts;
}
// A star is not convex: the union of its five points' triangles and its core.
float star(Vec2 p, Vec2 c, float outer, float inner) {
    const std::vector<Vec2> pts = starPoints(c, outer, inner);
    std::vector<Vec2> core;
    for (int i = 1; i < 10; i += 2) core.push_back(pts[static_cast<size_t>(i)]);
    float d = polygon(p, core);
    for (int i = 0; i < 10; i += 2) {
        // A tip with the notch on either side. Adding 9 modulo 10 steps back by one without going
        // negative, so tip 0 uses points 9, 0 and 1.
        const std::vector<Vec2> tri{pts[static_cast<size_t>((i + 9) % 10)], pts[static_cast<size_t>(i)],
                                    pts[static_cast<size_t>(i + 1)]};
        d = std::min(d, polygon(p, tri));
    }
    return d;
}

// Brightens or darkens, capped at 1 per channel: kGold times 1.15 keeps red at 1 and raises green
// from 0.80 to 0.92. There is no lower cap, so k should not be negative.
Rgb scale(Rgb c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k)};
}

constexpr Rgb kGold{1.0f, 0.80f, 0.18f};
constexpr Rgb kGoldRim{0.78f, 0.52f, 0.08f};
constexpr Rgb kOutline{0.16f, 0.10f, 0.04f};

// The outline reaches r + 3, so a coin of radius 56 in the middle of the canvas spans 5 to 123.
// For the highlight, the added max(0, dx + dy) is zero on the upper left half of the ring and
// pushes the rest outside, leaving an arc.
void coin(Painter& p, Vec2 c, float r) {
    p.fill([=](Vec2 q) { return circle(q, c, r + 3.0f); }, kOutline);
    p.fill([=](Vec2 q) { return circle(q, c, r); }, kGoldRim);
    p.fill([=](Vec2 q) { return circle(q, c, r * 0.8f); },
           [=](Vec2 q) { return scale(kGold, 1.06f - 0.25f * (q.y - c.y + r) / (2.0f * r)); });
    // The embossed star: a shade below, the raised face above.
    p.fill([=](Vec2 q) { return star(q, c + Vec2(1.5f, 2.5f), r * 0.5f, r * 0.22f); }, kGoldRim);
    p.fill([=](Vec2 q) { return star(q, c, r * 0.5f, r * 0.22f); }, scale(kGold, 1.15f));
    // One highlight.
    p.fill(
        [=](Vec2 q) { return ring(q, c, r * 0.66f, r * 0.08f) + std::max(0.0f, (q.x - c.x) + (q.y - c.y)); },
        Rgb{1.0f, 0.97f, 0.8f}, 0.7f);
}

std::shared_ptr<eng::ui::Picture> draw(Icon icon) {
    constexpr int S = 128;
    const Vec2 mid(64.0f, 64.0f);
    // Handled ahead of the switch because the card back needs its own canvas size.
    if (icon == Icon::CardBack) {
        Painter p(96, 128);
        const Vec2 c(48.0f, 64.0f);
        p.fill([=](Vec2 q) { return box(q, c, {46, 62}, 10); }, Rgb{0.96f, 0.96f, 0.98f});
        p.fill([=](Vec2 q) { return box(q, c, {40, 56}, 7); }, Rgb{0.16f, 0.36f, 0.80f});
        // The pattern: diagonal stripes inside the border.
        p.fill(
            [=](Vec2 q) {
                // u repeats every 14 along x + y, and a stripe is where it lies within 2.2 of 7:
                // the point (3, 4) gives u = 7 and distance -2.2. As x + y grows diagonally,
                // stripes are about 3.1 pixels across and 9.9 apart. The max intersects them with
                // the inner box.
                const float u = std::fmod(q.x + q.y, 14.0f);
                return std::max(box(q, c, {36, 52}, 5), std::abs(u - 7.0f) - 2.2f);
            },
            Rgb{0.26f, 0.50f, 0.95f});
        // The emblem: a gold star on a dark disc.
        p.fill([=](Vec2 q) { return circle(q, c, 24.0f); }, Rgb{0.10f, 0.18f, 0.42f});
        p.fill([=](Vec2 q) { return ring(q, c, 24.0f, 3.0f); }, kGold);
        p.fill([=](Vec2 q) { return star(q, c, 17.0f, 7.5f); }, kGold);
        return p.picture();
    }
    Painter p(S, S);
    switch (icon) {
        case Icon::Coin:
            coin(p, mid, 56.0f);
            break;
        case Icon::CoinStack:
            for (int i = 0; i < 3; ++i) {
                // Centres at 96, 82 and 68: the lowest coin is painted first, so each higher one
                // overlaps the one beneath. The upright coin then goes in front of them.
                const float y = 96.0f - 14.0f * static_cast<float>(i);
                p.fill([=](Vec2 q) { return box(q, {64, y}, {46, 12}, 12) - 3.0f; }, kOutline);
                p.fill([=](Vec2 q) { return box(q, {64, y}, {46, 12}, 12); }, kGoldRim);
                p.fill([=](Vec2 q) { return box(q, {64, y - 4}, {44, 7}, 7); }, kGold);
            }
            coin(p, {64, 46}, 34.0f);
            break;
        case Icon::Diamond: {
            const std::vector<Vec2> outline{{24, 44}, {44, 18}, {84, 18}, {104, 44}, {64, 112}};
            // Subtracting 3 from a distance grows the shape by 3 pixels all round, which is how
            // the icons get their outlines. Capturing `outline` by reference is fine since fill
            // calls the function before it returns.
            p.fill([&](Vec2 q) { return polygon(q, outline) - 3.0f; }, Rgb{0.05f, 0.20f, 0.32f});
            p.fill([&](Vec2 q) { return polygon(q, outline); }, Rgb{0.18f, 0.70f, 0.90f});
            // Facets: the table on top, a light left side, a darker right one.
            p.fill(
                [](Vec2 q) {
                    return polygon(q, {{24, 44}, {44, 18}, {84, 18}, {104, 44}});
                },
                Rgb{0.55f, 0.92f, 1.0f});
            p.fill(
                [](Vec2 q) {
                    return polygon(q, {{44, 44}, {64, 18}, {84, 44}});
                },
                Rgb{0.80f, 0.98f, 1.0f});
            // Runs from the centre line to the right edge; the middle facet painted next covers
            // its inner part. The left side has no facet of its own and shows the base colour.
            p.fill(
                [](Vec2 q) {
                    return polygon(q, {{64, 44}, {104, 44}, {64, 112}});
                },
                Rgb{0.10f, 0.52f, 0.76f});
            p.fill(
                [](Vec2 q) {
                    return polygon(q, {{44, 44}, {84, 44}, {64, 112}});
                },
                Rgb{0.30f, 0.80f, 0.96f});
            break;
        }
        case Icon::Padlock: {
            const Rgb body{0.92f, 0.68f, 0.16f};
            p.fill(
                [](Vec2 q) {
                    // The max cuts the ring off below y = 60, leaving the arch. The two segments
                    // at x = 37 and 91, which is 64 -/+ 27, carry it on at the same width until
                    // the body, painted later, hides their ends.
                    return std::max(ring(q, {64, 52}, 27.0f, 13.0f), q.y - 60.0f);
                },
                Rgb{0.55f, 0.57f, 0.62f});
            p.fill([](Vec2 q) { return segment(q, {37, 52}, {37, 66}, 13.0f); }, Rgb{0.55f, 0.57f, 0.62f});
            p.fill([](Vec2 q) { return segment(q, {91, 52}, {91, 66}, 13.0f); }, Rgb{0.55f, 0.57f, 0.62f});
            p.fill([](Vec2 q) { return box(q, {64, 88}, {44, 34}, 9) - 3.0f; }, kOutline);
            p.fill(
                [=](Vec2 q) {
                    return box(q, {64, 88}, {44, 34}, 9);
                },
                [=](Vec2 q) { return scale(body, 1.1f - 0.3f * (q.y - 54.0f) / 68.0f); });
            // A light strip along the top edge of the body.
            p.fill([](Vec2 q) { return box(q, {64, 60}, {40, 3}, 2); }, Rgb{1.0f, 0.88f, 0.5f});
            p.fill(
                [](Vec2 q) {
                    // The min unites a disc and a slot into one keyhole.
                    return std::min(circle(q, {64, 84}, 8.0f), box(q, {64, 96}, {3.5f, 10}));
                },
                kOutline);
            break;
        }
        case Icon::FuelCan: {
            const Rgb red{0.86f, 0.20f, 0.16f};
            p.fill([](Vec2 q) { return box(q, {60, 72}, {38, 46}, 8) - 3.0f; }, kOutline);
            p.fill(
                [=](Vec2 q) {
                    // Spans y 26 to 118, the same 92 pixels the gradient divides by, so the shade
                    // runs from 1.1 at the top to 0.75 at the bottom.
                    return box(q, {60, 72}, {38, 46}, 8);
                },
                [=](Vec2 q) { return scale(red, 1.1f - 0.35f * (q.y - 26.0f) / 92.0f); });
            p.fill([](Vec2 q) { return segment(q, {36, 50}, {84, 94}, 7.0f); }, Rgb{0.62f, 0.12f, 0.10f});
            p.fill([](Vec2 q) { return segment(q, {84, 50}, {36, 94}, 7.0f); }, Rgb{0.62f, 0.12f, 0.10f});
            p.fill([](Vec2 q) { return box(q, {44, 20}, {14, 7}, 3); }, Rgb{0.25f, 0.25f, 0.28f});
            p.fill([](Vec2 q) { return segment(q, {84, 28}, {106, 12}, 10.0f); }, Rgb{0.25f, 0.25f, 0.28f});
            p.fill([](Vec2 q) { return box(q, {36, 34}, {6, 4}, 2); }, Rgb{1.0f, 0.6f, 0.55f});
            break;
        }
        case Icon::Clock:
            p.fill([=](Vec2 q) { return circle(q, mid, 56.0f); }, kOutline);
            p.fill([=](Vec2 q) { return circle(q, mid, 52.0f); }, Rgb{0.20f, 0.50f, 0.95f});
            p.fill([=](Vec2 q) { return circle(q, mid, 42.0f); }, Rgb{0.97f, 0.97f, 1.0f});
            for (int i = 0; i < 12; ++i) {
                const float a = glm::radians(30.0f * static_cast<float>(i));
                const Vec2 d(std::cos(a), std::sin(a));
                // Ticks run from radius 34 to 39, and their round caps reach 41, just inside the
                // white face of radius 42.
                p.fill([=](Vec2 q) { return segment(q, mid + d * 34.0f, mid + d * 39.0f, 4.0f); },
                       Rgb{0.3f, 0.3f, 0.35f});
            }
            p.fill([=](Vec2 q) { return segment(q, mid, mid + Vec2(0, -30), 7.0f); }, kOutline);
            p.fill([=](Vec2 q) { return segment(q, mid, mid + Vec2(22, 8), 7.0f); }, kOutline);
            // The hub goes last to hide where the hands meet.
            p.fill([=](Vec2 q) { return circle(q, mid, 6.0f); }, Rgb{0.86f, 0.20f, 0.16f});
            break;
        case Icon::Paint: {
            const Rgb paint{0.62f, 0.28f, 0.86f};
            auto drop = [](Vec2 q) {
                // A round bottom and a point on top.
                const float round = circle(q, {64, 80}, 36.0f);
                // The base corners are 32 to each side and 12 above the disc's centre, about 34.2
                // away and so within its radius of 36. Neither corner sticks out of the drop; keep
                // that when moving either shape.
                const float cone = polygon(q, {{64, 10}, {96, 68}, {32, 68}});
                return std::min(round, cone);
            };
            p.fill([&](Vec2 q) { return drop(q) - 3.0f; }, kOutline);
            p.fill(drop, [=](Vec2 q) { return scale(paint, 1.15f - 0.4f * (q.y - 10.0f) / 106.0f); });
            p.fill([](Vec2 q) { return circle(q, {50, 80}, 9.0f); }, Rgb{0.90f, 0.78f, 1.0f}, 0.8f);
            break;
        }
        case Icon::Gift: {
            const Rgb box1{0.20f, 0.70f, 0.36f}, ribbon{0.96f, 0.62f, 0.13f};
            // The bow's loops come first so that the lid, whose outline starts at y = 39, covers
            // their lower ends at 46.
            p.fill(
                [](Vec2 q) {
                    return std::min(circle(q, {48, 30}, 16.0f), circle(q, {80, 30}, 16.0f));
                },
                ribbon);
            p.fill(
                [](Vec2 q) {
                    return std::min(circle(q, {48, 30}, 7.0f), circle(q, {80, 30}, 7.0f));
                },
                Rgb{0.7f, 0.4f, 0.05f});
            p.fill([](Vec2 q) { return box(q, {64, 82}, {46, 36}, 6) - 3.0f; }, kOutline);
            p.fill([=](Vec2 q) { return box(q, {64, 82}, {46, 36}, 6); }, box1);
            p.fill([](Vec2 q) { return box(q, {64, 54}, {52, 12}, 5) - 3.0f; }, kOutline);
            p.fill([=](Vec2 q) { return box(q, {64, 54}, {52, 12}, 5); }, scale(box1, 1.2f));
            p.fill([](Vec2 q) { return box(q, {64, 80}, {9, 44}); }, ribbon);
            break;
        }
        case Icon::Star:
            p.fill([=](Vec2 q) { return star(q, mid, 58.0f, 25.0f) - 3.0f; }, kOutline);
            p.fill([=](Vec2 q) { return star(q, mid, 58.0f, 25.0f); },
                   [=](Vec2 q) { return scale(kGold, 1.1f - 0.3f * (q.y - 6.0f) / 116.0f); });
            break;
        // Already returned above; listed so that the switch names every icon.
        case Icon::CardBack:
            break;
    }
    return p.picture();
}

}  // namespace

namespace {
// A new icon needs a row here as well as a case in draw: without the row it is never registered,
// and iconSprite answers with the star.
constexpr std::pair<Icon, const char*> kSpriteNames[] = {
    {Icon::Coin, "icon:coin"},       {Icon::CoinStack, "icon:coin-stack"}, {Icon::Diamond, "icon:diamond"},
    {Icon::Padlock, "icon:padlock"}, {Icon::CardBack, "icon:card-back"},   {Icon::FuelCan, "icon:fuel-can"},
    {Icon::Clock, "icon:clock"},     {Icon::Paint, "icon:paint"},          {Icon::Gift, "icon:gift"},
    {Icon::Star, "icon:star"},
};
}  // namespace

std::string iconSprite(Icon icon) {
    for (const auto& [kind, name] : kSpriteNames)
        if (kind == icon) return name;
    return "icon:star";
}

void registerIconSprites(eng::Engine& engine) {
    auto& widgets = eng::ui::WidgetSystem::ensure(engine);
    for (const auto& [kind, name] : kSpriteNames) {
        // Names that already have a picture are skipped, so repeated calls are harmless and a
        // picture registered earlier under the same name stays.
        if (!widgets.spritePicture(name)) widgets.registerSpritePicture(name, iconPicture(kind));
    }
}

Icon productIcon(std::string_view productName) {
    std::string lower(productName);
    // The cast to unsigned char matters: tolower is undefined for negative values, which plain
    // char can give for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    // Words match anywhere in the name and the first hit wins, so the order sets priority: "Fuel
    // Coins" gives the fuel can, not the coins. An empty name falls through to the gift.
    if (has("fuel") || has("petrol") || has("gas")) return Icon::FuelCan;
    if (has("time") || has("clock")) return Icon::Clock;
    if (has("paint") || has("colour") || has("color")) return Icon::Paint;
    if (has("coin")) return Icon::CoinStack;
    if (has("diamond") || has("gem")) return Icon::Diamond;
    return Icon::Gift;
}

std::shared_ptr<const eng::ui::Picture> iconPicture(Icon icon) {
    static std::mutex mutex;
    static std::map<Icon, std::shared_ptr<const eng::ui::Picture>> made;
    // Held while drawing too, so a second thread asking for the same icon waits for the finished
    // picture instead of drawing its own. The map keeps its reference until the program ends.
    std::lock_guard lock(mutex);
    auto& slot = made[icon];
    if (!slot) slot = draw(icon);
    return slot;
}

}  // namespace content::ui
