// World sprites: texture × colour, blended over what is behind.
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_face;

uniform vec4 u_Color;
uniform sampler2D u_MainTex;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 c = texture(u_MainTex, vec2(v_uv.x, 1.0 - v_uv.y)) * u_Color * v_color;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
