/*
 * Holds the GLSL text for the backend's passes: lit surfaces, decals, depth, sky, copy and blur,
 * particles and light flares. Strings that open with #version are complete shaders; the lit and
 * sky pieces have no such line, so a version and the variant macros must be put in front of them.
 * For both, the head and kSkyFunctions must come before the body, which calls Environment and
 * Tonemap and reads uSunDir from there. Lit and sky shading works on linear colour and writes
 * square roots, while the copy, blur, particle and flare shaders use values as they are stored.
 * Decals and flares sample a depth texture that must already hold the scene.
 */
#pragma once
// Internal to the GL backend: the GLSL sources. Kept simple enough for a software rasteriser
// to draw a full frame at interactive rates.

namespace eng::gl::shaders {

// Shared by every lit surface: the sky model, so reflections and the background agree.
// A software rasteriser runs both sides of every branch, so costly options are compiled in or
// out (SHADOWS, MAIN_TEX, OVERLAY, LIGHTS, MATTE) rather than tested at run time. Each variant
// costs the rasteriser megabytes of compiled code, though: the cheap ones (the studio's light
// boxes, fog) are factors of 0 or 1, and the number of local lights is a loop's count, so that
// the views of one frame (the road's and the minimap's) and every count share their variants;
// and the math avoids pow(): exp2 lobes, squares and square roots.
inline const char* kSkyFunctions = R"(
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;      // linear, times intensity
uniform vec3 uSkyZenith, uSkyHorizon, uGround;
uniform float uSunDisk;      // 0 at night: no disk in the sky
uniform float uStudio;       // 1 indoors: the light boxes of a studio in the reflections

vec3 Environment(vec3 d, float rough) {
    float y = d.y;
    float above = clamp(y / (0.08 + rough * 0.6) + 0.5, 0.0, 1.0);
    vec3 up = mix(uSkyHorizon, uSkyZenith, sqrt(max(y, 0.0)));
    vec3 down = mix(uSkyHorizon * 0.55 + uGround * 0.45, uGround, clamp(-y * 2.5, 0.0, 1.0));
    vec3 c = mix(down, up, above);
    // Long soft boxes overhead: the reflections a car shows under studio lights.
    float stripes = abs(fract(d.x * 1.3 + d.z * 0.35) - 0.5) * 2.0;
    float band = clamp((y - 0.45) * 4.0, 0.0, 1.0) * mix(clamp((0.75 - stripes) * 3.0, 0.0, 1.0), 0.55, rough);
    c += uSkyHorizon * band * (mix(2.6, 0.8, rough) * uStudio);
    float s = dot(d, uSunDir);
    float sharp = mix(1400.0, 5.0, rough);
    c += uSunColor * uSunDisk * (exp2(sharp * (s - 1.0)) * mix(16.0, 0.06, rough) + exp2(9.0 * (s - 1.0)) * 0.1);
    return c;
}

vec3 Tonemap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
)";

// The world position is worked out once and used twice, for shading and for projection. Normals
// have their own matrix because a model matrix with uneven scale would tilt them: with x scaled by
// 2, the normal (1, 1, 0) has to end up along (0.5, 1, 0), not (2, 1, 0). Their length does not
// matter here, since the fragment body normalizes after interpolation. The output names and types
// must match the inputs in kLitFragmentHead or the program will not link.
inline const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// KIND: 0 standard, 1 car paint, 2 glass, 3 unlit, 5 sky dome. Colours are linear with a gamma
// of 2: squares in, square roots out.
inline const char* kLitFragmentHead = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 oColor;

uniform vec4 uColor;                  // linear rgb, alpha
uniform sampler2D uMainTex;
uniform float uMainFlip;
uniform vec4 uMainST;                 // tiling xy, offset zw
uniform sampler2D uOverlayTex;
uniform float uOverlayFlip;
uniform vec4 uOverlayColor;           // linear rgb, alpha = opacity
uniform float uGloss, uMetallic, uReflGloss;
uniform vec3 uEmission;
uniform vec3 uCamPos;
uniform vec3 uAmbSky, uAmbGround;
uniform vec3 uFogColor;
uniform float uFogStart, uFogEnd;
uniform float uFogOn;                 // 0 where the view has no fog (orthographic, indoors)

