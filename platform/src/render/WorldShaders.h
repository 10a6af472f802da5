#pragma once

// The GLSL of the world passes. Fragment shaders are kept short: a software rasteriser runs
// every line of them, both sides of every branch included, for every pixel.
namespace haul::shaders {

// Lit surfaces, lit at the vertices: the sun on a flat face or a gently curved one is the same
// at every pixel. The vertex shader folds light, shade strength and fog into as few values as
// the pixels need, since a software rasteriser pays for every value it interpolates:
//   untextured:  colour = A + B * sunlit
//   textured:    colour = texel * (A + B * sunlit) + texel alpha * F  (F: the fog's share)
// Variants: TEXTURED, SHADOWED. Colours leave premultiplied.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow-map texture coordinates and depth
uniform vec2 uTiling;
uniform vec2 uOffset;
uniform float uNormalOffset;
uniform float uShadowStrength;
uniform bool uUnlit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
out vec4 vA;
#ifdef SHADOWED
out vec3 vB;
out vec3 vShadow;
#endif
#ifdef TEXTURED
out vec3 vF;
out vec2 vUV;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Normals go through the inverse transpose; for rotation and scale that is the model
  // matrix divided by the square of each axis's scale.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                 dot(aModel[2].xyz, aModel[2].xyz));
  vec3 n = normalize(mat3(aModel) * (aNormal / max(s2, vec3(1e-10))));
  vec4 c = aColor * aTint;
  vec3 base = c.rgb;
  vec3 sun = vec3(0.0);
  if (!uUnlit) {
    // Faces turned up catch a little more of the sky than faces turned down.
    base = c.rgb * uAmbient * (0.85 + 0.15 * n.y);
    sun = c.rgb * uSunColor * max(dot(n, uSunDirection), 0.0);
  }
  float fog = uFog.z > 0.5 ? clamp((distance(world.xyz, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 0.0;
  float shade = 0.0;  // how much of the sun a shadow here takes away
#ifdef SHADOWED
  vec4 s = uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
  vShadow = s.xyz;
  // Fade out towards the map's edge instead of ending in a line.
  vec2 edge = abs(s.xy * 2.0 - 1.0);
  shade = uShadowStrength * (1.0 - smoothstep(0.8, 1.0, max(edge.x, edge.y)));
  vB = (1.0 - fog) * sun * shade * c.a;
#endif
  vec3 a = (1.0 - fog) * (base + sun * (1.0 - shade));
#ifdef TEXTURED
  vF = fog * uFogColor * c.a;
  vUV = aUV * uTiling + uOffset;
  vA = vec4(a * c.a, c.a);
#else
  vA = vec4((a + fog * uFogColor) * c.a, c.a);
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec4 vA;
#ifdef SHADOWED
in vec3 vB;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#ifdef TEXTURED
in vec3 vF;
in vec2 vUV;
uniform sampler2D uTexture;
#endif
out vec4 oColor;
void main() {
  vec4 c = vA;
#ifdef SHADOWED
  // One filtered tap: the comparison sampler blends the four nearest texels' answers.
  c.rgb += vB * texture(uShadowMap, vShadow);
#endif
#ifdef TEXTURED
  vec4 texel = texture(uTexture, vUV);  // premultiplied
  c = vec4(c.rgb * texel.rgb + vF * texel.a, c.a * texel.a);
#endif
  oColor = c;
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky is a dome around the eye with its colours worked out at the vertices, so each of
// its pixels costs no more than a flat fill.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProj;  // the camera's turn and lens, without its position
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
  vec3 d = normalize(aDirection);
  vec3 sky = d.y > 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.6)) : mix(uHorizon, uGround, smoothstep(0.0, 0.04, -d.y));
  float toSun = max(dot(d, uSunDirection), 0.0);
  float t2 = toSun * toSun;
  float t8 = t2 * t2 * t2 * t2;
  vColor = sky + uSunColor * (t8 * 0.25) * step(-0.01, d.y);
  vec4 p = uViewProj * vec4(d, 1.0);
  gl_Position = vec4(p.xy, p.w * 0.99999, p.w);  // just inside the far plane
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() {
  oColor = vec4(vColor, 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Variant: TEXTURED (else a soft round puff).
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform float uAdditive;  // 1: add light, 0: blend over
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
#ifdef TEXTURED
  vec4 texel = texture(uTexture, vUV);
#else
  vec2 d = vUV * 2.0 - 1.0;
  float puff = max(1.0 - dot(d, d), 0.0);
  vec4 texel = vec4(puff * sqrt(puff));
#endif
  vec3 rgb = texel.rgb * vColor.rgb;
  float f = uFog.z > 0.5 ? clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 0.0;
  rgb = mix(rgb, uFogColor * texel.a * (1.0 - uAdditive), f);
  // Premultiplied: an alpha of 0 adds the colour to what is behind.
  oColor = vec4(rgb * vColor.a, texel.a * vColor.a * (1.0 - uAdditive));
}
)";

}  // namespace haul::shaders
