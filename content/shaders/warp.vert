#version 330 core
// Instanced mesh vertex stage: one model matrix per instance (attributes 4-7).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aModel) * aNormal;
    vLocal = aPos;
    vUv = aUv;
    gl_Position = uProjection * uView * world;
}
