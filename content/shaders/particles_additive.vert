#version 330 core
// Instanced camera-facing particle quads: per instance the world position and size, and the colour.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColour;
out vec2 vCorner;
void main() {
    vec3 world = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPositionSize.w;
    vColour = aColour;
    vCorner = aCorner;
    gl_Position = uProjection * uView * vec4(world, 1.0);
}
