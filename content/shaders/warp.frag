#version 330 core
// The warp tunnel: streaks running along the tunnel mesh's v coordinate, brighter with strength.
in vec2 vUv;
in vec3 vLocal;
uniform float uTime;
uniform float _WarpStrength;
uniform float _WarpBrightness;
uniform float _WarpSpeed;
uniform float _WarpBend;
out vec4 fragColour;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float around = floor(vUv.x * 96.0);
    float phase = Hash(around) * 10.0;
    float along = fract(vUv.y * 3.0 - uTime * max(_WarpSpeed, 0.1) * 0.5 + phase);
    float streak = smoothstep(0.0, 0.15, along) * smoothstep(0.6, 0.15, along) * step(0.55, Hash(around + 7.0));
    float glow = clamp(_WarpStrength, 0.0, 1.0) * max(_WarpBrightness, 0.0);
    vec3 colour = mix(vec3(0.45, 0.65, 1.0), vec3(1.0), streak) * streak * glow;
    fragColour = vec4(colour, streak * glow);
}
