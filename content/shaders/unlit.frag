#version 330 core
// Flat colour, no lighting.
in vec2 vUv;
uniform vec4 _Color;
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
out vec4 fragColour;
void main() {
    fragColour = _Color * MainTexture(vUv);
}
