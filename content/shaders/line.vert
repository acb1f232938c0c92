#version 330 core
// Line ribbons built on the CPU: world positions with a colour per vertex.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uProjection * uView * vec4(aPos, 1.0);
}
