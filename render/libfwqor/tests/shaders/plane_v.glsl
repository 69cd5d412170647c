#version 130
// Test vertex stage: position through a row-major matrix, colour and texture coordinate passed on.
in vec3 IN_pos;
in vec4 IN_color;
in vec2 IN_uv;
uniform mat4 ModelViewProjMtx;
out vec4 vColor;
out vec2 vUv;
void main()
{
    gl_Position = ModelViewProjMtx * vec4(IN_pos, 1.0);
    vColor = IN_color;
    vUv = IN_uv;
}
