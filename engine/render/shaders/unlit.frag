// Texture tinted by the main colour and the vertex colour, no lighting.
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_face;

uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform vec4 u_MainTex_ST;

layout(location = 0) out vec4 fragColor;

void main() {
    vec2 uv = v_uv * u_MainTex_ST.xy + u_MainTex_ST.zw;
    fragColor = texture(u_MainTex, vec2(uv.x, 1.0 - uv.y)) * u_Color * v_color;
}
