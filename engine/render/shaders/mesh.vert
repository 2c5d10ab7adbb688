// Shared by every world shader: transforms to clip space and hands the fragment stage
// the world normal, the texture coordinates, the vertex colour and whether the vertex
// belongs to the face that looks at the camera (normal along -z in the mesh's space).
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 wh_Model;
uniform mat4 wh_ViewProjection;
uniform mat3 wh_NormalMatrix;

out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_face;

void main() {
    v_normal = wh_NormalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_face = a_normal.z < -0.5 ? 1.0 : 0.0;
    gl_Position = wh_ViewProjection * wh_Model * vec4(a_position, 1.0);
}
