#version 130
// Test fragment stage whose entry function has a name of its own.
uniform vec4 Colour;
void Cg_Main()
{
    gl_FragColor = Colour;
}
