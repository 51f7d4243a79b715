/*
 * Holds the GLSL sources as constant strings, and withDefines, which builds different programs
 * from one source by setting macros ahead of its first #if. Sources work in pairs: a vertex
 * stage's outputs must match its fragment stage's inputs by name and type, and uniform names are
 * what the calling code sets values by. Some programs also feed others: the mesh shader's
 * KEPT_LAYERS build writes pictures that its KEPT_SHADOW build reads, and the cloud field must be
 * drawn before the sky samples it. The sky's divisor 14.5 is twice the field's 7.25, so those two
 * numbers change together.
 */
#include "platform/render/gl/GlShaders.hpp"

#include <string>

namespace zibu::rt::gl::shaders {

// Lighting runs in linear space and ends with a gentle filmic curve and sRGB encoding; colours come
// in as sRGB, as the game picks them.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// The KEPT_LAYERS build stores the lit share in fragShaded.a and the KEPT_SHADOW build reads it
// back, so attachment order and foldNormal bind both. Shadow maps combine by min: with a kept
// share of 0.5 and a moving share of 0.25, the mix lands at 0.25 / 0.5, half way from shaded to
// kept. Diffuse at ndl 0 is 0.4 / 1.4 = 0.286, eased to 0.14, and ends at ndl -0.4. Untextured lit
// surfaces take their colour from uAlbedo and only alpha from uColor, so set both together.
// VARIANT needs all six switches defined, or the source fails to compile.
const char* const kMeshFragment = R"(#version 330 core
// KEPT_LAYERS: also what the kept picture needs to be shaded by the moving map later (attachments 1
// and 2). KEPT_SHADOW: that shading, over the kept picture's pixels, with no mesh.
#ifndef KEPT_LAYERS
#define KEPT_LAYERS 0
#endif
#ifndef KEPT_SHADOW
#define KEPT_SHADOW 0
#endif
#if !KEPT_SHADOW
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#endif
uniform vec4 uColor;
uniform vec3 uAlbedo;  // uColor in linear light
uniform vec3 uEmission;
uniform vec3 uEmissionLinear;
uniform sampler2D uPicture;
uniform vec4 uPictureST;
uniform float uSmoothness;
uniform float uRim;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform float uShadowStrength;
uniform float uShadowSoftness;
uniform float uShadowTexel;
uniform float uNormalBias;
uniform sampler2DShadow uMovingShadowMap;
uniform mat4 uMovingLightViewProjection;
uniform float uMovingNormalBias;
uniform float uMovingShadowTexel;
#ifdef VARIANT
// Switches fixed when the program is built: a software renderer runs both sides of every branch,
// so a switch left to a uniform costs what it turns off. TEXTURED -1 leaves the picture to a
// uniform, for surfaces few pixels show or drawn once, as each program linked costs memory.
#if TEXTURED < 0
uniform int uTextured;
#else
const int uTextured = TEXTURED;
#endif
const int uUnlit = UNLIT;
const int uShadows = STILL_SHADOWS;
const int uMovingShadows = MOVING_SHADOWS;
const int uShadowTaps = SHADOW_TAPS;
const int uMovingShadowTaps = MOVING_SHADOW_TAPS;
#else
uniform int uTextured;
uniform int uUnlit;
uniform int uShadows;
uniform int uMovingShadows;
uniform int uShadowTaps;  // 9 or 4
#define uMovingShadowTaps uShadowTaps
#endif
layout(location = 0) out vec4 fragColor;
#if KEPT_LAYERS
layout(location = 1) out vec4 fragShaded;  // the colour fully in the shadow, and how lit it is
layout(location = 2) out vec2 fragNormal;  // the normal folded onto an octahedron, 0..1
#endif

// The 2.2 gamma curves, fitted without pow (which a software renderer makes of a logarithm and an
// exponential per channel): within 0.2 of a step of 8-bit colour over 0..1.
vec3 toLinear(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 c2 = c * c;
    return max(c2 * (0.37674236 - 0.26237782 * c + 0.88424865 * sqrt(c)), 0.0);
}
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return clamp(0.89451940 * s1 + 0.18198245 * s2 - 0.04109499 * s3 - 0.03571066 * c, 0.0, 1.0);
}
// x^n for x in 0..1 and n of 8 or more, through the logarithm's series about 1 (good where x^n is
// not tiny) and one exponential.
float powNear1(float x, float n) {
    float d = clamp(x, 0.0, 1.0) - 1.0;
    return exp2(n * 1.44269504 * (d - d * d * 0.5 + d * d * d * (1.0 / 3.0)));
}
// A unit vector in two numbers of 0..1 and back (the octahedron folded onto a square): what the
// kept scene's normal layer holds, at two bytes a pixel. 8 bits keep it within a degree or so.
vec2 foldNormal(vec3 n) {
    n /= abs(n.x) + abs(n.y) + abs(n.z);
    vec2 s = vec2(n.x >= 0.0 ? 1.0 : -1.0, n.y >= 0.0 ? 1.0 : -1.0);
    vec2 e = n.z >= 0.0 ? n.xy : (1.0 - abs(n.yx)) * s;
    return e * 0.5 + 0.5;
}
vec3 unfoldNormal(vec2 e) {
    e = e * 2.0 - 1.0;
    vec3 n = vec3(e, 1.0 - abs(e.x) - abs(e.y));
    float t = max(-n.z, 0.0);
    n.xy -= vec2(n.x >= 0.0 ? t : -t, n.y >= 0.0 ? t : -t);
    return normalize(n);
}
vec3 filmic(vec3 x) {
    // A soft shoulder so bright spots roll off instead of clipping; mid tones stay as painted.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// How much of the light reaches a point past one shadow map, 0..1.
float lightPast(vec3 world, sampler2DShadow map, mat4 viewProjection, float normalBias, float texel, int taps,
                vec3 n, vec3 l) {
    vec3 biased = world + n * normalBias * (1.5 - max(dot(n, l), 0.0));
    vec4 p = viewProjection * vec4(biased, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    // Outside the map is lit. Chosen at the end rather than returned early: a software renderer
    // pays for every path anyway, and straight code lets it fetch without masks.
    bool outside = s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0;
    // Filtered taps (each already a 2x2 comparison) spread by the softness: soft edges at a price a
    // software renderer can pay.
    float sum = 0.0;
    float r = uShadowSoftness * texel;
    float lit;
    if (taps == 1) {
        // One filtered tap, for a map fine enough that its own 2x2 comparison is the softness.
        lit = texture(map, vec3(s.xy, s.z - 0.0005));
    } else if (taps == 4) {
        // The same spread in four taps, a little less smooth.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                sum += texture(map, vec3(s.xy + (vec2(x, y) - 0.5) * 1.5 * r, s.z - 0.0005));
        lit = sum / 4.0;
    } else {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                sum += texture(map, vec3(s.xy + vec2(x, y) * r, s.z - 0.0005));
        lit = sum / 9.0;
    }
    return outside ? 1.0 : lit;
}

#if KEPT_SHADOW
uniform sampler2D uKeptColor;
uniform sampler2D uKeptShaded;
uniform sampler2D uKeptNormal;
uniform sampler2D uKeptDepth;
uniform mat4 uInverseViewProjection;
uniform vec2 uViewport;
// filmic's inverse over 0..1: the light a colour of the kept picture was made from.
vec3 unfilmic(vec3 y) {
    y = min(y, vec3(0.999));
    vec3 a = 2.51 - 2.43 * y, b = 0.03 - 0.59 * y;
    return (sqrt(b * b + 0.56 * y * a) - b) / (2.0 * a);
}
// The kept picture where the moving map shades it: a pixel's light is linear in how lit it is, so
// it lies between the kept colour and the one fully in the shadow, by the moving map's share.
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 kept = texelFetch(uKeptColor, p, 0);
    vec4 shaded = texelFetch(uKeptShaded, p, 0);
    float depth = texelFetch(uKeptDepth, p, 0).r;
    vec3 n = unfoldNormal(texelFetch(uKeptNormal, p, 0).xy);
    vec4 w = uInverseViewProjection * vec4(gl_FragCoord.xy / uViewport * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    float lit = lightPast(w.xyz / w.w, uMovingShadowMap, uMovingLightViewProjection, uMovingNormalBias,
                          uMovingShadowTexel, uMovingShadowTaps, n, -uLightDirection);
    float still = shaded.a;
    vec3 x = mix(unfilmic(toLinear(shaded.rgb)), unfilmic(toLinear(kept.rgb)), clamp(lit / max(still, 1e-3), 0.0, 1.0));
    bool asKept = lit >= still || depth >= 1.0 || shaded.rgb == kept.rgb;
    fragColor = asKept ? kept : vec4(toSrgb(filmic(x)), kept.a);
}
#else
// Two maps: what stood still a while, drawn again only when that changes, and what moves.
float shadowFactor(vec3 n, vec3 l) {
    float lit = 1.0;
    if (uShadows == 1)
        lit = lightPast(vWorld, uShadowMap, uLightViewProjection, uNormalBias, uShadowTexel, uShadowTaps, n, l);
    if (uMovingShadows == 1)
        lit = min(lit, lightPast(vWorld, uMovingShadowMap, uMovingLightViewProjection, uMovingNormalBias,
                                 uMovingShadowTexel, uMovingShadowTaps, n, l));
    return lit;
}

void main() {
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uPicture, vUv * uPictureST.xy + uPictureST.zw);
    if (uUnlit == 1) {
        fragColor = vec4(base.rgb + uEmission, base.a);
#if KEPT_LAYERS
        fragShaded = vec4(fragColor.rgb, 1.0);
        fragNormal = foldNormal(vec3(0.0, 1.0, 0.0));
#endif
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = uTextured == 1 ? toLinear(base.rgb) : uAlbedo;
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 l = -uLightDirection;

    // Wrapped diffuse: the light reaches a little past the terminator and eases into the shade, for
    // soft toy-like shading.
    float ndl = dot(n, l);
    float diffuse = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
    diffuse = diffuse * diffuse * (2.0 - diffuse);
    float shadow = shadowFactor(n, l);
    float direct = diffuse * (1.0 - uShadowStrength * (1.0 - shadow));

    // Mostly the warm horizon, so that shade stays warm rather than turning grey-blue.
    vec3 ambient = n.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, n.y * 0.5) : mix(uSkyHorizon, uSkyGround, -n.y);
    vec3 color = albedo * (ambient + uLightColor * direct);

    vec3 h = normalize(l + v);
    float power = mix(8.0, 90.0, uSmoothness);
    float highlight = powNear1(dot(n, h), power) * uSmoothness * 0.6 * (power + 8.0) / 40.0;
    color += uLightColor * highlight * max(ndl, 0.0) * shadow;

    // Rim light: a warm edge that lifts shapes off the background. Not on what faces up (floors,
    // table tops), which would only wash out towards the horizon.
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * (1.0 - smoothstep(0.4, 0.95, n.y));
    color += (uLightColor * 0.45 + uSkyTop * 0.55) * rim * 0.32 * uRim;

    color += uEmissionLinear;
    fragColor = vec4(toSrgb(filmic(color * 1.05)), base.a);
#if KEPT_LAYERS
    // The same with no light past the shadow maps: all but the shadowed share of the sun.
    vec3 inShadow = albedo * (ambient + uLightColor * diffuse * (1.0 - uShadowStrength)) +
                    (uLightColor * 0.45 + uSkyTop * 0.55) * rim * 0.32 * uRim + uEmissionLinear;
    fragShaded = vec4(toSrgb(filmic(inShadow * 1.05)), shadow);
    fragNormal = foldNormal(n);
#endif
}
#endif
)";

