#version 330 core
// Flat colour, no lighting.
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D uTexture0;
uniform vec4 uMainTexST;  // scale xy, offset zw
out vec4 fragColour;
void main() {
    fragColour = _Color * texture(uTexture0, vUv * uMainTexST.xy + uMainTexST.zw);
}
