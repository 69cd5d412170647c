#version 130
// Test fragment stage: one colour.
uniform vec4 Colour;
void main()
{
    gl_FragColor = Colour;
}
