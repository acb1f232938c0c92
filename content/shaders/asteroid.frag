#version 330 core
// Asteroid rock: lit, a little rougher than the standard surface.
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
uniform vec4 _Color;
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
    vec3 colour = albedo * uAmbient;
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
    // A cheap mottling so rocks of one colour do not read as flat plastic.
    float grain = fract(sin(dot(floor(vLocal * 6.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    vec3 albedo = _Color.rgb * (0.85 + 0.3 * grain);
    fragColour = vec4(Shade(albedo, vWorld, vNormal, 0.1), 0.0);  // rocks never glow
}
