/*
 * Holds the GLSL text for meshes, the shadow map, sky, post effects, rain and widgets; without a
 * version line none of it compiles as it stands. Each vertex string hands values to its fragment
 * string by matching out and in names, so a varying is renamed or retyped in both. Preprocessor
 * defines pick the variants, and HAS_SHADOW must reach both mesh stages: the vertex stage then
 * skips directional light 0 and the fragment stage adds it back, shadowed. The full-screen and
 * widget vertex shaders derive corners from gl_VertexID, so they read no attributes. Array sizes 4
 * and 8 repeat kMaxDirectional and kMaxSpots as literals.
 */
#pragma once
// The renderer's shader sources, in the common subset of GLSL 3.30 and GLSL
// ES 3.00 (gl_program.hpp adds the version line).
namespace eng::render::detail::shaders {

// The ambient mix follows the world normal's y: 1 gives uAmbient, 0 an even blend, -1
// uAmbientGround. uDirDir points the way the light travels, hence the minus in the dot product,
// and max(..., 0.0) keeps a light behind a face from darkening it. The fog mode is a whole number
// held in a float, so it is compared against midpoints: 1.0 fails < 0.5, passes < 1.5 and gives
// exp fog. Linear fog from 10 to 50 at distance 20 gives (20 - 10) / 40 = 0.25; the 1e-4 floor
// avoids dividing by zero when start equals end. uDirCount must stay within 4.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
uniform vec3 uCameraPos;
uniform vec3 uAmbientGround;
uniform vec4 uFog;  // x: mode (-1 off, 0 linear, 1 exp, 2 exp2, 3 exp after start), y: start, z: end, w: density
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vLit;
out float vFog;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vec3 n = normalize(uNormalMat * aNormal);
    vNormal = n;
    vUv = aUv;
    // Faces are flat, so sun, moon and ambient light are the same at every
    // vertex of a triangle: light them here, not per pixel. The ambient
    // light is a hemisphere: sky light from above, darker ground light
    // from below.
    vec3 lit = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
    int first = 0;
#ifdef HAS_SHADOW
    // The first directional light is the sun that casts the shadow map:
    // the fragment shader lights with it, shadowed. (Its light and the
    // point in the map are worked out there from vWorld and vNormal, which
    // costs less than passing two more values down.)
    first = 1;
#endif
    for (int i = first; i < uDirCount; ++i) {
        lit += uDirColor[i] * max(dot(n, -uDirDir[i]), 0.0);
    }
    vLit = lit;
    float f = 0.0;
    if (uFog.x > -0.5) {
        float d = length(w.xyz - uCameraPos);
        if (uFog.x < 0.5) {
            f = clamp((d - uFog.y) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
        } else if (uFog.x < 1.5) {
            f = 1.0 - exp(-uFog.w * d);
        } else if (uFog.x < 2.5) {
            float x = uFog.w * d;
            f = 1.0 - exp(-x * x);
        } else {
            f = 1.0 - exp(-uFog.w * max(d - uFog.y, 0.0));
        }
    }
    vFog = f;
    gl_Position = uViewProj * w;
}
)";

// Built in variants: HAS_TEX (a "_MainTex" picture), HAS_SPOTS (spot or
// point lights in range) and HAS_SHADOW (the sun's shadow map is drawn and
// reaches the drawn geometry), with SOFT_SHADOW (its edges filtered, the
// high quality near the camera) or without (one tap: the low quality, and
// the high one farther off; NEAREST_SHADOW marks the variant whose map is
// read through the nearest-texel sampler, the same source).
// Software rasterisers run both sides of a branch, so the variants keep
// texture sampling, the spot loop and the shadow taps out of the cases
// that do not need them.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vLit;
in float vFog;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform sampler2D uTex;
uniform int uSpotCount;
uniform vec4 uSpotPosRange[8];
uniform vec4 uSpotDirCos[8];
uniform vec3 uSpotColor[8];
uniform vec4 uFogColor;
#ifdef HAS_SHADOW
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;     // world -> shadow map (xy texture coordinates, z depth, 0..1)
uniform float uShadowTexel;     // one texel of the map, in texture coordinates
uniform float uShadowStrength;  // how much of the sun a shadow takes away
uniform vec3 uDirDir[4];
uniform vec3 uDirColor[4];
// The share of the sun reaching this point, filtered over a 3 x 3 texel
// footprint (PCF) by four bilinear depth-compare taps half a texel apart,
// fading out towards the map's edge so its end never shows as a line.
// One tap first: where it finds the 2 x 2 texels round the point wholly
// lit or wholly shadowed (most of the picture), that is the answer, and
// the three other taps are only paid for along shadow edges (on a GPU:
// llvmpipe runs every tap of the variant for every pixel, which is why the
// renderer picks the unshadowed variant for whatever the map does not
// reach).
float sunShare() {
    vec3 p = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    float reach = max(edge.x, edge.y);
    if (reach >= 1.0 || p.z >= 1.0) return 1.0;
    float h = 0.5 * uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-h, -h), p.z));