uniform vec4 uLightPos[4];            // xyz position, w range
uniform vec4 uLightDir[4];            // xyz light forward, w cosine of the spot's half angle
uniform vec3 uLightColor[4];
uniform vec3 uLightKind[4];           // x 1 directional, y 1 spot
uniform int uLightCount;              // how many of the four are in use (LIGHTS only)

uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMat;
uniform float uShadowStrength;
uniform float uShadowTexel;           // one texel of the map, in its coordinates
uniform float uShadowWorldTexel;      // and in metres
uniform float uReceiveShadows;
uniform sampler2DShadow uSpotShadowMap;  // the one shadowed spot light, always light 0
uniform mat4 uSpotShadowMat;
uniform float uSpotShadowStrength;

)";

// SHADOWS and SPOT_SHADOW are 0 for none, 1 for one compare, higher for four. The sun lookup never
// divides by w, so uShadowMat must be affine; the spot lookup does divide, and counts points
// behind the light as lit. The normal push grows from 0.75 texels facing the sun to 2.25 edge-on.
// SPOT_SHADOW needs LIGHTS and at least one light, because light 0 is then added outside the
// counted loop. Local lights reach exactly zero at their range: at half range dd is 0.25, the
// window 0.94, and 0.88 / 4 leaves 0.22. Directional lights skip both falloff and cone.
inline const char* kLitFragmentBody = R"(
float Pow5(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}

#if SHADOWS
float ShadowAt(vec3 world, vec3 n, float ndl) {
    // Pushing the lookup along the normal keeps flat ground free of acne.
    vec3 p = world + n * (uShadowWorldTexel * 1.5) * (1.5 - ndl);
    vec3 c = (uShadowMat * vec4(p, 1.0)).xyz * 0.5 + 0.5;
    c.z -= 0.001;
#if SHADOWS == 1
    float lit = texture(uShadowMap, c);
#else
    // Four bilinear compares on a rotated grid: sixteen weighted samples, a soft edge.
    float r = uShadowTexel * 1.5;
    float lit = texture(uShadowMap, c + vec3(-0.4 * r, -1.2 * r, 0.0));
    lit += texture(uShadowMap, c + vec3(1.2 * r, -0.4 * r, 0.0));
    lit += texture(uShadowMap, c + vec3(0.4 * r, 1.2 * r, 0.0));
    lit += texture(uShadowMap, c + vec3(-1.2 * r, 0.4 * r, 0.0));
    lit *= 0.25;
#endif
    // Fade out towards the edge of the shadowed area instead of cutting off.
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float fade = clamp(min(edge.x, edge.y) * 16.0, 0.0, 1.0) * step(c.z, 1.0);
    return 1.0 - (1.0 - lit) * uShadowStrength * fade * uReceiveShadows;
}
#endif

