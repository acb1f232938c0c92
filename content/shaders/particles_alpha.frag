#version 330 core
// A soft round particle.
in vec4 vColour;
in vec2 vCorner;
out vec4 fragColour;
void main() {
    float falloff = clamp(1.0 - length(vCorner) * 2.0, 0.0, 1.0);
    fragColour = vec4(vColour.rgb, vColour.a * falloff * falloff);
}
