#version 130
// Test fragment stage: red from the first sampler, green from the second.
in vec2 vUv;
uniform sampler2D TexSrc;
uniform sampler2D TexSrc2;
void main()
{
    gl_FragColor = vec4(texture(TexSrc, vUv).r, texture(TexSrc2, vUv).g, 0.0, 1.0);
}
