#version 330 core
// A camera's own sky-box material, drawn as procedural stars.
in vec3 vDirection;
// Procedural stars on the unit sphere of directions: a few layers of hashed cells, each cell holding
// at most one star; an optional tint and a soft value-noise nebula.
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
float Stars(vec3 dir) {
    float light = 0.0;
    for (int layer = 0; layer < 3; ++layer) {
        float scale = 90.0 + 110.0 * float(layer);
        vec3 p = dir * scale;
        vec3 cell = floor(p);
        float h = Hash(cell + float(layer) * 31.0);
        if (h > 0.93) {
            // The star's place in its cell from the same hash's lower digits: one hash a layer, not four.
            vec3 centre = cell + 0.5 + 0.35 * (fract(h * vec3(113.0, 271.0, 419.0)) - 0.5);
            float d = length(p - centre);
            light += smoothstep(0.45, 0.0, d) * (h - 0.93) / 0.07;
        }
    }
    return light;
}
uniform vec4 _StarsColor;
uniform float _StarsIntensity;
uniform vec4 _NoiseColor;
vec3 Sky(vec3 dir) {
    float s = Stars(dir);
    vec3 colour = vec3(s);
#ifdef STARS_TINT
    colour *= _StarsColor.rgb * max(_StarsIntensity, 0.0);
#endif
#ifdef STARS_NOISE
    float n = Noise(dir * 3.0) * 0.6 + Noise(dir * 7.0) * 0.4;
    colour += _NoiseColor.rgb * smoothstep(0.45, 0.9, n) * 0.6;
#endif
    return colour + vec3(0.004, 0.004, 0.012);
}
out vec4 fragColour;
void main() {
    fragColour = vec4(Sky(normalize(vDirection)), 1.0);
}