#if SPOT_SHADOW
float SpotShadowAt(vec3 world, vec3 n) {
    vec4 s = uSpotShadowMat * vec4(world + n * 0.02, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    c.z -= 0.0004;
#if SPOT_SHADOW == 1
    float lit = texture(uSpotShadowMap, c);
#else
    float r = 1.2 / 512.0;
    float lit = texture(uSpotShadowMap, c + vec3(-0.4 * r, -1.2 * r, 0.0));
    lit += texture(uSpotShadowMap, c + vec3(1.2 * r, -0.4 * r, 0.0));
    lit += texture(uSpotShadowMap, c + vec3(0.4 * r, 1.2 * r, 0.0));
    lit += texture(uSpotShadowMap, c + vec3(-1.2 * r, 0.4 * r, 0.0));
    lit *= 0.25;
#endif
    return 1.0 - (1.0 - lit) * uSpotShadowStrength * uReceiveShadows * step(0.0, s.w);
}
#endif

// GGX with a cheap visibility term.
vec3 Light(vec3 n, vec3 v, vec3 l, vec3 diffuse, vec3 f0, float a, float ndv) {
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float ndh = max(dot(n, h), 0.0);
    vec3 f = f0 + (1.0 - f0) * Pow5(1.0 - max(dot(v, h), 0.0));
    float a2 = a * a;
    float d = ndh * ndh * (a2 - 1.0) + 1.0;
    float k = a * 0.5;
    float vis = 0.25 / ((ndl * (1.0 - k) + k) * (ndv * (1.0 - k) + k));
    return (diffuse + f * (a2 / (d * d) * vis)) * ndl;
}

#if LIGHTS
vec3 LocalLight(int i, vec3 n, vec3 v, vec3 diffuse, vec3 f0, float a, float ndv) {
    vec3 d = uLightPos[i].xyz - vWorld;
    float r = max(uLightPos[i].w, 1e-3);
    float dd = dot(d, d) / (r * r);
    float window = clamp(1.0 - dd * dd, 0.0, 1.0);
    float atten = window * window / (1.0 + 12.0 * dd);
    vec3 l = d * inversesqrt(max(dot(d, d), 1e-8));
    float outer = uLightDir[i].w;
    float cone = clamp((dot(-l, uLightDir[i].xyz) - outer) / max((1.0 - outer) * 0.35, 1e-4), 0.0, 1.0);
    atten *= mix(1.0, cone, uLightKind[i].y);
    l = mix(l, -uLightDir[i].xyz, uLightKind[i].x);
    atten = mix(atten, 1.0, uLightKind[i].x);
#if MATTE
    return diffuse * max(dot(n, l), 0.0) * uLightColor[i] * atten;
#else
    return Light(n, v, l, diffuse, f0, a, ndv) * uLightColor[i] * atten;
#endif
}
#endif

void main() {
    vec3 toCam = uCamPos - vWorld;
    float dist = length(toCam);
    vec3 v = toCam / max(dist, 1e-4);
    float fog = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 1e-3), 0.0, 1.0) * uFogOn;
    fog *= fog;

#if KIND == 5
    oColor = vec4(sqrt(Tonemap(Environment(-v, 0.0))), 1.0);
#else
    vec4 base = uColor;
#if MAIN_TEX
    vec2 t = vUv * uMainST.xy + uMainST.zw;
    vec4 tex = texture(uMainTex, vec2(t.x, mix(t.y, 1.0 - t.y, uMainFlip)));
    base *= vec4(tex.rgb * tex.rgb, tex.a);
#endif
#if KIND == 3
    oColor = vec4(sqrt(mix(base.rgb + uEmission, uFogColor, fog)), base.a);
#else
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
    vec3 albedo = base.rgb;
#if OVERLAY
    vec4 o = texture(uOverlayTex, vec2(vUv.x, mix(vUv.y, 1.0 - vUv.y, uOverlayFlip)));
    albedo = mix(albedo, o.rgb * o.rgb * uOverlayColor.rgb, clamp(o.a * uOverlayColor.a, 0.0, 1.0));
#endif
#if KIND == 2
    float metallic = 0.0;
    float rough = 0.05;
#else
    float metallic = clamp(uMetallic, 0.0, 1.0);
    float rough = clamp(1.0 - uGloss, 0.03, 1.0);
#endif
    float a = max(rough * rough, 0.002);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    vec3 diffuse = albedo * (1.0 - metallic);
    float ndv = max(dot(n, v), 1e-3);

    float sunNdl = dot(n, uSunDir);
#if SHADOWS
    float sunShadow = ShadowAt(vWorld, n, sunNdl) * step(0.0, sunNdl);
#else
    float sunShadow = step(0.0, sunNdl);
#endif
#if MATTE
    // Rough, non-metal surfaces (ground, walls, tyres): the highlight is too broad to see, so
    // diffuse light and a dim reflection of the ambient are all that is paid for.
    vec3 direct = diffuse * (max(sunNdl, 0.0) * sunShadow) * uSunColor;
#else
    vec3 direct = Light(n, v, uSunDir, diffuse, f0, a, ndv) * uSunColor * sunShadow;
#endif
#if LIGHTS
    // The count is a uniform: one variant serves one to four lights, and a loop runs only as
    // often as the count says (a branch would run both of its sides).
#if SPOT_SHADOW
    direct += LocalLight(0, n, v, diffuse, f0, a, ndv) * SpotShadowAt(vWorld, n);
    for (int i = 1; i < uLightCount; ++i) direct += LocalLight(i, n, v, diffuse, f0, a, ndv);
#else
    for (int i = 0; i < uLightCount; ++i) direct += LocalLight(i, n, v, diffuse, f0, a, ndv);
