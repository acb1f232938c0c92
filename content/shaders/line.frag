#version 330 core
// A beam: its colour at the edges, running hot toward white along its middle, so a shot reads as
// light and its core passes the glow's threshold.
in vec4 vColour;
in float vEdge;
out vec4 fragColour;
void main() {
    float middle = 1.0 - abs(vEdge);
    float core = middle * middle;
    fragColour = vec4(mix(vColour.rgb, vec3(1.0), core * 0.7), vColour.a * (0.45 + 0.55 * middle));
}
