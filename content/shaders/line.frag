#version 330 core
// A beam's colour as it is.
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
