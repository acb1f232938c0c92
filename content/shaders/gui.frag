#version 330 core
// The font atlas holds coverage in its red channel (and a white corner for solid boxes).
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture0;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour.rgb, vColour.a * texture(uTexture0, vUv).r);
}
