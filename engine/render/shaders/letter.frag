// The letter pieces. The face (looking at the camera) shows the font texture tinted by the
// main colour, blended with the decal texture tinted by the decal colour at the decal
// strength (scaled by the decal's own alpha); sides and back are a plain colour. Both are
// lit by the ambient colour and the main directional light.
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_face;

uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform vec4 u_MainTex_ST;
uniform sampler2D u_DecalTex;
uniform vec4 u_DecalTex_ST;
uniform vec4 u_DecalColor;
uniform float u_Decal;
uniform vec4 u_SideColor;
uniform vec3 wh_LightDirection;
uniform vec3 wh_LightColor;
uniform vec3 wh_Ambient;

layout(location = 0) out vec4 fragColor;

void main() {
    vec2 mainUv = v_uv * u_MainTex_ST.xy + u_MainTex_ST.zw;
    vec2 decalUv = v_uv * u_DecalTex_ST.xy + u_DecalTex_ST.zw;
    vec4 face = texture(u_MainTex, vec2(mainUv.x, 1.0 - mainUv.y)) * u_Color;
    vec4 decal = texture(u_DecalTex, vec2(decalUv.x, 1.0 - decalUv.y)) * u_DecalColor;
    float k = clamp(u_Decal, 0.0, 1.0) * decal.a;
    vec4 surface = v_face > 0.5 ? vec4(mix(face.rgb, decal.rgb, k), face.a) : u_SideColor;
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -wh_LightDirection), 0.0);
    fragColor = vec4(surface.rgb * v_color.rgb * (wh_Ambient + wh_LightColor * diffuse), surface.a);
}
