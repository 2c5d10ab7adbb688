// Post-processing: contrast, saturation and a tint, then brightness added, then a vignette
// that darkens towards the corners in the vignette colour.
in vec2 v_uv;

uniform sampler2D wh_Scene;
uniform vec4 wh_Tint;
uniform float wh_Saturation;
uniform float wh_Contrast;
uniform float wh_Brightness;
uniform vec4 wh_VignetteColor;
uniform float wh_VignetteIntensity;
uniform float wh_VignetteSmoothness;

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 c = texture(wh_Scene, v_uv).rgb;
    c = (c - 0.5) * wh_Contrast + 0.5;
    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(grey), c, wh_Saturation) * wh_Tint.rgb + vec3(wh_Brightness);
    vec2 p = (v_uv - 0.5) * vec2(0.5625, 1.0) * 2.0;
    float d = clamp(length(p) / 1.1474, 0.0, 1.0);
    float edge = mix(0.35, 0.95, 1.0 - clamp(wh_VignetteSmoothness, 0.0, 1.0));
    float v = smoothstep(edge - 0.6 * (1.0 - edge) - 0.05, 1.0, d) * clamp(wh_VignetteIntensity, 0.0, 1.0);
    fragColor = vec4(mix(clamp(c, 0.0, 1.0), wh_VignetteColor.rgb, v), 1.0);
}
