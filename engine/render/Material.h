#pragma once
// Materials: a shader and named properties — the main colour, textures with a scale and an
// offset ("_MainTex", "_DecalTex"), colours ("_DecalColor") and floats ("_Decal").
// A material is a value: copying it makes an independent instance.
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

/// The shader programs every backend provides.
enum class ShaderKind {
    Unlit,   ///< texture × main colour, no light
    Lit,     ///< texture × main colour, ambient + one directional light
    Letter,  ///< the letter pieces' face (font texture and decal) with plain sides and back
    Sprite,  ///< world sprites: texture × colour, blended
    Line,    ///< line displays: texture with scrolling offset × colour, blended
};

/// Draw order group: opaque first (front to back), then transparent (back to front).
enum class RenderQueue { Opaque = 2000, Transparent = 3000 };

struct TextureProperty {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
};

class Material {
  public:
    /// The main colour's property name.
    static constexpr std::string_view MAIN_COLOR = "_Color";

    /// A material for `shader` with no properties set.
    explicit Material(ShaderKind shader = ShaderKind::Lit) : shader_(shader) {}
    /// A new shared material (renderers copy it when asked for their own instance).
    static std::shared_ptr<Material> Create(ShaderKind shader) {
        return std::make_shared<Material>(shader);
    }

    /// The shader program drawing it.
    ShaderKind Shader() const { return shader_; }
    /// Changes the shader; properties stay.
    void SetShader(ShaderKind s) { shader_ = s; }
    /// Opaque or transparent.
    RenderQueue Queue() const { return queue_; }
    /// Sets the queue (transparent: blended, drawn after opaque).
    void SetQueue(RenderQueue q) { queue_ = q; }

    /// Main colour ("_Color"); white until set.
    Color MainColor() const { return GetColor(MAIN_COLOR); }
    /// Sets the main colour.
    void SetMainColor(Color c) { SetColor(MAIN_COLOR, c); }

    /// Colour property; white when absent.
    Color GetColor(std::string_view name) const;
    /// Sets a colour property; non-finite values are ignored.
    void SetColor(std::string_view name, Color c);
    /// True once the colour was set.
    bool HasColor(std::string_view name) const;
    /// Float property; 0 when absent. Non-finite values are ignored (the old value stays).
    float GetFloat(std::string_view name) const;
    /// Sets a float property.
    void SetFloat(std::string_view name, float v);
    /// True once the float was set.
    bool HasFloat(std::string_view name) const;
    /// Texture property; nullptr when absent (shaders then sample white).
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    /// Sets a texture property (shared; nullptr samples white).
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    /// Texture scale and offset (tiling); (1,1) and (0,0) when absent. Non-finite values are
    /// ignored.
    Vec2 GetTextureScale(std::string_view name) const;
    /// Sets the tiling of a texture property.
    void SetTextureScale(std::string_view name, Vec2 s);
    /// The offset of a texture property.
    Vec2 GetTextureOffset(std::string_view name) const;
    /// Sets the offset (scrolling decals and lines); never wrapped.
    void SetTextureOffset(std::string_view name, Vec2 o);
    /// True once the texture, its scale or its offset was set.
    bool HasTexture(std::string_view name) const;

    /// Every property, for backends binding uniforms.
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }
    /// Every float property.
    const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
    /// Every texture property.
    const std::vector<TextureProperty>& Textures() const { return textures_; }
    /// The texture slot of a property, or nullptr (backends).
    const TextureProperty* FindTexture(std::string_view name) const;

  private:
    TextureProperty& TextureSlot(std::string_view name);
    ShaderKind shader_;
    RenderQueue queue_ = RenderQueue::Opaque;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<TextureProperty> textures_;
};

}  // namespace wh
