#version 130
// Test fragment stage that compiles but cannot be linked with plane_v (vColor is a vec4 there).
in vec3 vColor;
void main()
{
    gl_FragColor = vec4(vColor, 1.0);
}