#ifdef SOFT_SHADOW
    if (s > 0.0 && s < 1.0) {
        s += texture(uShadowMap, vec3(p.xy + vec2(h, -h), p.z));
        s += texture(uShadowMap, vec3(p.xy + vec2(-h, h), p.z));
        s += texture(uShadowMap, vec3(p.xy + vec2(h, h), p.z));
        s *= 0.25;
    }
#endif
    return mix(s, 1.0, smoothstep(0.8, 1.0, reach));
}
#endif
out vec4 fragColor;
void main() {
    vec4 base = uColor;
#ifdef HAS_TEX
    base *= texture(uTex, vUv);
#endif
    vec3 lit = vLit;
#ifdef HAS_SHADOW
    // Faces turned away from the sun get none of it, and the fog hides
    // the shadows of what it nearly covers: no taps for them.
    float facing = dot(normalize(vNormal), -uDirDir[0]);
    if (facing > 0.0 && vFog > 0.97) lit += uDirColor[0] * facing;
    else if (facing > 0.0) lit += uDirColor[0] * (facing * mix(1.0, sunShare(), uShadowStrength));
#endif
#ifdef HAS_SPOTS
    vec3 n = normalize(vNormal);
    for (int i = 0; i < uSpotCount; ++i) {
        vec3 toLight = uSpotPosRange[i].xyz - vWorld;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float atten = clamp(1.0 - dist / uSpotPosRange[i].w, 0.0, 1.0);
        atten *= atten;
        float c = dot(-l, uSpotDirCos[i].xyz);
        float outer = uSpotDirCos[i].w;
        float cone = outer > -1.5 ? smoothstep(outer, mix(outer, 1.0, 0.35), c) : 1.0;
        lit += uSpotColor[i] * max(dot(n, l), 0.0) * atten * cone;
    }
#endif
    vec3 color = mix(base.rgb * lit, base.rgb, uUnlit) + uEmission;
    color = mix(color, uFogColor.rgb, vFog);
    fragColor = vec4(color, base.a);
}
)";

// The shadow map: depth only, seen from the sun.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0));
}
)";

// The colour goes nowhere: ShadowPass::makeTarget sets the draw buffer to GL_NONE, and the map is
// filled by the rasteriser's own depth. The stage is still supplied because a GLSL ES program
// needs both a vertex and a fragment shader to link. Leave gl_FragDepth unwritten here: a written
// value would replace the rasterised depth, and with it the polygon offset that beginDepthPass
// sets to keep lit faces from shadowing themselves. Nothing is discarded either, so a caster's
// triangles block the sun over their whole area, whatever its texture; see-through materials are
// filtered out earlier, by colour alpha in ShadowPass::render.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// A triangle covering the screen; vUv runs 0..1 over the visible part.
inline constexpr const char* kFullScreenVertex = R"(
uniform float uDepth;  // clip-space z: 1 puts it on the far plane
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
}
)";