// Reads only the position, at location 0 as kMeshVertex does, so a mesh's vertex array serves
// both. When the depth drawn here is what lightPast compares against, the matrix must be the very
// one later given to the mesh shader for that map, or shadows land beside their casters. A caster
// at normalised depth 0.2 is stored as 0.2 * 0.5 + 0.5 = 0.6 under the default depth range, and
// lightPast does the same sum before it takes off 0.0005. Casters are drawn where they stand: both
// the normal bias and that small offset belong to the lookup, not to this pass.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because the depth test and depth write work from gl_Position alone; the rasteriser
// supplies the value without any output here. Nothing is discarded and gl_FragDepth is left alone,
// which lets a driver test depth before it runs this stage. It also means that a surface casts the
// shadow of its whole geometry: a picture with transparent parts still shades as a solid shape.
// With no output declared, a colour attachment would receive undefined values, so draw with no
// colour buffer or with colour writes masked. It takes no inputs, matching kDepthVertex, which
// passes none on.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen; the fragment finds its view direction.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's screen triangle with the ends of each corner's view ray, unprojected here: they are
// linear over the screen, so only their division is left to each pixel.
const char* const kSkyRayVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec4 vFar;
out vec4 vNear;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// With SKY_RAYS defined it takes kSkyRayVertex's rays and the turn as a cosine and sine; else
// kSkyVertex's screen position and the turn in degrees.
const char* const kSkyFragment = R"(#version 330 core
#ifdef SKY_RAYS
in vec4 vFar;
in vec4 vNear;
uniform vec2 uRotation;  // cosine and sine of the sky's turn about +Y
#else
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform float uRotation;  // degrees about +Y
#endif
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uTint;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uClouds;
out vec4 fragColor;
uniform sampler2D uCloudField;  // the clouds' noise over the sky plane, see kCloudFieldFragment

