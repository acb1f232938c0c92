#version 330 core
// The lit standard surface: colour, emission and a glossiness-driven highlight.
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform sampler2D uTexture0;
uniform vec4 uMainTexST;  // scale xy, offset zw
uniform float uTexture0Srgb;

// Colour images are stored as sRGB, so they filter in light; frames are shaded in display values,
// so the sample is encoded back.
vec4 MainTexture(vec2 uv) {
    vec4 t = texture(uTexture0, uv * uMainTexST.xy + uMainTexST.zw);
    vec3 encoded = mix(12.92 * t.rgb, 1.055 * pow(t.rgb, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, t.rgb));
    return vec4(mix(t.rgb, encoded, uTexture0Srgb), t.a);
}
uniform int uLightCount;
uniform vec4 uLightDir[4];
uniform vec4 uLightColor[4];
uniform vec3 uAmbient;
uniform vec3 uCameraPos;

// Lambert plus a Blinn-Phong highlight from up to four lights (directional: w = 0, point: w = 1).
vec3 Shade(vec3 albedo, vec3 worldPos, vec3 normal, float gloss) {
    vec3 n = normal;
    if (dot(n, n) < 1e-8) n = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
    else n = normalize(n);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - worldPos);
    // Sky ambient: the backdrop's light from above, a dimmer, warmer bounce from below, so the
    // shadowed side of a craft keeps its shape against black space.
    vec3 ground = uAmbient * vec3(0.45, 0.38, 0.34);
    vec3 colour = albedo * mix(ground, uAmbient, 0.5 + 0.5 * n.y);
    // A rim of the sky's light on edges turned away from the viewer outlines a silhouette.
    colour += albedo * uAmbient * 0.8 * pow(1.0 - max(dot(n, v), 0.0), 3.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float attenuation = 1.0;
        if (uLightDir[i].w == 0.0) {
            l = -normalize(uLightDir[i].xyz);
        } else {
            vec3 d = uLightDir[i].xyz - worldPos;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float t = clamp(1.0 - dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            attenuation = t * t;
        }
        float diffuse = max(dot(n, l), 0.0);
        float specular = diffuse > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), mix(8.0, 96.0, gloss)) : 0.0;
        colour += attenuation * uLightColor[i].rgb * (albedo * diffuse + vec3(0.35 * gloss * specular));
    }
    return colour;
}
out vec4 fragColour;
void main() {
    vec4 albedo = _Color * MainTexture(vUv);
    // Alpha is the glow mask (the program draws opaque): emissive parts glow, lit ones do not.
    float glow = smoothstep(0.1, 0.3, max(_EmissionColor.r, max(_EmissionColor.g, _EmissionColor.b)));
    fragColour = vec4(Shade(albedo.rgb, vWorld, vNormal, _Glossiness) + _EmissionColor.rgb, glow);
}
