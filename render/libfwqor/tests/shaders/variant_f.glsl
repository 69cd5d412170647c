#version 130
// Test fragment stage with steps a variant chooses: Colour with its green taken out, or with
// HALF_RED its red halved instead; with BLUE its blue set to 1.
uniform vec4 Colour;
void main()
{
    vec4 c = Colour;
#ifdef HALF_RED
    c.r *= 0.5;
#else
    c.g = 0.0;
#endif
#ifdef BLUE
    c.b = 1.0;
#endif
    gl_FragColor = c;
}
