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
#ifdef STARS_BAKE
// One face of the sky's cube map: a triangle over the face, its directions spanned by uFace's columns
// (the face's s and t axes and its centre).
uniform mat3 uFace;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vLocal = uFace * vec3(p, 1.0);
    vWorld = vLocal;
    vNormal = vec3(0.0);
    vUv = vec2(0.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
#else
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aModel) * aNormal;
    vLocal = aPos;
    vUv = aUv;
    gl_Position = uProjection * uView * world;
}
#endif