// The view ray comes from unprojecting the pixel on the far plane, dividing by w and subtracting
// the camera. Haze raises the gradient's exponent from 0.55 to 1.95: at y = 0.25 the zenith's
// share falls from about 0.47 to 0.07. Cloud cover 0.4 puts the noise threshold at 0.6, with full
// cloud from 0.78. The order matters: stars come before clouds so clouds hide them, the sun after
// clouds and tint so neither dims it, and fog last so it veils everything near the horizon, fading
// out by |y| = 0.3. uSunDir points towards the sun, unlike uDirDir, and must be unit length for
// the disc's thresholds.
inline constexpr const char* kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uTint2;      // tint x 2
uniform float uStars;
uniform float uClouds;     // cloud cover 0..1
uniform vec3 uCloudColor;
uniform float uGrade;      // how far the colours move to the grade's, 0..1
uniform vec3 uGradeZenith;
uniform vec3 uGradeHorizon;
uniform float uHaze;       // 0..1: the horizon's colour climbs higher
uniform float uGradeClouds;  // cover added in the grade's cloud colour
uniform vec3 uGradeCloudColor;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform float uSunVisible;
uniform vec4 uFogColor;
uniform float uFogAmount;
out vec4 fragColor;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float hash2(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float noise2(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1.0, 0.0)), f.x),
               mix(hash2(i + vec2(0.0, 1.0)), hash2(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float y = dir.y;
    vec3 zenith = mix(uSkyColor, uGradeZenith, uGrade);
    vec3 horizon = mix(uHorizonColor, uGradeHorizon, uGrade);
    vec3 ground = mix(uGroundColor, uGradeHorizon * 0.6, uGrade * 0.5);
    vec3 c;
    if (y >= 0.0) {
        c = mix(horizon, zenith, pow(clamp(y, 0.0, 1.0), 0.55 + 1.4 * uHaze));
    } else {
        c = mix(horizon, ground, clamp(-y * 5.0, 0.0, 1.0));
    }
    if (uStars > 0.0 && y > 0.02) {
        float h = hash(floor(dir * 220.0));
        c += vec3(step(1.0 - 0.004 * uStars, h)) * 0.9 * clamp(y * 6.0, 0.0, 1.0);
    }
    // Clouds on a layer high overhead: two octaves of noise, cut at a
    // threshold set by the cover, fading out towards the horizon.
    float clouds = min(uClouds + uGradeClouds, 1.0);
    if (clouds > 0.0 && y > 0.0) {
        vec2 q = dir.xz / (y + 0.12) * 2.2;
        float n = noise2(q) * 0.65 + noise2(q * 2.7 + 3.1) * 0.35;
        float cover = smoothstep(1.0 - clouds, 1.0 - clouds + 0.18, n) * smoothstep(0.0, 0.18, y);
        vec3 cloudColor = mix(uCloudColor, uGradeCloudColor, uGradeClouds / max(uClouds + uGradeClouds, 0.001));
        vec3 cloud = cloudColor * mix(1.0, 0.82, smoothstep(0.5, 1.0, n));
        c = mix(c, cloud, cover * 0.95);
    }
    c *= uTint2;
    if (uSunVisible > 0.0) {
        float d = max(dot(dir, uSunDir), 0.0);
        c += uSunColor * (smoothstep(0.9990, 0.9995, d) * 1.5 + pow(d, 80.0) * 0.35) * uSunVisible;
    }
    c = mix(c, uFogColor.rgb, uFogAmount * (1.0 - smoothstep(0.0, 0.3, abs(y))));
    fragColor = vec4(c, 1.0);
}
)";

// Built as three programs: MODE_COPY, MODE_GREY (mix towards luminance by
// uAmount) and MODE_BLUR (a 9-tap Gaussian along uStep, in 5 fetches).
inline constexpr const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uStep;
uniform float uAmount;
out vec4 fragColor;
void main() {
#if defined(MODE_GREY)
    vec4 c = texture(uTex, vUv);
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c.rgb, vec3(l), uAmount), c.a);
#elif defined(MODE_BLUR)
    vec4 c = texture(uTex, vUv) * 0.227027;
    c += texture(uTex, vUv + uStep * 1.384615) * 0.316216;
    c += texture(uTex, vUv - uStep * 1.384615) * 0.316216;
    c += texture(uTex, vUv + uStep * 3.230769) * 0.070270;
    c += texture(uTex, vUv - uStep * 3.230769) * 0.070270;
    fragColor = c;
#else
    fragColor = texture(uTex, vUv);
#endif
}
)";

// Both ends of a streak must carry the same first three seed values and differ only in w, which
// lifts the top end by uLength; otherwise the line would stretch across the column. The fall needs
// no state between frames, as mod wraps it: with height 10, speed 5 and phase 0.5, time 0.5 gives
// y = 5 - 7.5 = -2.5, and time 1 wraps to the top at 5. uHeight must therefore not be zero. Seeds
// of 0..1 fill a square of half side uRadius round uCenter. A streak at distance 0.5 is scaled by
// 2 / 0.5 = 4 out to 2; the 1e-3 floor avoids dividing by zero at the centre.
inline constexpr const char* kRainVertex = R"(
layout(location = 0) in vec4 aSeed;  // x, z across the column, phase, 0 bottom / 1 top of the streak
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform float uRadius;
uniform float uHeight;
uniform float uSpeed;
uniform float uLength;
uniform float uTime;
out float vFade;
void main() {
    vec2 xz = (aSeed.xy * 2.0 - 1.0) * uRadius;
    // Keep streaks a little away from the viewer, where they would cross the whole view.
    float r = length(xz);
    xz *= max(r, 2.0) / max(r, 1e-3);
    float y = uHeight * 0.5 - mod(uTime * uSpeed + aSeed.z * uHeight, uHeight);
    vec3 p = uCenter + vec3(xz.x, y + aSeed.w * uLength, xz.y);
    vFade = aSeed.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kRainFragment = R"(
in float vFade;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb, uColor.a * (1.0 - vFade * 0.8));
}
)";