#endif
#endif

    // Surfaces in the sun's shadow lose a little of the sky too.
    float occlusion = 0.72 + 0.28 * sunShadow;
    vec3 ambient = diffuse * mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) * occlusion;

    vec3 r = reflect(-v, n);
    // Reflections that point into the surface see the ground, not the sky.
    float horizon = clamp(1.0 + 1.2 * dot(r, n), 0.0, 1.0);
    horizon *= horizon;
    float grazing = Pow5(1.0 - ndv);
    vec3 color;
#if KIND == 1
    // Clear coat over the paint: a sharp reflection of the sky and the sun, stronger at grazing angles.
    float coatRough = clamp(1.0 - uReflGloss, 0.02, 1.0);
    // A touch above the physical 4 % at normal incidence: showroom paint reads as wet.
    float fc = (0.07 + 0.93 * grazing) * (1.0 - 0.65 * coatRough);
    vec3 coat = Environment(r, coatRough) * horizon * (0.55 + 0.45 * sunShadow);
    color = (direct + ambient) * (1.0 - fc) + coat * (fc + f0 * (1.0 - fc) * metallic);
#elif KIND == 2
    float fg = 0.06 + 0.94 * grazing;
    vec3 refl = Environment(r, 0.04) * fg * horizon;
    float alpha = base.a;
    vec3 body = (direct * 0.3 + ambient) * alpha;
    color = body + refl;
#elif MATTE
    vec3 fr = f0 + (max(vec3(1.0 - rough), f0) - f0) * grazing;
    color = direct + ambient + mix(uAmbGround, uAmbSky, r.y * 0.5 + 0.5) * fr * occlusion;
#else
    vec3 fr = f0 + (max(vec3(1.0 - rough), f0) - f0) * grazing;
    color = direct + ambient + Environment(r, rough) * fr * horizon * occlusion;
#endif
#if MAIN_TEX
    // A self-lit surface glows where its texture is bright: lit windows on a dark wall.
    color += uEmission * tex.rgb * tex.rgb;
#else
    color += uEmission;
#endif
#if KIND == 2
    // Tinted glass, premultiplied: the tint by its alpha, reflections on top.
    oColor = vec4(sqrt(Tonemap(mix(color, uFogColor * alpha, fog))), clamp(alpha + fg * 0.5, 0.0, 1.0));
#else
    oColor = vec4(sqrt(Tonemap(mix(color, uFogColor, fog))), base.a);
#endif
#endif
#endif
}
)";

// Projectors as decals: a full-screen triangle cut by the scissor to the projector box's
// footprint; each pixel finds the surface already drawn there from the depth buffer, so only
// the covered part of the screen pays.
// Dual-source blending: destination * oMul + oAdd (dark projectors shade, bright ones light).
inline const char* kDecalFragment = R"(#version 330 core
layout(location = 0, index = 0) out vec4 oAdd;
layout(location = 0, index = 1) out vec4 oMul;
uniform sampler2D uDepth;
uniform sampler2D uCookie;
uniform vec4 uViewport;     // x, y, width, height of the camera's viewport in pixels
uniform mat4 uInvViewProj;
uniform mat4 uProjMat;      // world to the projector's clip cube
uniform vec4 uProjColor;    // display rgb, strength
uniform vec4 uProjDir;      // xyz forward, w 1 with a cookie texture
uniform float uGlow;
void main() {
    vec2 uv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
    float z = texture(uDepth, gl_FragCoord.xy / vec2(textureSize(uDepth, 0))).r;
    vec4 w = uInvViewProj * vec4(uv * 2.0 - 1.0, z * 2.0 - 1.0, 1.0);
    vec3 world = w.xyz / w.w;
    vec4 p = uProjMat * vec4(world, 1.0);
    vec3 c = p.xyz / p.w;
    vec3 inside = step(abs(c), vec3(0.999)) * step(z, 0.99999);
    // The surface's facing from the depth's slope: only what faces the projector receives.
    vec3 n = normalize(cross(dFdx(world), dFdy(world)));
    float facing = clamp(abs(dot(n, uProjDir.xyz)) * 3.0 - 0.3, 0.0, 1.0);
    vec4 t = texture(uCookie, vec2(c.x * 0.5 + 0.5, 0.5 - c.y * 0.5));
    float cookie = t.a * max(t.r, max(t.g, t.b));
    // Without a cookie: a soft rounded rectangle, the footprint of a car.
    vec2 e = max(abs(c.xy) - vec2(0.7), 0.0) / 0.3;
    float footprint = 1.0 - smoothstep(0.0, 1.0, length(e));
    float m = mix(footprint, cookie, uProjDir.w) * inside.x * inside.y * inside.z * facing;
    m *= clamp((1.0 - c.z) * 10.0, 0.0, 1.0) * uProjColor.w;
    vec3 pc = uProjColor.rgb;
    float glow = max(pc.r, max(pc.g, pc.b));
    oMul = vec4(mix(vec3(1.0), pc, m), 1.0);
    oAdd = vec4(pc * (m * glow * uGlow), 0.0);
}
)";

