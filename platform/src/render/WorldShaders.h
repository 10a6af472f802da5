#pragma once

// The GLSL of the world passes. Kept simple: the software rasteriser runs every line of the
// fragment shaders for every pixel.
namespace haul::shaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Normals go through the inverse transpose; for rotation and scale that is the model
  // matrix divided by the square of each axis's scale.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                 dot(aModel[2].xyz, aModel[2].xyz));
  vec3 n = normalize(mat3(aModel) * (aNormal / max(s2, vec3(1e-10))));
  vWorld = world.xyz;
  vNormal = n;
  vUV = aUV * uTiling;
  vColor = aColor * aTint;
  vShadow = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform bool uHasTexture;
uniform bool uUnlit;
uniform bool uShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;

float Sunlit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  // Four filtered taps half a texel apart: a soft 3x3 edge for the price of four.
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
  vec2 edge = abs(p.xy * 2.0 - 1.0);
  return mix(lit * 0.25, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}

void main() {
  vec4 texel = uHasTexture ? texture(uTexture, vUV) : vec4(1.0);
  vec3 albedo = texel.rgb * vColor.rgb;  // texels are premultiplied
  vec3 rgb = albedo;
  if (!uUnlit) {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, uSunDirection), 0.0);
    float sun = (uShadows && facing > 0.0) ? mix(1.0, Sunlit(), uShadowStrength) : 1.0;
    // Faces turned up catch a little more of the sky than faces turned down.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    rgb = albedo * (ambient + uSunColor * (facing * sun));
  }
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    rgb = mix(rgb, uFogColor * texel.a, f);
  }
  oColor = vec4(rgb * vColor.a, texel.a * vColor.a);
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

inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the viewport, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
#ifdef FLAT
  oColor = vec4(0.5, 0.6, 0.9, 1.0); return;
#endif
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float up = dir.y;
  vec3 sky = up > 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uGround, smoothstep(0.0, 0.08, -up));
  float toSun = max(dot(dir, uSunDirection), 0.0);
#ifndef NOPOW
  sky += uSunColor * (pow(toSun, 600.0) * 1.5 + pow(toSun, 12.0) * 0.18) * step(0.0, up + 0.02);
#endif
  oColor = vec4(sky, 1.0);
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

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform bool uAdditive;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 oColor;
void main() {
  vec4 texel;
  if (uHasTexture) {
    texel = texture(uTexture, vUV);
  } else {
    // A soft round puff.
    vec2 d = vUV * 2.0 - 1.0;
    float a = pow(max(1.0 - dot(d, d), 0.0), 1.5);
    texel = vec4(a);
  }
  vec3 rgb = texel.rgb * vColor.rgb;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    rgb = mix(rgb, uAdditive ? vec3(0.0) : uFogColor * texel.a, f);
  }
  // Premultiplied: an alpha of 0 adds the colour to what is behind.
  oColor = vec4(rgb * vColor.a, uAdditive ? 0.0 : texel.a * vColor.a);
}
)";

}  // namespace haul::shaders
