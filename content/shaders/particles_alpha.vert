#version 330 core
// Instanced camera-facing particle quads: per instance the world position and size, the colour, and
// the velocity with a stretch: a stretched particle is a streak along its velocity as seen on screen,
// `stretch` seconds of its flight long.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aVelocityStretch;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPos;
out vec4 vColour;
out vec2 vCorner;
void main() {
    vec3 centre = aPositionSize.xyz;
    float size = aPositionSize.w;
    vec3 right = uRight;
    vec3 up = uUp;
    vec2 extent = vec2(size);
    vec3 velocity = aVelocityStretch.xyz;
    float stretch = aVelocityStretch.w;
    if (stretch > 0.0) {
        vec3 toCamera = normalize(uCameraPos - centre);
        vec3 along = velocity - toCamera * dot(velocity, toCamera);
        float speed = length(along);
        if (speed > 1e-4) {
            up = along / speed;
            right = normalize(cross(up, toCamera));
            extent.y = size + speed * stretch;
            centre -= up * speed * stretch * 0.5;  // the head leads, the streak trails behind
        }
    }
    vec3 world = centre + right * aCorner.x * extent.x + up * aCorner.y * extent.y;
    vColour = aColour;
    vCorner = aCorner;
    gl_Position = uProjection * uView * vec4(world, 1.0);
}
