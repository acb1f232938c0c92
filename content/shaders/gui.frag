#version 330 core
// The font atlas holds coverage in its red channel (and a white corner for solid boxes); images
// (uImage 1) are drawn with their own colours, re-encoded when they were decoded from sRGB.
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture0;
uniform float uImage;
uniform float uTexture0Srgb;
out vec4 fragColour;
void main() {
    vec4 t = texture(uTexture0, vUv);
    vec3 encoded = mix(12.92 * t.rgb, 1.055 * pow(t.rgb, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, t.rgb));
    vec4 image = vec4(mix(t.rgb, encoded, uTexture0Srgb), t.a);
    fragColour = uImage > 0.5 ? vColour * image : vec4(vColour.rgb, vColour.a * t.r);
}
