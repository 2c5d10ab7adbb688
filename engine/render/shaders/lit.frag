// Texture tinted by the main colour, lit by the ambient colour and one directional light.
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_face;

uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform vec4 u_MainTex_ST;
uniform vec3 wh_LightDirection;
uniform vec3 wh_LightColor;
uniform vec3 wh_Ambient;

layout(location = 0) out vec4 fragColor;

void main() {
    vec2 uv = v_uv * u_MainTex_ST.xy + u_MainTex_ST.zw;
    vec4 albedo = texture(u_MainTex, vec2(uv.x, 1.0 - uv.y)) * u_Color * v_color;
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -wh_LightDirection), 0.0);
    fragColor = vec4(albedo.rgb * (wh_Ambient + wh_LightColor * diffuse), albedo.a);
}
