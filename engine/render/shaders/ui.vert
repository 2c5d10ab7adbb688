// 2D items in reference pixels (1080×1920, y down) to clip space.
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_tex;
layout(location = 4) in vec4 a_clip;

uniform vec2 wh_ScreenSize;

out vec2 v_uv;
out vec4 v_color;
out vec2 v_pixel;
flat out float v_tex;
flat out vec4 v_clip;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_pixel = a_position;
    v_tex = a_tex;
    v_clip = a_clip;
    vec2 ndc = vec2(a_position.x / wh_ScreenSize.x * 2.0 - 1.0, 1.0 - a_position.y / wh_ScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