// x^n for x in 0..1 through the logarithm's series about 1 (good where x^n is not tiny) and one
// exponential: a software renderer makes pow of a logarithm and an exponential.
float powNear1(float x, float n) {
    float d = clamp(x, 0.0, 1.0) - 1.0;
    return exp2(n * 1.44269504 * (d - d * d * 0.5 + d * d * d * (1.0 / 3.0)));
}

void main() {
#ifdef SKY_RAYS
    vec4 far = vFar, near = vNear;
    vec2 turn = uRotation;
#else
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec2 turn = vec2(cos(radians(uRotation)), sin(radians(uRotation)));
#endif
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float y = dir.y;
    // |y|^0.55 up and |y|^0.45 down, fitted on square roots: within a 2500th over 0..1.
    float ay = min(abs(y), 1.0), r1 = sqrt(ay), r2 = sqrt(r1), r3 = sqrt(r2);
    float up = 1.06428244 * r1 - 0.16212021 * r2 + 0.04155896 * r3 + 0.05666931 * ay;
    float down = 0.88147201 * r1 + 0.20176239 * r2 - 0.04517641 * r3 - 0.03838755 * ay;
    vec3 col = y >= 0.0 ? mix(uHorizon, uTop, up) : mix(uHorizon, uGround, down);

    float sun = max(dot(dir, -uSunDirection), 0.0);
    col += uSunColor * (powNear1(sun, 400.0) * 0.5 + powNear1(sun, 12.0) * 0.12);

    if (uClouds > 0.0 && y > 0.0) {
        // The clouds turn with the sky's rotation, about +Y.
        vec3 d = vec3(turn.x * dir.x - turn.y * dir.z, dir.y, turn.y * dir.x + turn.x * dir.z);
        vec2 uv = d.xz / (d.y + 0.18) * 1.3;
        float c = texture(uCloudField, uv / 14.5 + 0.5).r;
        float cover = smoothstep(1.0 - uClouds * 0.75, 1.12 - uClouds * 0.55, c);
        cover *= smoothstep(0.0, 0.25, y);
        vec3 cloud = mix(vec3(1.0, 0.96, 0.94), uHorizon, 0.25);
        col = mix(col, cloud, cover * 0.85);
    }
    fragColor = vec4(col * uTint.rgb, 1.0);
}
)";