// Reads nothing but the position at location 0, the same slot as in kLitVertex, so a mesh's vertex
// array can serve both passes without a second layout. The matrices are applied in the same order
// as there, model first and then view-projection, which keeps the depths of the two passes close
// when they share a camera. Change the order or the slot in both places together.
inline const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// The empty body is enough: with no gl_FragDepth written, the hardware stores the interpolated
// depth by itself. Nothing is discarded and no uv arrives from kDepthVertex, so a mesh fills its
// whole triangles in the depth map, even where a texture would be transparent. Adding a discard or
// a depth write here would also keep the GPU from settling the depth test early.
inline const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle from gl_VertexID.
inline const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// vUv is the output of kFullscreenVertex and runs from 0 to 1 across the viewport. That triangle
// lies at depth 1, so with depth testing on, the compare must let equal values through, or the sky
// would vanish against a buffer cleared to 1. uStars is read only in the STARS variant; elsewhere
// the compiler may drop it, its location is then -1, and OpenGL silently ignores values set there.
inline const char* kSkyFragmentHead = R"(
in vec2 vUv;
out vec4 oColor;
uniform mat4 uInvViewProj;
uniform float uStars;
)";

// Each pixel is taken back from the far plane to a direction. No camera position is subtracted, so
// uInvViewProj has to come from a view without translation for d to be a true direction. Stars
// come from cutting direction space into cells 1/260 wide: a hash of at least 0.9975 lights about
// one cell in 400, and a second hash sets its brightness between 0.4 and 1. Because cells depend
// on direction alone, stars stay put as the camera turns. They fade in above the horizon, 0.4 at
// d.y 0.1 and full from 0.25.
inline const char* kSkyFragmentBody = R"(
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);
    vec3 c = Environment(d, 0.0);
#if STARS
    vec3 cell = floor(d * 260.0);
    float h = Hash(cell);
    c += vec3(step(0.9975, h) * uStars * clamp(d.y * 4.0, 0.0, 1.0) * (0.4 + 0.6 * Hash(cell + 1.0)));
#endif
    oColor = vec4(sqrt(Tonemap(c)), 1.0);
}
)";

// uRect picks the part of the source that fills the viewport: (0, 0, 1, 1) copies all of it, and
// (0.5, 0, 0.5, 1) the right half, where vUv.x 0.5 reads at 0.75. A negative size mirrors, so
// origin y 1 with height -1 turns the picture upside down. Colour and alpha pass through
// unconverted, leaving any mixing to the blend state. The source must not be attached to the
// framebuffer being drawn into, as OpenGL leaves that result undefined.
inline const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uTex;
uniform vec4 uRect;   // source rectangle in uv: xy origin, zw size
void main() { oColor = texture(uTex, uRect.xy + vUv * uRect.zw); }
)";

// Separable gaussian, nine taps on linear filtering.
inline const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uTex;
uniform vec2 uStep;
void main() {
    vec4 c = texture(uTex, vUv) * 0.227027;
    c += texture(uTex, vUv + uStep * 1.384615) * 0.316216;
    c += texture(uTex, vUv - uStep * 1.384615) * 0.316216;
    c += texture(uTex, vUv + uStep * 3.230769) * 0.070270;
    c += texture(uTex, vUv - uStep * 3.230769) * 0.070270;
    oColor = c;
}
)";

