#version 330 core
// A soft round particle whose middle runs hot toward white, so fire and shots read as light.
in vec4 vColour;
in vec2 vCorner;
out vec4 fragColour;
void main() {
    float falloff = clamp(1.0 - length(vCorner) * 2.0, 0.0, 1.0);
    float core = falloff * falloff * falloff * falloff;
    fragColour = vec4(mix(vColour.rgb, vec3(1.0), core * 0.55), vColour.a * falloff * falloff);
}
