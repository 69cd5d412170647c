#version 130
// Test fragment stage: the interpolated vertex colour.
in vec4 vColor;
void main()
{
    gl_FragColor = vColor;
}