// There is no model matrix: positions must arrive in world space, with quads already turned to the
// camera if they are to face it. Colour comes per vertex, so particles of different tints can
// share one draw. Location 1, the normal in the lit layout, is left out, and the attribute set-up
// has to keep that gap.
inline const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Without a texture the particle is a soft round spot, which needs uvs running from 0 to 1 over
// the quad. Alpha is 1 in the centre, about 0.33 halfway out (0.5 to the power 1.6), and 0 from
// the middle of each edge outwards, so the corners disappear. The rgb stays white across the quad,
// so the blend must weigh by alpha or the square shows. Colours are multiplied as stored, with no
// squaring or tone mapping as in the lit shader.
inline const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform float uFlip;
void main() {
    vec4 t;
    if (uHasTex != 0) {
        t = texture(uTex, vec2(vUv.x, mix(vUv.y, 1.0 - vUv.y, uFlip)));
    } else {
        float r = length(vUv * 2.0 - 1.0);
        t = vec4(1.0, 1.0, 1.0, pow(clamp(1.0 - r, 0.0, 1.0), 1.6));
    }
    oColor = t * vColor;
}
)";

// Needs no vertex buffer: IDs 0 to 3 give the corners in triangle-strip order. Visibility is found
// here rather than per pixel, and since the four corners compute the same value it stays constant
// over the quad. Each sample that passes adds 0.2, so two hidden ones leave 0.6, and samples off
// the screen add nothing, which dims a light as it leaves the view. The 0.0004 slack stops
// rounding from letting a surface at the light's own depth hide it. The quad sits at a fixed
// depth, so a depth test cannot stand in for these samples.
inline const char* kFlareVertex = R"(#version 330 core
uniform vec3 uCenter;     // NDC position and depth of the light
uniform vec2 uHalfSize;   // NDC half extents
uniform sampler2D uDepth;
uniform int uInfinite;    // the sun: visible where nothing nearer is drawn
out vec2 vUv;
out float vVisible;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vUv = corner;
    // Five depth samples around the light: partly hidden lights dim instead of popping.
    float seen = 0.0;
    vec2 uv = uCenter.xy * 0.5 + 0.5;
    float z = uCenter.z * 0.5 + 0.5;
    vec2 o = uHalfSize * 0.06;
    vec2 offs[5] = vec2[](vec2(0.0), vec2(o.x, 0.0), vec2(-o.x, 0.0), vec2(0.0, o.y), vec2(0.0, -o.y));
    for (int i = 0; i < 5; ++i) {
        vec2 s = uv + offs[i];
        if (s.x < 0.0 || s.y < 0.0 || s.x > 1.0 || s.y > 1.0) continue;
        float d = texture(uDepth, s).r;
        if (uInfinite != 0 ? d >= 0.99999 : d >= z - 0.0004) seen += 0.2;
    }
    vVisible = seen;
    gl_Position = vec4(uCenter.xy + corner * uHalfSize, 0.0, 1.0);
}
)";

// The shape is already multiplied into rgb and alpha is 0, so both additive and premultiplied
// blending add light without darkening what lies behind. The halo is forced to 0 at radius 1,
// which keeps it inside the quad. In the centre the mix weight reaches 1.05, so the middle turns
// white whatever the light's colour, and the tint shows further out. Brightness is held between 0
// and 4, and a fully hidden light, with vVisible 0, adds nothing.
inline const char* kFlareFragment = R"(#version 330 core
in vec2 vUv;
in float vVisible;
out vec4 oColor;
uniform vec4 uColor;   // rgb, brightness
void main() {
    float r = length(vUv);
    float core = exp(-r * r * 40.0) * 1.5;
    float halo = exp(-r * 2.6) * 0.9 * max(1.0 - r, 0.0);
    float streak = exp(-abs(vUv.y) * 40.0) * exp(-abs(vUv.x) * 1.6) * 1.0;
    float rays = exp(-abs(vUv.x) * 60.0) * exp(-abs(vUv.y) * 3.0) * 0.25;
    float a = (core + halo + streak + rays) * vVisible * clamp(uColor.a, 0.0, 4.0);
    vec3 c = mix(uColor.rgb, vec3(1.0), core * 0.7);
    oColor = vec4(c * a, 0.0);
}
)";

}  // namespace eng::gl::shaders
