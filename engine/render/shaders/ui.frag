// 2D items: one of up to eight textures per batch (picked per vertex), times the vertex
// colour, clipped to the item's clip rectangle. Mask writes drop nearly clear pixels so a
// cut-out takes the shape of its sprite.
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pixel;
flat in float v_tex;
flat in vec4 v_clip;

uniform sampler2D wh_Tex0;
uniform sampler2D wh_Tex1;
uniform sampler2D wh_Tex2;
uniform sampler2D wh_Tex3;
uniform sampler2D wh_Tex4;
uniform sampler2D wh_Tex5;
uniform sampler2D wh_Tex6;
uniform sampler2D wh_Tex7;
uniform float wh_AlphaTest;

layout(location = 0) out vec4 fragColor;

vec4 Sample(int t, vec2 uv) {
    if (t == 0) return texture(wh_Tex0, uv);
    if (t == 1) return texture(wh_Tex1, uv);
    if (t == 2) return texture(wh_Tex2, uv);
    if (t == 3) return texture(wh_Tex3, uv);
    if (t == 4) return texture(wh_Tex4, uv);
    if (t == 5) return texture(wh_Tex5, uv);
    if (t == 6) return texture(wh_Tex6, uv);
    return texture(wh_Tex7, uv);
}

void main() {
    if (v_pixel.x < v_clip.x || v_pixel.y < v_clip.y || v_pixel.x >= v_clip.z || v_pixel.y >= v_clip.w) discard;
    vec4 c = Sample(int(v_tex + 0.5), v_uv) * v_color;
    if (c.a < wh_AlphaTest) discard;
    fragColor = c;
}
