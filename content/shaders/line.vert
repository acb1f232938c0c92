#version 330 core
// Line ribbons built on the CPU: per vertex the point on the line, the world offset to the ribbon's
// edge with the edge's side (-1 or 1), and a colour. A ribbon narrower on screen than a few pixels is
// widened to that, so a beam far off still reads as a glowing line instead of breaking into dots, and
// still survives the glow's quarter-size bright pass.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aOffsetEdge;
layout(location = 2) in vec4 aColour;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uScreenSize;
out vec4 vColour;
out float vEdge;
const float kMinHalfWidth = 1.6;  // pixels
void main() {
    mat4 clip = uProjection * uView;
    vec4 centre = clip * vec4(aPos, 1.0);
    vec4 edge = clip * vec4(aPos + aOffsetEdge.xyz, 1.0);
    vColour = aColour;
    vEdge = aOffsetEdge.w;
    gl_Position = edge;
    // Behind the eye the near plane clips the ribbon as it is.
    if (centre.w > 1e-4 && edge.w > 1e-4) {
        vec2 d = (edge.xy / edge.w - centre.xy / centre.w) * 0.5 * uScreenSize;
        float pixels = length(d);
        if (pixels < kMinHalfWidth) {
            vec2 across = pixels > 1e-6 ? d / pixels : vec2(0.0, aOffsetEdge.w);
            vec2 ndc = centre.xy / centre.w + across * kMinHalfWidth * 2.0 / uScreenSize;
            gl_Position = vec4(ndc * centre.w, centre.z, centre.w);
        }
    }
}