// Smooths the stairs along edges of a picture drawn without multisampling: where the brightness
// changes across a pixel, it is blended with its neighbours along the edge, never across it.
// Everything comes from the 3x3 around the pixel, fetched unfiltered: a software renderer pays
// several times more for one filtered tap than for one plain fetch, so the filtered taps are
// worked out here from the same nine.
const char* const kEdgeFilterFragment = R"(#version 330 core
uniform sampler2D uFrame;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Two bilinear taps at +o and -o (|o| <= 1 pixel on each axis) summed, from the 3x3 in rows a
// (bottom) to c (top): the tent weights of the tap at +o, added to their mirror for the tap at -o.
vec3 pair(vec2 o, vec3 a0, vec3 a1, vec3 a2, vec3 b0, vec3 b1, vec3 b2, vec3 c0, vec3 c1, vec3 c2) {
    vec2 lo = max(-o, 0.0), hi = max(o, 0.0), mid = 1.0 - abs(o);
    float corner1 = lo.x * lo.y + hi.x * hi.y, corner2 = hi.x * lo.y + lo.x * hi.y;
    float sideX = mid.x * (lo.y + hi.y), sideY = mid.y * (lo.x + hi.x);
    return corner1 * (a0 + c2) + corner2 * (a2 + c0) + sideX * (a1 + c1) + sideY * (b0 + b2) +
           2.0 * mid.x * mid.y * b1;
}
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    // The columns and rows either side, held at the picture's border.
    int x0 = max(p.x - 1, 0), x2 = min(p.x + 1, last.x), y0 = max(p.y - 1, 0), y2 = min(p.y + 1, last.y);
