#version 130
// Test fragment stage that does not compile.
void main()
{
    gl_FragColor = undeclared_value;
}
