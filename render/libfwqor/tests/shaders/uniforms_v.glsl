#version 130
// Test vertex stage using a uniform of every width the parameter table sends.
in vec3 IN_pos;
uniform float U0;
uniform float U1;
uniform vec2 U2;
uniform vec3 U3;
uniform mat4 U14;
uniform vec4 U4;
uniform vec4 Arr[2];
uniform vec4 First;
uniform float One;
uniform mat4 M4;
void main()
{
    gl_Position = U14 * M4 * vec4(IN_pos, 1.0) + vec4(U0, U1, U2.x + U2.y, U3.x + U3.y + U3.z) + U4 + Arr[0] +
                  Arr[1] + First + vec4(One);
}