#define AT(x, y) texelFetch(uFrame, ivec2(x, y), 0).rgb
    vec4 centre = texelFetch(uFrame, p, 0);
    vec3 a0 = AT(x0, y0), a1 = AT(p.x, y0), a2 = AT(x2, y0);
    vec3 b0 = AT(x0, p.y), b1 = centre.rgb, b2 = AT(x2, p.y);
    vec3 c0 = AT(x0, y2), c1 = AT(p.x, y2), c2 = AT(x2, y2);
    float la0 = luma(a0), la1 = luma(a1), la2 = luma(a2);
    float lb0 = luma(b0), m = luma(b1), lb2 = luma(b2);
    float lc0 = luma(c0), lc1 = luma(c1), lc2 = luma(c2);
    // The corners between four pixels each.
    float nw = 0.25 * (lb0 + m + lc0 + lc1), ne = 0.25 * (m + lb2 + lc1 + lc2);
    float sw = 0.25 * (la0 + la1 + lb0 + m), se = 0.25 * (la1 + la2 + m + lb2);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    // No edge: the pixel as it is. Chosen at the end rather than returned early, since a software
    // renderer runs the rest anyway.
    bool plain = hi - lo < max(0.04, hi * 0.12);
    // Along the edge: perpendicular to the brightness gradient, in pixels.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along *= 1.0 / (min(abs(along.x), abs(along.y)) + damp);
    along = clamp(along, vec2(-4.0), vec2(4.0));
    // The far pair reaches at most a pixel, the most the 3x3 holds.
    vec3 near = 0.5 * pair(along / 6.0, a0, a1, a2, b0, b1, b2, c0, c1, c2);
    vec3 far = 0.5 * near + 0.25 * pair(clamp(along * 0.5, vec2(-1.0), vec2(1.0)), a0, a1, a2, b0, b1, b2, c0,
                                        c1, c2);
    float lf = luma(far);
    fragColor = plain ? centre : vec4((lf < lo || lf > hi) ? near : far, centre.a);
}
)";

// A picture's pixels as they are, where it is drawn.
const char* const kCopyFragment = R"(#version 330 core
uniform sampler2D uFrame;
out vec4 fragColor;
void main() { fragColor = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0); }
)";

// One triangle over the middle of the screen, in a flat colour.
const char* const kFloorVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float(gl_VertexID == 1), float(gl_VertexID == 2)) * 1.6 - 0.8;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kFloorFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.8, 0.3, 1.0); }
)";

// The clouds' noise over the sky plane the sky looks it up in, |uv| < 7.25 (a sky direction d
// lands at d.xz / (d.y + 0.18) * 1.3), drawn once with kSkyVertex's screen triangle.
const char* const kCloudFieldFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int k = 0; k < 4; ++k) { s += a * noise(p); p = p * 2.03 + vec2(1.7, 9.2); a *= 0.5; }
    return s;
}
void main() { fragColor = vec4(fbm(vNdc * 7.25 + vec2(3.1, 1.7)), 0.0, 0.0, 1.0); }
)";