// Widgets: a rectangle in screen pixels (origin top-left) made from the
// vertex id, so drawing a widget needs no vertex upload.
inline constexpr const char* kWidgetVertex = R"(
uniform vec4 uRect;    // x, y, width, height in pixels
uniform vec4 uUvRect;  // u0, v0, u1, v1
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 px = uRect.xy + corner * uRect.zw;
    vLocal = corner;
    vUv = mix(uUvRect.xy, uUvRect.zw, corner);
    gl_Position = vec4(px.x / uScreen.x * 2.0 - 1.0, 1.0 - px.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Built in variants (widget_pass.cpp): WIDGET_TEX (a picture tints the
// colour), WIDGET_SHAPES (uShape picks the drop, rounded panel or soft
// shadow) and WIDGET_EXTRAS (the radial fill and the shine band). llvmpipe
// runs both sides of every branch, so a plain quad (most text and every
// dimming layer) pays for neither the shape's distance sums nor the fill's
// atan and the shine's cos and sin.
inline constexpr const char* kWidgetFragment = R"(
in vec2 vUv;
in vec2 vLocal;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uShape;     // 0 rectangle, 1 rain drop, 2 rounded panel, 3 soft shadow
uniform vec4 uRect;     // the quad in pixels (its size for the rounded shapes)
uniform vec4 uPanel;    // x: corner radius, y: top edge, z: bottom bevel, w: shadow blur (pixels)
uniform vec4 uRadial;   // x: on, y: amount, z: origin (0 bottom, 1 right, 2 top, 3 left), w: clockwise
uniform vec4 uShine;    // x: location (< 0 off), y: width, z: softness, w: brightness
uniform vec2 uShine2;   // x: rotation (radians), y: gloss
out vec4 fragColor;
void main() {
    vec4 c = uColor;
#ifdef WIDGET_TEX
    c *= texture(uTex, vUv);
#endif
#if defined(WIDGET_SHAPES) || defined(WIDGET_EXTRAS)
    vec2 p = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
#endif
#ifdef WIDGET_EXTRAS
    if (uRadial.x > 0.5) {
        float start = radians(-90.0 + 90.0 * uRadial.z);
        float a = atan(p.y, p.x);
        float t = uRadial.w > 0.5 ? (start - a) : (a - start);
        t = fract(t / 6.2831853);
        if (t > uRadial.y || uRadial.y <= 0.0) discard;
    }
#endif
#ifdef WIDGET_SHAPES
    if (uShape == 1) {
        float r = length(p) * 2.0;
        if (r > 1.0) discard;
        float rim = smoothstep(0.55, 1.0, r);
        c.rgb = mix(c.rgb * 1.15, c.rgb * 0.55, rim);
        c.rgb += vec3(0.35) * (1.0 - smoothstep(0.0, 0.25, length(p - vec2(-0.15, 0.15))));
        c.a *= 1.0 - smoothstep(0.85, 1.0, r);
    }
    if (uShape == 2 || uShape == 3) {
        // Distance to the rounded rectangle, in pixels (negative inside).
        vec2 size = uRect.zw;
        vec2 q = vLocal * size;  // from the top-left corner
        float blur = uShape == 3 ? max(uPanel.w, 1.0) : 0.0;
        vec2 halfSize = size * 0.5 - vec2(blur);
        float r = min(uPanel.x, min(halfSize.x, halfSize.y));
        vec2 d = abs(q - size * 0.5) - (halfSize - vec2(r));
        float dist = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
        if (uShape == 3) {
            c.a *= 1.0 - smoothstep(-blur, blur, dist);
        } else {
            c.a *= clamp(0.5 - dist, 0.0, 1.0);
            float fromTop = q.y;
            float fromBottom = size.y - q.y;
            if (uPanel.y > 0.0) c.rgb = mix(c.rgb, min(c.rgb * 1.35 + vec3(0.12), vec3(1.0)),
                                            1.0 - smoothstep(uPanel.y - 1.0, uPanel.y, fromTop));
            if (uPanel.z > 0.0) c.rgb = mix(c.rgb, c.rgb * 0.62, 1.0 - smoothstep(uPanel.z - 1.0, uPanel.z, fromBottom));
        }
    }
#endif
#ifdef WIDGET_EXTRAS
    if (uShine.x >= 0.0) {
        vec2 dir = vec2(cos(uShine2.x), sin(uShine2.x));
        float u = dot(p, dir);
        float half_w = max(uShine.y * 0.5, 1e-4);
        float span = 0.7072 + half_w;
        float center = mix(-span, span, uShine.x);
        float d = abs(u - center) / half_w;
        float edge = clamp(1.0 - uShine.z, 0.0, 0.999);
        float band = 1.0 - smoothstep(edge, 1.0, d);
        vec3 shine = mix(c.rgb, vec3(1.0), uShine2.y);
        c.rgb += shine * band * uShine.w;
    }
#endif
    fragColor = c;
}
)";

}  // namespace eng::render::detail::shaders
