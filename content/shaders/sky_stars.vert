#version 330 core
// One triangle covering the screen; the fragment stage turns each pixel into a view direction.
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    mat4 inverseViewProjection = inverse(uProjection * mat4(mat3(uView)));
    vec4 far = inverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(corner, 0.9999, 1.0);
}