// Positions arrive already in world space: there is no model matrix and no turning towards the
// camera, so whoever fills the vertices must place each corner. For particles to hide behind
// meshes correctly, uViewProjection must equal the one kMeshVertex was given. The attribute slots
// differ from a mesh's: location 1 is the texture coordinate here but the normal there, and
// location 2 is a colour, so the two cannot share a vertex array layout. The colour is used as a
// factor around 0..1; if it is fed from bytes, the attribute has to be normalised, or 255 would
// arrive as 255.0.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Tint and picture multiply in all four channels, so a vertex alpha of 0.5 over a texel alpha of
// 0.5 gives 0.25. The colour is not multiplied by that alpha here, so with ordinary straight-alpha
// pictures the blend function has to apply it. Unlike the lit meshes, the result skips linear
// light, the filmic curve and sRGB encoding: the numbers go out as they come in, and a fixed-point
// target clamps what exceeds 1. Fully transparent pixels are not discarded, so with depth writes
// on they would still fill the depth buffer and hide what is drawn behind them later.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uPicture, vUv); }
)";

// Interface quads in target pixels, origin bottom left.
const char* const kShapeVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uQuad;
uniform vec2 uViewport;
out vec2 vPixel;
void main() {
    vPixel = uQuad.xy + aCorner * uQuad.zw;
    gl_Position = vec4(vPixel / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes from their signed distance, so edges are smooth at any size; the same outlines as
// platform/render/Pictures.cpp.
const char* const kShapeFragment = R"(#version 330 core
in vec2 vPixel;
uniform vec4 uRect;
uniform float uRadius;
uniform vec4 uColor;
uniform float uSoft;
uniform vec4 uClip;
uniform float uScale;
uniform sampler2D uPicture;
#ifdef VARIANT
// Fixed when built, so that a software renderer, which runs every branch, runs only this shape's.
// The boxes (none, button, panel, bar) differ only in their corners, and the styles but the toy
// button's cost a few operations: those are chosen by uniform within one program (SHAPE 1, STYLE
// -1), as each program a software renderer links holds a megabyte or more. So are the icons
// (circle, star, moon, heart: SHAPE 4), which cover few pixels.
#if SHAPE == 1 || SHAPE == 4
uniform int uShape;
#else
const int uShape = SHAPE;
#endif
#if STYLE == 1
const int uStyle = 1;
#else
uniform int uStyle;
#endif
const int uTextured = TEXTURED;
#else
#define SHAPE 0
#define STYLE 0
uniform int uShape;
uniform int uStyle;
uniform int uTextured;
#endif
out vec4 fragColor;

float dot2(vec2 v) { return dot(v, v); }
float roundBox(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float moon(vec2 p, float d, float ra, float rb) {
    p.y = abs(p.y);
    float a = (ra * ra - rb * rb + d * d) / (2.0 * d);
    float b = sqrt(max(ra * ra - a * a, 0.0));
    if (d * (p.x * b - p.y * a) > d * d * max(b - p.y, 0.0)) return length(p - vec2(a, b));
    return max(length(p) - ra, -(length(p - vec2(d, 0)) - rb));
}
float heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float shape(vec2 p, vec2 h) {
    float r = min(h.x, h.y);
#if defined(VARIANT) && SHAPE == 1
    return roundBox(p, h, uShape == 0 ? 0.0 : min(uRadius, r));
#elif defined(VARIANT) && SHAPE == 4
    float o = r * 0.98, k = r / 0.61;
    float circle = length(p) - r;
    float star = star5(p - vec2(0.0, -0.08 * o), o * 0.84, 0.52) - o * 0.11;
    float crescent = moon(p + vec2(r * 0.08, 0.0), r * 0.5, r * 0.88, r * 0.72);
    float love = heart(p / k + vec2(0.0, 0.55)) * k;
    return uShape == 4 ? circle : uShape == 5 ? star : uShape == 6 ? crescent : love;
#endif
    if (uShape == 0) return roundBox(p, h, 0.0);
    if (uShape <= 3) return roundBox(p, h, min(uRadius, r));
    if (uShape == 4) return length(p) - r;
    if (uShape == 5) {
        float o = r * 0.98;
        return star5(p - vec2(0.0, -0.08 * o), o * 0.84, 0.52) - o * 0.11;
    }
    if (uShape == 6) return moon(p + vec2(r * 0.08, 0.0), r * 0.5, r * 0.88, r * 0.72);
    float k = r / 0.61;
    return heart(p / k + vec2(0.0, 0.55)) * k;
}

void main() {
    if (vPixel.x < uClip.x || vPixel.y < uClip.y || vPixel.x > uClip.z || vPixel.y > uClip.w) discard;
    vec2 h = uRect.zw * 0.5;
    vec2 p = vPixel - (uRect.xy + h);
    float d = shape(p, h);
    float coverage = clamp(0.5 - d / uSoft, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    vec4 c = uColor;
    float t = clamp(p.y / max(h.y, 1.0) * 0.5 + 0.5, 0.0, 1.0);  // 0 bottom .. 1 top
#if !defined(VARIANT) || STYLE == 1
    if (uStyle == 1) {
        // A toy button: lighter at the top, a darker lip along the bottom edge, a soft gloss.
        float lip = 5.0 * uScale;
        float above = shape(p - vec2(0.0, lip), h - vec2(0.0, lip * 0.5));
        c.rgb *= mix(0.94, 1.06, t);
        c.rgb = mix(c.rgb, c.rgb * 0.78, smoothstep(-0.5, 0.5, above));
        float gloss = smoothstep(0.55, 0.95, t) * (1.0 - smoothstep(-2.0 * uScale, 0.0, d + 3.0 * uScale));
        c.rgb = mix(c.rgb, vec3(1.0), gloss * 0.16);
    }
#endif
#if !defined(VARIANT) || STYLE != 1
    if (uStyle == 2) {
        // A filled bar: a gloss line near the top.
        c.rgb *= mix(0.92, 1.05, t);
        c.rgb = mix(c.rgb, vec3(1.0), smoothstep(0.6, 0.8, t) * (1.0 - smoothstep(0.8, 0.95, t)) * 0.25);
    } else if (uStyle == 3) {
        // A knob: a soft dome.
        float rr = length(p - vec2(-0.25, 0.3) * h) / max(h.x, 1.0);
        c.rgb *= mix(1.04, 0.86, clamp(rr, 0.0, 1.0));
    } else if (uStyle == 4) {
        // A panel: a faint wash from top to bottom.
        c.rgb *= mix(0.97, 1.02, t);
    }
#endif
    if (uTextured == 1) c *= texture(uPicture, (vPixel - uRect.xy) / uRect.zw);
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

// Takes target pixels with the origin bottom left, by the same mapping as kShapeVertex, so text
// and shapes line up when both get the same uViewport. In a viewport of 800 by 600, the pixel
// (200, 450) gives 0.25 and 0.75, then -0.5 and 0.5 in clip space. uViewport must be the size
// being drawn to and never zero, since it divides. Colour travels with each vertex, so runs of
// text in different colours can share one draw. There is no uClip as in kShapeFragment: text that
// must stay within a box has to be cut by other means.
const char* const kTextVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPixel / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage = texture(uAtlas, vUv).r;
    // A touch of extra weight so light text on dark holds up after blending in sRGB.
    coverage = pow(coverage, 0.85);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Each line in defines must end with a newline, the last one too, because the text is spliced in
// as it is. Without it, a final #define in front of kShapeFragment would swallow the line "in vec2
// vPixel;" into its macro body, and the input would be gone. The place matters as well: GLSL
// allows only comments and white space before #version, while macros set any later would miss the
// #if tests near the top. A build with VARIANT must bring the other switches that source tests:
// SHAPE, STYLE and TEXTURED for the shapes.
std::string withDefines(const char* source, const std::string& defines) {
    // Works on a copy, since the sources are shared constants and one of them may be built several
    // times with different macros. The source must not be null, as std::string cannot be made from
    // a null pointer. The caller owns the result and has to keep it alive while a pointer from
    // c_str() is in use.
    std::string s(source);
    // The first newline ends the #version line only because each literal starts with #version
    // straight after its opening bracket. For "#version 330 core" that newline is at index 17, so
    // the macros go in at 18. A literal that began with an empty line would put the macros ahead
    // of #version, and the shader would be rejected.
    const auto eol = s.find('\n');
    return eol == std::string::npos ? s : s.insert(eol + 1, defines);
}

}  // namespace zibu::rt::gl::shaders
